#include "platform/trig.h"

#include <cmath>

namespace bw::trig {
namespace {

using detail::kPi;

// atan of t >= 0.
double atanPositive(double t) {
    bool inverted = t > 1;
    if (inverted) t = 1 / t;
    // Within tan(π/12) the series converges fast; above, shift by π/6.
    constexpr double kTan15 = 0.26794919243112270;  // tan(π/12)
    constexpr double kSqrt3 = 1.7320508075688772;
    bool shifted = t > kTan15;
    if (shifted) t = (t * kSqrt3 - 1) / (t + kSqrt3);
    double t2 = t * t, term = t, sum = t;
    for (int n = 3; n <= 31; n += 2) {
        term *= -t2;
        sum += term / n;
    }
    if (shifted) sum += kPi / 6;
    return inverted ? kPi / 2 - sum : sum;
}

}  // namespace

float detail::sineFar(float radians, unsigned quarters) {
    if (!std::isfinite(radians)) return std::nanf("");
    // Every double this far out is a whole number of quarter turns already.
    double x = radians, k = x / (kPi / 2) + 0.5;
    double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    // The quarter turn is k modulo 4, exact from fmod (a whole number -3..3, and 0 from 2^54 on):
    // k may be past what a 64-bit integer holds.
    return detail::sineOfRest(
        r, static_cast<unsigned>(static_cast<int>(std::fmod(k, 4.0))) + quarters);
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::nanf("");
    if (x == 0 && y == 0) return std::signbit(x) ? std::copysign(static_cast<float>(kPi), y) : y;
    double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    double a;
    if (ax == 0)
        a = kPi / 2;
    else if (std::isinf(ax) || std::isinf(ay))
        a = std::isinf(ax) && std::isinf(ay) ? kPi / 4 : (std::isinf(ay) ? kPi / 2 : 0);
    else
        a = atanPositive(ay / ax);
    if (x < 0 || (x == 0 && std::signbit(x))) a = kPi - a;
    return static_cast<float>(std::signbit(y) ? -a : a);
}

float asin(float x) {
    double d = x;
    if (!(std::fabs(d) <= 1)) return std::nanf("");
    double a = atanPositive(std::fabs(d) / std::sqrt((1 - d) * (1 + d)));
    if (std::fabs(d) == 1) a = kPi / 2;
    return static_cast<float>(std::signbit(x) ? -a : a);
}

}  // namespace bw::trig
