#include "platform/trig.h"

#include <cmath>
#include <cstddef>

namespace bw::trig {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Σ c[k] (-r²)^k by Horner's rule, highest power first.
double series(double r2, const double (&c)[6]) {
    double sum = c[0];
    for (size_t k = 1; k < 6; ++k) sum = sum * -r2 + c[k];
    return sum;
}

// sin and cos of r within ±π/4, by their series to beyond double precision.
constexpr double kSinTerms[] = {1.0 / 6227020800.0, 1.0 / 39916800.0, 1.0 / 362880.0,
                                1.0 / 5040.0,       1.0 / 120.0,      1.0 / 6.0};
constexpr double kCosTerms[] = {1.0 / 87178291200.0, 1.0 / 479001600.0, 1.0 / 3628800.0,
                                1.0 / 40320.0,       1.0 / 720.0,       1.0 / 24.0};

double sinSeries(double r) {
    return r - r * r * r * series(r * r, kSinTerms);
}

double cosSeries(double r) {
    double r2 = r * r;
    return 1.0 - r2 * 0.5 + r2 * r2 * series(r2, kCosTerms);
}

// The quarter turn, modulo 4, and what is left of the angle.
double reduce(double x, unsigned& quarter) {
    double k = std::floor(x / (kPi / 2) + 0.5);
    // fmod is exact; k may be past what a 64-bit integer holds.
    quarter = static_cast<unsigned>(static_cast<int>(std::fmod(k, 4.0)));
    return (x - k * detail::kHalfPiHigh) - k * detail::kHalfPiLow;
}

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

float detail::sineExact(float radians, unsigned quarters) {
    if (!std::isfinite(radians)) return std::nanf("");
    unsigned q = 0;
    double r = reduce(radians, q);
    switch ((q + quarters) & 3) {
        case 0:
            return static_cast<float>(sinSeries(r));
        case 1:
            return static_cast<float>(cosSeries(r));
        case 2:
            return static_cast<float>(-sinSeries(r));
        default:
            return static_cast<float>(-cosSeries(r));
    }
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
