#include "view/step_clock.h"

#include <algorithm>

namespace bw::view {

int StepClock::due(double elapsed) {
    if (!(elapsed > 0) || !(step_ > 0)) return 0;
    backlog_ = std::min(backlog_ + elapsed, kMaxBacklog);
    int steps = 0;
    // A hair under a whole step counts: 1/60 s added up is not exactly a step in binary.
    while (backlog_ >= step_ - 1e-9) {
        backlog_ -= step_;
        ++steps;
    }
    return steps;
}

}  // namespace bw::view
