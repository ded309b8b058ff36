#pragma once
// The quick sine of trig.h on several floats at once, lane by lane in vector registers: the same
// float and double operations in the same order, so each lane rounds to the very float the
// one-value sineNear gives (a basic operation or conversion rounds the same in a lane as alone).
// A lane the quick way cannot answer (near a halfway point between two floats) is marked, for
// the caller to redo with the one-value function; tools/trig_check proves each use over all
// floats.
//
// GCC vector extensions, which g++, clang and emscripten all take: the web build lowers them to
// scalar operations or to its own vectors.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/trig.h"

// Vectors of four doubles pass in two registers without AVX: g++ warns that an AVX build would
// pass them otherwise. Everything here is inline and compiled one way in the whole build. (g++
// gives the warning at the end of the file that includes this, so there it stays off.)
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace bw::trig::lanes {

inline constexpr size_t kWidth = 4;
using Floats = float __attribute__((vector_size(kWidth * sizeof(float))));
using Ints = int32_t __attribute__((vector_size(kWidth * sizeof(int32_t))));
using Doubles = double __attribute__((vector_size(kWidth * sizeof(double))));
using Longs = int64_t __attribute__((vector_size(kWidth * sizeof(int64_t))));

inline Floats load(const float* from) {
    Floats v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void store(float* to, Floats v) {
    std::memcpy(to, &v, sizeof v);
}

inline Floats splat(float x) {
    return Floats{} + x;
}

// A lane mask is all ones where true.
inline bool any(Ints mask) {
    uint64_t halves[kWidth / 2];
    std::memcpy(halves, &mask, sizeof halves);
    uint64_t all = 0;
    for (uint64_t h : halves) all |= h;
    return all != 0;
}

inline Floats select(Ints mask, Floats yes, Floats no) {
    return reinterpret_cast<Floats>((reinterpret_cast<Ints>(yes) & mask) |
                                    (reinterpret_cast<Ints>(no) & ~mask));
}

inline Doubles select(Longs mask, Doubles yes, Doubles no) {
    return reinterpret_cast<Doubles>((reinterpret_cast<Longs>(yes) & mask) |
                                     (reinterpret_cast<Longs>(no) & ~mask));
}

// A mask of floats' lanes as one of doubles' lanes.
inline Longs wide(Ints mask) {
    return __builtin_convertvector(mask, Longs);
}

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

    using ULongs = uint64_t __attribute__((vector_size(kWidth * sizeof(uint64_t))));
    using UInts = uint32_t __attribute__((vector_size(kWidth * sizeof(uint32_t))));
    // The low 32 bits of the double hold the 29 that rounding to float drops.
    UInts low = __builtin_convertvector(reinterpret_cast<ULongs>(v), UInts);
    redo |= reinterpret_cast<Ints>((low & 0x1fffffff) - 0x0fffc000u < 0x8000u);
    return __builtin_convertvector(v, Floats);
}

}  // namespace bw::trig::lanes

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
