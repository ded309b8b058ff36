#pragma once
// The engine's sine and cosine as they were first written (branch on the quarter turn, floor from
// the C library, out of line): what the quicker ones in platform/trig.h must match bit for bit,
// for every float. Used by trig_test.cpp and by tools/trig_check.cpp, which tries all 2^32.
#include <climits>
#include <cmath>
#include <cstddef>

namespace bw::trig_reference {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPiHigh = 1.5707963267341256e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;

template <size_t N>
double series(double r2, const double (&c)[N]) {
    double sum = c[0];
    for (size_t k = 1; k < N; ++k) sum = sum * -r2 + c[k];
    return sum;
}

constexpr double kSinTerms[] = {1.0 / 6227020800.0, 1.0 / 39916800.0, 1.0 / 362880.0,
                                1.0 / 5040.0,       1.0 / 120.0,      1.0 / 6.0};
constexpr double kCosTerms[] = {1.0 / 87178291200.0, 1.0 / 479001600.0, 1.0 / 3628800.0,
                                1.0 / 40320.0,       1.0 / 720.0,       1.0 / 24.0};

inline double sinSeries(double r) {
    return r - r * r * r * series(r * r, kSinTerms);
}

inline double cosSeries(double r) {
    double r2 = r * r;
    return 1.0 - r2 * 0.5 + r2 * r2 * series(r2, kCosTerms);
}

inline double reduce(double x, long long& quarter) {
    double k = std::floor(x / (kPi / 2) + 0.5);
    // The first version converted k straight to long long, undefined past its range; the x86-64
    // conversion and emscripten's both give the lowest long long there, which is kept here so
    // that this reference is defined (and the sanitizer build can run it).
    quarter = std::fabs(k) < 0x1p63 ? static_cast<long long>(k) : LLONG_MIN;
    return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

inline float sineAhead(float radians, long long quarters) {
    if (!std::isfinite(radians)) return std::nanf("");
    long long q = 0;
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

inline float sin(float radians) {
    return sineAhead(radians, 0);
}

inline float cos(float radians) {
    return sineAhead(radians, 1);
}

}  // namespace bw::trig_reference
