#pragma once
// Sine, cosine and arc tangents of the engine's own, for the game's state: the C libraries of
// the desktop and the web build round these differently in the last bit, so a turn or an ease
// computed with them could set an object a hair apart on the two. These use only the basic
// operations, which round the same everywhere, in double precision, and round once to float:
// within about one unit in the last place. (The power and exponential functions of both
// libraries agree and are left to them.)
//
// Sine and cosine are defined here so that a curve and its sine compile into one: tens of
// thousands of eases a frame call them. They take no branch that depends on the angle (the
// quarter turn picks its series and sign from tables), and floor the quarter turn without
// the C library.
#include <cmath>

namespace bw::trig {

float atan2(float y, float x);
float asin(float x);  // x within -1..1

namespace detail {

inline constexpr double kPi = 3.14159265358979323846;
// π/2 in two parts, so that taking off whole quarter turns loses nothing for the angles a game
// turns through (the first part has zeros in its low bits: k * kHalfPiHigh is exact).
inline constexpr double kHalfPiHigh = 1.5707963267341256e+00;
inline constexpr double kHalfPiLow = 6.07710050650619224932e-11;

// The series of sin(r) / r - 1 and of (cos(r) - 1 + r²/2) / r⁴ for r within ±π/4, in powers of
// -r², highest first: the sine's on the even quarter turns, the cosine's on the odd.
inline constexpr double kTerms[2][6] = {
    {1.0 / 6227020800.0, 1.0 / 39916800.0, 1.0 / 362880.0, 1.0 / 5040.0, 1.0 / 120.0, 1.0 / 6.0},
    {1.0 / 87178291200.0, 1.0 / 479001600.0, 1.0 / 3628800.0, 1.0 / 40320.0, 1.0 / 720.0,
     1.0 / 24.0},
};
inline constexpr double kSign[2] = {1.0, -1.0};

// The sine of r (within ±π/4) `quarter` quarter turns ahead: sin r, cos r, -sin r, -cos r,
// each as a + b * series(r²).
inline float sineOfRest(double r, unsigned quarter) {
    unsigned odd = quarter & 1;
    double r2 = r * r;
    const double* c = kTerms[odd];
    double sum = c[0];
    for (int k = 1; k < 6; ++k) sum = sum * -r2 + c[k];
    const double a[2] = {r, 1.0 - r2 * 0.5};
    const double b[2] = {-(r2 * r), r2 * r2};
    return static_cast<float>((a[odd] + b[odd] * sum) * kSign[(quarter >> 1) & 1]);
}

// Beyond 2^52 quarter turns, infinities and NaN.
float sineFar(float radians, unsigned quarters);

inline float sineAhead(float radians, unsigned quarters) {
    double x = radians;
    double y = x / (kPi / 2) + 0.5;
    // Here the truncation is exact and fits; the test also sends NaN away.
    if (!(std::fabs(y) < 0x1p52)) [[unlikely]]
        return sineFar(radians, quarters);
    auto k = static_cast<long long>(y);
    k -= y < static_cast<double>(k);  // floor
    double kd = static_cast<double>(k);
    double r = (x - kd * kHalfPiHigh) - kd * kHalfPiLow;
    return sineOfRest(r, static_cast<unsigned>(k) + quarters);
}

}  // namespace detail

inline float sin(float radians) {
    return detail::sineAhead(radians, 0);
}

inline float cos(float radians) {
    return detail::sineAhead(radians, 1);
}

}  // namespace bw::trig
