#pragma once
// Four floats at once in vector registers, and the doubles and masks that go with them: what the
// eases over many values are written in. GCC vector extensions, which g++, clang and emscripten
// all take (the web build lowers them to scalar operations or to its own vectors). A basic
// operation or conversion rounds the same in a lane as alone, so code written lane by lane gives
// each lane the very float the same code gives one value.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Vectors of four doubles pass in two registers without AVX: the compilers warn that an AVX build
// would pass them otherwise. Everything in lanes is inline and compiled one way in the whole build,
// so the warning stays off for the rest of a file that includes this (g++ gives it at the end of
// the file, clang wherever a lane function that is not inlined is called).
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace bw::lanes {

inline constexpr size_t kWidth = 4;
using Floats = float __attribute__((vector_size(kWidth * sizeof(float))));
using Ints = int32_t __attribute__((vector_size(kWidth * sizeof(int32_t))));
using Doubles = double __attribute__((vector_size(kWidth * sizeof(double))));
using Longs = int64_t __attribute__((vector_size(kWidth * sizeof(int64_t))));
using UInts = uint32_t __attribute__((vector_size(kWidth * sizeof(uint32_t))));
using ULongs = uint64_t __attribute__((vector_size(kWidth * sizeof(uint64_t))));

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

// A lane mask is all ones where true. The web build has no x86 builtins, and its compiler makes
// the same of the portable form.
inline bool any(Ints mask) {
#if defined(__SSE__) && defined(__GNUC__)
    return __builtin_ia32_movmskps(reinterpret_cast<Floats>(mask)) != 0;
#else
    uint64_t halves[kWidth / 2];
    std::memcpy(halves, &mask, sizeof halves);
    uint64_t all = 0;
    for (uint64_t h : halves) all |= h;
    return all != 0;
#endif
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

}  // namespace bw::lanes
