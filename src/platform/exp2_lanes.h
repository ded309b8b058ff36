#pragma once
// 2 to the power x for four floats at once, lane by lane the very float std::exp2 gives, on the
// desktop and the web build alike: the way of power::twoTo (a table of 2^(j/128) and a cubic in
// double, rounded to float only where that cannot go the other way) in vector registers, so an
// ease over many values works out four per instruction. A lane outside ±126, or one whose double
// lies near a halfway point between two floats (one in 500), is redone by std::exp2 alone.
// tools/trig_check tries every float in every lane.
//
//   F4 y = exp2Lanes(x);   // y[i] == std::exp2(x[i]) for each i, NaN for NaN
//
// GCC's vector extensions (g++, clang and emscripten take them): on baseline x86-64 the doubles
// go two to a register, under emscripten without SIMD one lane at a time, the same floats.
#include <cmath>
#include <cstdint>

#include "platform/power_of_two.h"

namespace bw {

// Four floats, and four lanes of 32 bits: all bits set where a comparison of F4s holds.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

namespace exp2_lanes_detail {

typedef uint32_t U4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));
typedef uint64_t U64x4 __attribute__((vector_size(32)));

// True when any lane of the mask is set (no intrinsics: the web build has none).
inline bool any(I4 mask) {
    uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace exp2_lanes_detail

inline F4 exp2Lanes(F4 x) {
    using namespace exp2_lanes_detail;
    using namespace power::detail;
    // Vector casts keep the bits (a call taking the 32-byte vectors would be one the baseline
    // x86-64 calling convention passes in memory).
    U4 bits = reinterpret_cast<U4>(x);
    I4 outside = (bits & 0x7fffffffu) >= kFirstOutside;
    // A lane outside works on 0 (so its table index stays in range) and is redone below.
    D4 xd = __builtin_convertvector(reinterpret_cast<F4>(bits & ~reinterpret_cast<U4>(outside)), D4);
    // As in twoToNear: x = k / kSteps + r exactly, j = k mod kSteps.
    D4 whole = xd + kRoundToStep, r = xd - (whole - kRoundToStep);
    U64x4 k = reinterpret_cast<U64x4>(whole), j = k & uint64_t{kSteps - 1};
    U64x4 step = {bitsAs<uint64_t>(kTwoToSteps[j[0]]), bitsAs<uint64_t>(kTwoToSteps[j[1]]),
                  bitsAs<uint64_t>(kTwoToSteps[j[2]]), bitsAs<uint64_t>(kTwoToSteps[j[3]])};
    D4 scale = reinterpret_cast<D4>(step + ((k - j) << 45));
    D4 v = scale * (1 + r * (kTerms[0] + r * (kTerms[1] + r * kTerms[2])));
    // The halfway test of twoTo on the low 32 bits of each double, which hold the 29 rounded off.
    U4 low = __builtin_convertvector(reinterpret_cast<U64x4>(v), U4);
    I4 redo = outside | ((low & kRoundedOff) - kNearHalfwayFrom < kNearHalfwayWidth);
    F4 y = __builtin_convertvector(v, F4);
    if (any(redo)) [[unlikely]]
        for (int i = 0; i < 4; ++i)
            if (redo[i]) y[i] = std::exp2(x[i]);
    return y;
}

}  // namespace bw
