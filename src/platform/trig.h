#pragma once
// Sine, cosine and arc tangents of the engine's own, for the game's state: the C libraries of
// the desktop and the web build round these differently in the last bit, so a turn or an ease
// computed with them could set an object a hair apart on the two. These use only the basic
// operations, which round the same everywhere, in double precision, and round once to float:
// within about one unit in the last place. (The power and exponential functions of both
// libraries agree and are left to them.)
//
// Sine and cosine are defined here so that a curve and its sine compile into one: tens of
// thousands of eases a frame call them. The quick way below rounds to the very float the exact
// way (sineExact) gives, for every float: it is taken only when it lies far enough from a point
// where rounding to float could go either way, and tools/trig_check proves it over all 2^32.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/math.h"

namespace bw::trig {

float atan2(float y, float x);
float asin(float x);  // x within -1..1

namespace detail {

// The quarter turn `quarters` quarter turns ahead of the one `radians` falls in: its sine from
// series on the rest within ±π/4, with the quarter turn found by floor(x / (π/2) + 0.5) and
// branches. Also every angle beyond the quick way's reach: infinities, NaN, 2^20 radians and more.
float sineExact(float radians, unsigned quarters);

// The bits of a float or double (std::bit_cast is missing from the web build's library).
template <typename To, typename From>
inline To bitsAs(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// π/2 in two parts: k * kHalfPiHigh is exact (kHalfPiHigh has zeros in its low bits).
inline constexpr double kHalfPiHigh = 1.5707963267341256e+00;
inline constexpr double kHalfPiLow = 6.07710050650619224932e-11;
inline constexpr double kTwoOverPi = 0.63661977236758134308;
// Adding them rounds a double under 2^51 or a float under 2^22 to a whole number, which the low
// bits then hold.
inline constexpr double kRound = 0x1.8p52;
inline constexpr float kRoundFloat = 0x1.8p23f;

// With w = r² for r within ±π/4: sin r = r (1 - w S(w)), cos r = 1 - w C(w), S and C by
// polynomials fitted over that range (Chebyshev) to within 2^-45 and 2^-41 of the value. Each
// by the quarter turn q, so that one index finds all of a quarter turn: sin r, cos r, -sin r,
// -cos r start from a = r * timesRest[q] + plusOne[q], and the series follows, lowest power
// first (the sine's on the even quarter turns, the cosine's on the odd). q = 4 is 0 again, so
// that the cosine reads one ahead.
struct ByQuarterTurn {
    double timesRest[5], plusOne[5], terms[5][5];
};
inline constexpr double kSineTerms[5] = {0.16666666666663885, -0.008333333331079223,
                                         0.00019841266916985966, -2.7555990929565315e-06,
                                         2.480563624183454e-08};
inline constexpr double kCosineTerms[5] = {0.4999999999996389, -0.04166666663739607,
                                           0.00138888850913992, -2.4799862190148392e-05,
                                           2.723714041801571e-07};
constexpr ByQuarterTurn byQuarterTurn() {
    ByQuarterTurn b{{1, 0, -1, 0, 1}, {0, 1, 0, -1, 0}, {}};
    for (int i = 0; i < 5; ++i)
        for (int q = 0; q < 5; ++q) b.terms[i][q] = q % 2 ? kCosineTerms[i] : kSineTerms[i];
    return b;
}
inline constexpr ByQuarterTurn kByQuarterTurn = byQuarterTurn();

// The sine `quarters` (0 or 1) quarter turns ahead of `radians`, k * kPer quarter turns plus a
// rest within ±π/4 or a hair beyond, given q: the low two bits of k * kPer.
template <int kPer>
inline float sineOfRest(float radians, double k, size_t q, unsigned quarters) {
    double x = radians;
    double r = (x - k * (kPer * kHalfPiHigh)) - k * (kPer * kHalfPiLow), w = r * r, w2 = w * w;
    const ByQuarterTurn& b = kByQuarterTurn;
    q += quarters;  // in size_t, which the index takes as it stands
    // v = a - a w S(w), summed as a tree of two halves that do not wait on each other: fewer
    // steps from r to v than the series first and the product after.
    double a = r * b.timesRest[q] + b.plusOne[q], aw = a * w;
    double v = (a - aw * (b.terms[0][q] + b.terms[1][q] * w)) -
               (aw * w2) * ((b.terms[2][q] + b.terms[3][q] * w) + w2 * b.terms[4][q]);
    // The fit is within 2^-41 of the value, so v is within 2^12 units in the last place of the
    // exact way's double: unless 2^14 units might carry it across a halfway point between two
    // floats (the low 29 bits are rounded off), both round to the same float.
    if ((bitsAs<uint64_t>(v) & 0x1fffffff) - 0x0fffc000 < 0x8000) [[unlikely]]
        return sineExact(radians, quarters);
    return static_cast<float>(v);
}

inline float sineAhead(float radians, unsigned quarters) {
    // Up to 2^20 radians (NaN and infinities are above).
    if ((bitsAs<uint32_t>(radians) & 0x7fffffff) >= 0x49800000) [[unlikely]]
        return sineExact(radians, quarters);
    double whole = radians * kTwoOverPi + kRound;
    return sineOfRest<1>(radians, whole - kRound, bitsAs<uint64_t>(whole) & 3, quarters);
}

// The same, given `turns`: radians / (π/2) / kPer as the caller found it, within 1/1000 of a
// quarter turn and under 2^21. Rounded to 1/kPer, it is the quarter turn the angle falls in, or
// one beside it within a hair of halfway between two (where the rest goes a hair past ±π/4 and
// the series still holds). A guess the caller makes from its own input runs beside the angle,
// and in float its bits reach the index sooner, so the sine need not wait to find the quarter
// turn; kPer 2 spares a doubling when the input counts half turns.
template <int kPer = 1>
inline float sineNear(float radians, float turns, unsigned quarters) {
    constexpr float kRoundToQuarters = kRoundFloat / kPer;
    float whole = turns + kRoundToQuarters;
    return sineOfRest<kPer>(radians, whole - kRoundToQuarters, bitsAs<uint32_t>(whole) & 3,
                            quarters);
}

// Below 2^10 in size (NaN and infinities are above): there the angle t * π/2 or t * π, rounded
// to float, is t or 2t quarter turns to within a part in 2^23, under 1/4000 of a quarter turn.
inline bool fewTurns(float t) {
    return (bitsAs<uint32_t>(t) & 0x7fffffff) < 0x44800000;
}

}  // namespace detail

inline float sin(float radians) {
    return detail::sineAhead(radians, 0);
}

inline float cos(float radians) {
    return detail::sineAhead(radians, 1);
}

// The very floats of cos(kPi * t), sin(t * kPi / 2) and cos(t * kPi / 2), with the quarter turn
// read from t: the curves that turn by halves and quarters of a turn as they go.
inline float cosOfHalfTurns(float t) {
    if (!detail::fewTurns(t)) [[unlikely]]
        return cos(kPi * t);
    return detail::sineNear<2>(kPi * t, t, 1);
}

inline float sinOfQuarterTurns(float t) {
    if (!detail::fewTurns(t)) [[unlikely]]
        return sin(t * kPi / 2);
    return detail::sineNear(t * kPi / 2, t, 0);
}

inline float cosOfQuarterTurns(float t) {
    if (!detail::fewTurns(t)) [[unlikely]]
        return cos(t * kPi / 2);
    return detail::sineNear(t * kPi / 2, t, 1);
}

// sin(radians), radians below 2^20, of an angle the caller made from an input of its own, given
// radians / (π/2) from that same input to within 1/1000 (tools/trig_check proves each use over
// all floats).
inline float sinNear(float radians, float quarterTurns) {
    return detail::sineNear(radians, quarterTurns, 0);
}

}  // namespace bw::trig
