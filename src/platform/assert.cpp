/*
 * Reports a failed check and ends the program, flushing first because abort need not write out
 * buffered text.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace bw {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: programmer error: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace bw
