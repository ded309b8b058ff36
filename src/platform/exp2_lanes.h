#pragma once
// 2 to the power x for four floats at once, lane by lane the very float std::exp2 gives, on the
// desktop and the web build alike: the way of power::twoTo (a table of 2^(j/128) and a cubic in
// double, rounded to float only where that cannot go the other way) in vector registers, so an
// ease over many values works out four per instruction. A lane outside ±126, or one whose double
// lies near a halfway point between two floats (one in 500), is redone by std::exp2 alone.
// tools/trig_check tries every float in every lane.
//
//   lanes::Floats y = exp2Lanes(x);   // y[i] == std::exp2(x[i]) for each i, NaN for NaN
//
// GCC's vector extensions (g++, clang and emscripten take them): on baseline x86-64 the doubles
// go two to a register, under emscripten without SIMD one lane at a time, the same floats.
#include <cmath>
#include <cstdint>

#include "platform/lanes.h"
#include "platform/power_of_two.h"
#include "platform/trig.h"

namespace bw {

namespace exp2_lanes_detail {

// Adding it rounds a float under 2^22 to a whole number, which the low bits then hold.
using trig::detail::kRoundFloat;
// kSteps is 2^kStepBits.
inline constexpr int kStepBits = 7;
static_assert(power::detail::kSteps == 1 << kStepBits);

}  // namespace exp2_lanes_detail

inline lanes::Floats exp2Lanes(lanes::Floats x) {
    using namespace lanes;
    using namespace exp2_lanes_detail;
    using namespace power::detail;
    // Vector casts keep the bits. Integer lanes work unsigned, where they wrap.
    UInts bits = reinterpret_cast<UInts>(x);
    Ints outside =
        reinterpret_cast<Ints>(bits & 0x7fffffffu) >= static_cast<int32_t>(kFirstOutside);
    // twoToNear's x = k / kSteps + r, in float: s = x kSteps (exact) less k, the whole number
    // nearest it, is exact; so is r = s / kSteps, which the terms take in (they are divided by
    // powers of kSteps, which rounds nothing). A lane outside gives nonsense, always a table
    // index, and is redone below.
    Floats steps = x * static_cast<float>(kSteps), whole = steps + kRoundFloat;
    Floats s = steps - (whole - kRoundFloat);
    UInts k = reinterpret_cast<UInts>(whole) - reinterpret_cast<UInts>(Floats{} + kRoundFloat);
    UInts j = k & (kSteps - 1);
    // 2^(j / kSteps) 2^r in double within 2^-40, the power of two 2^(k div kSteps) left out: it
    // changes no bit below the exponent. The cubic in two halves that meet at the end.
    constexpr double c1 = kTerms[0] / kSteps, c2 = kTerms[1] / (kSteps * kSteps),
                     c3 = kTerms[2] / (kSteps * kSteps * kSteps);
    Doubles sd = __builtin_convertvector(s, Doubles);
    Doubles step = {kTwoToSteps[j[0]], kTwoToSteps[j[1]], kTwoToSteps[j[2]], kTwoToSteps[j[3]]};
    Doubles v = step * ((1 + c1 * sd) + (sd * sd) * (c2 + c3 * sd));
    // The halfway test of twoTo, on the low 32 bits of each double, which hold the 29 rounded
    // off. (Unsigned a < b as signed, both moved by 2^31.)
    UInts low = __builtin_convertvector(reinterpret_cast<ULongs>(v), UInts) & kRoundedOff;
    constexpr uint32_t kBias = 0x80000000u;
    Ints near = reinterpret_cast<Ints>(low + (kBias - kNearHalfwayFrom)) <
                static_cast<int32_t>(kBias + kNearHalfwayWidth);
    Ints redo = outside | near;
    // The float, then the power of two joins its exponent: 2^x is a normal float here, so this is
    // the float v 2^(k div kSteps) rounds to.
    UInts y =
        reinterpret_cast<UInts>(__builtin_convertvector(v, Floats)) + ((k - j) << (23 - kStepBits));
    Floats out = reinterpret_cast<Floats>(y);
    if (any(redo)) [[unlikely]]
        for (int i = 0; i < 4; ++i)
            if (redo[i]) out[i] = std::exp2(x[i]);
    return out;
}

}  // namespace bw
