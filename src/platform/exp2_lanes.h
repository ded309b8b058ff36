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
#include <cstring>

#include "platform/power_of_two.h"

namespace bw {

// Four floats, and four lanes of 32 bits: all bits set where a comparison of F4s holds.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

namespace exp2_lanes_detail {

typedef uint32_t U4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));
typedef uint64_t U64x4 __attribute__((vector_size(32)));

// True when any lane of the mask is set. The web build has no x86 builtins, and its compiler
// makes the same of the portable form.
inline bool any(I4 mask) {
#if defined(__SSE__) && defined(__GNUC__)
    return __builtin_ia32_movmskps(reinterpret_cast<F4>(mask)) != 0;
#else
    uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
#endif
}

// Adding it rounds a float under 2^22 to a whole number, which the low bits then hold.
inline constexpr float kRoundFloat = 0x1.8p23f;
// kSteps is 2^kStepBits.
inline constexpr int kStepBits = 7;
static_assert(power::detail::kSteps == 1 << kStepBits);

}  // namespace exp2_lanes_detail

inline F4 exp2Lanes(F4 x) {
    using namespace exp2_lanes_detail;
    using namespace power::detail;
    // Vector casts keep the bits. Integer lanes work unsigned, where they wrap.
    U4 bits = reinterpret_cast<U4>(x);
    I4 outside = reinterpret_cast<I4>(bits & 0x7fffffffu) >= static_cast<int32_t>(kFirstOutside);
    // twoToNear's x = k / kSteps + r, in float: s = x kSteps (exact) less k, the whole number
    // nearest it, is exact; so is r = s / kSteps, which the terms take in (they are divided by
    // powers of kSteps, which rounds nothing). A lane outside gives nonsense, always a table
    // index, and is redone below.
    F4 steps = x * static_cast<float>(kSteps), whole = steps + kRoundFloat;
    F4 s = steps - (whole - kRoundFloat);
    U4 k = reinterpret_cast<U4>(whole) - reinterpret_cast<U4>(F4{} + kRoundFloat);
    U4 j = k & (kSteps - 1);
    // 2^(j / kSteps) 2^r in double within 2^-40, the power of two 2^(k div kSteps) left out: it
    // changes no bit below the exponent. The cubic in two halves that meet at the end.
    constexpr double c1 = kTerms[0] / kSteps, c2 = kTerms[1] / (kSteps * kSteps),
                     c3 = kTerms[2] / (kSteps * kSteps * kSteps);
    D4 sd = __builtin_convertvector(s, D4);
    D4 step = {kTwoToSteps[j[0]], kTwoToSteps[j[1]], kTwoToSteps[j[2]], kTwoToSteps[j[3]]};
    D4 v = step * ((1 + c1 * sd) + (sd * sd) * (c2 + c3 * sd));
    // The halfway test of twoTo, on the low 32 bits of each double, which hold the 29 rounded
    // off. (Unsigned a < b as signed, both moved by 2^31.)
    U4 low = __builtin_convertvector(reinterpret_cast<U64x4>(v), U4) & kRoundedOff;
    constexpr uint32_t kBias = 0x80000000u;
    I4 near = reinterpret_cast<I4>(low + (kBias - kNearHalfwayFrom)) <
              static_cast<int32_t>(kBias + kNearHalfwayWidth);
    I4 redo = outside | near;
    // The float, then the power of two joins its exponent: 2^x is a normal float here, so this is
    // the float v 2^(k div kSteps) rounds to.
    U4 y = reinterpret_cast<U4>(__builtin_convertvector(v, F4)) + ((k - j) << (23 - kStepBits));
    F4 out = reinterpret_cast<F4>(y);
    if (any(redo)) [[unlikely]]
        for (int i = 0; i < 4; ++i)
            if (redo[i]) out[i] = std::exp2(x[i]);
    return out;
}

}  // namespace bw
