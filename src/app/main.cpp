// bikeworks: the desktop game, or with --headless the runner that plays scripts.
#include <iostream>

int main(int, char**) {
    std::cerr << "bikeworks: not built yet\n";
    return 2;
}
