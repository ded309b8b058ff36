#pragma once
// The game's one seeded random source.
#include <cstdint>

namespace bw {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    // Uniform over the closed range [lo, hi].
    float range(float lo, float hi);
    // Whole number from [lo, hi): the upper bound is excluded.
    int range(int lo, int hi);

  private:
    uint64_t s_[4]{};
};

}  // namespace bw
