#pragma once
// BW_ASSERT: a programmer's slip (a gone object reached through its handle, a component used
// before it is on an object) stops a Debug or sanitizer build at the place it happens, with the
// file and line, rather than as a crash somewhere later. Release builds compile it away; the
// behaviour there is what the code around it does with the null it would have met.
#if !defined(NDEBUG) || defined(BIKEWORKS_CHECKED)
#define BW_ASSERTS_ON 1
#define BW_ASSERT(condition, message)   \
    ((condition) ? static_cast<void>(0) \
                 : ::bw::assertFailed(#condition, message, __FILE__, __LINE__))
#else
#define BW_ASSERTS_ON 0
#define BW_ASSERT(condition, message) static_cast<void>(0)
#endif

namespace bw {

// Writes "FILE:LINE: programmer error: MESSAGE (CONDITION)" to standard error and aborts.
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file,
                               int line);

}  // namespace bw
