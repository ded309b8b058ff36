#pragma once
// The quick sine of trig.h on several floats at once, lane by lane in vector registers: the same
// float and double operations in the same order, so each lane rounds to the very float the
// one-value sineNear gives (a basic operation or conversion rounds the same in a lane as alone).
// A lane the quick way cannot answer (near a halfway point between two floats) is marked, for
// the caller to redo with the one-value function; tools/trig_check proves each use over all
// floats.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/lanes.h"
#include "platform/trig.h"

namespace bw::trig::lanes {

using namespace bw::lanes;

// detail::fewTurns, lane by lane.
inline Ints fewTurns(Floats t) {
    return (reinterpret_cast<Ints>(t) & 0x7fffffff) < 0x44800000;
}

// detail::sineNear<kPer>(radians, turns, quarters) in every lane; `redo` gets the lanes whose
// double lies too near a halfway point, which the one-value way (through sineExact) must give.
template <int kPer = 1>
inline Floats sineNear(Floats radians, Floats turns, unsigned quarters, Ints& redo) {
    using namespace detail;
    constexpr float kRoundToQuarters = kRoundFloat / kPer;
    Floats whole = turns + kRoundToQuarters;
    Doubles k = __builtin_convertvector(whole - kRoundToQuarters, Doubles);
    Ints q = (reinterpret_cast<Ints>(whole) + static_cast<int32_t>(quarters)) & 3;

    // The table by quarter turn, as selects: the sine's series and a = r on the even quarter
    // turns, the cosine's and a = 1 on the odd ones, negated on the last two.
    Longs odd = wide(-(q & 1)), back = wide(-((q >> 1) & 1));
    Doubles one =
        reinterpret_cast<Doubles>(reinterpret_cast<Longs>(Doubles{} + 1.0) | (back & INT64_MIN));
    Doubles timesRest = select(odd, Doubles{}, one), plusOne = select(odd, one, Doubles{});
    const double(&s)[5] = kSineTerms;
    const double(&c)[5] = kCosineTerms;
    Doubles t0 = select(odd, Doubles{} + c[0], Doubles{} + s[0]);
    Doubles t1 = select(odd, Doubles{} + c[1], Doubles{} + s[1]);
    Doubles t2 = select(odd, Doubles{} + c[2], Doubles{} + s[2]);
    Doubles t3 = select(odd, Doubles{} + c[3], Doubles{} + s[3]);
    Doubles t4 = select(odd, Doubles{} + c[4], Doubles{} + s[4]);

    Doubles x = __builtin_convertvector(radians, Doubles);
    Doubles r = (x - k * (kPer * kHalfPiHigh)) - k * (kPer * kHalfPiLow), w = r * r, w2 = w * w;
    Doubles a = r * timesRest + plusOne, aw = a * w;
    Doubles v = (a - aw * (t0 + t1 * w)) - (aw * w2) * ((t2 + t3 * w) + w2 * t4);

    // The low 32 bits of the double hold the 29 that rounding to float drops.
    UInts low = __builtin_convertvector(reinterpret_cast<ULongs>(v), UInts);
    redo |= reinterpret_cast<Ints>((low & 0x1fffffff) - 0x0fffc000u < 0x8000u);
    return __builtin_convertvector(v, Floats);
}

}  // namespace bw::trig::lanes
