// Any bytes as an input script: the parser returns commands or a message naming the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runner/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = bw::runner::parseScript(text, "fuzz.txt");
    if (!result.ok() && result.error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    return 0;
}
