// Checks the engine's sine and cosine against the reference they must match bit for bit, each
// quicker way to the same floats (the sines of half and quarter turns, the curves that use them)
// against the formula it stands for, and 2 to the power x, inline and four at a time, with the
// curves that ease many values at once by it, against the C library's exp2 and the curve on one
// value, over every one of the 2^32 float bit patterns, on as many threads as asked. A check of
// many at once takes the floats in order, four to an instruction, and again each float beside
// unrelated ones (0.3, NaN, which takes the slow way, and a neighbour), in every lane.
//
//   trig_check [--threads N] [--part I/N] [--only TEXT]
//
// --part I/N checks only the I-th of N equal slices (tools/trig-check-web.sh runs the web build's
// copy so, in several node processes); --only TEXT runs only the checks whose names hold TEXT.
// Exit status 0 when every result is the same float.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/easing.h"
#include "platform/exp2_lanes.h"
#include "platform/math.h"
#include "platform/power_of_two.h"
#include "platform/trig.h"
#include "platform/trig_reference.h"

namespace {

using bw::kPi;
using bw::trig::detail::bitsAs;
namespace ref = bw::trig_reference;

// The curves on the sine as they were written before they read the quarter turn from t.
float inElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c4 = 2 * kPi / 3;
    return -std::exp2(10 * t - 10) * ref::sin((t * 10 - 10.75f) * c4);
}

float inOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c5 = 2 * kPi / 4.5f;
    if (t < 0.5f) return -(std::exp2(20 * t - 10) * ref::sin((20 * t - 11.125f) * c5)) / 2;
    return std::exp2(-20 * t + 10) * ref::sin((20 * t - 11.125f) * c5) / 2 + 1;
}

float libraryExp2(float x) {
    return std::exp2(x);
}

// exp2Lanes as a curve over many values (the checks give it whole fours).
void exp2Many(const float* x, float* out, size_t n) {
    for (size_t i = 0; i + bw::lanes::kWidth <= n; i += bw::lanes::kWidth)
        bw::lanes::store(out + i, bw::exp2Lanes(bw::lanes::load(x + i)));
}

// got is the function on one float, or many is on many (and got is unused).
struct Check {
    const char* function;
    float (*got)(float);
    float (*want)(float);
    bw::EaseMany many = nullptr;
};

// A curve's many-form against the curve one value at a time.
Check manyOf(const char* function, bw::Ease curve) {
    return {function, nullptr, bw::easeFunction(curve), bw::easeManyFunction(curve)};
}

const Check kChecks[] = {
    {"sin", bw::trig::sin, ref::sin},
    {"cos", bw::trig::cos, ref::cos},
    {"cosOfHalfTurns", bw::trig::cosOfHalfTurns, [](float t) { return ref::cos(kPi * t); }},
    {"sinOfQuarterTurns", bw::trig::sinOfQuarterTurns,
     [](float t) { return ref::sin(t * kPi / 2); }},
    {"cosOfQuarterTurns", bw::trig::cosOfQuarterTurns,
     [](float t) { return ref::cos(t * kPi / 2); }},
    {"ease-in-sine", [](float t) { return bw::ease(bw::Ease::InSine, t); },
     [](float t) { return 1.0f - ref::cos(t * kPi / 2); }},
    {"ease-out-sine", [](float t) { return bw::ease(bw::Ease::OutSine, t); },
     [](float t) { return ref::sin(t * kPi / 2); }},
    {"ease-in-out-sine", [](float t) { return bw::ease(bw::Ease::InOutSine, t); },
     [](float t) { return -(ref::cos(kPi * t) - 1) / 2; }},
    {"ease-in-elastic", [](float t) { return bw::ease(bw::Ease::InElastic, t); }, inElastic},
    {"ease-out-elastic", [](float t) { return bw::ease(bw::Ease::OutElastic, t); },
     [](float t) { return 1.0f - inElastic(1 - t); }},
    {"ease-in-out-elastic", [](float t) { return bw::ease(bw::Ease::InOutElastic, t); },
     inOutElastic},
    {"twoTo", bw::power::twoTo, libraryExp2},
    {"exp2Lanes", nullptr, libraryExp2, exp2Many},
    manyOf("ease-in-expo many", bw::Ease::InExpo),
    manyOf("ease-out-expo many", bw::Ease::OutExpo),
    manyOf("ease-in-out-expo many", bw::Ease::InOutExpo),
    manyOf("ease-in-sine many", bw::Ease::InSine),
    manyOf("ease-out-sine many", bw::Ease::OutSine),
    manyOf("ease-in-out-sine many", bw::Ease::InOutSine),
    manyOf("ease-in-elastic many", bw::Ease::InElastic),
    manyOf("ease-out-elastic many", bw::Ease::OutElastic),
    manyOf("ease-in-out-elastic many", bw::Ease::InOutElastic),
};
constexpr size_t kCheckCount = sizeof kChecks / sizeof kChecks[0];

struct Mismatch {
    uint32_t input = 0, got = 0, want = 0;
    const char* function = "";
};

// The same float, NaNs alike whatever their payload (both builds make theirs with nanf("")).
bool same(float a, float b) {
    return bitsAs<uint32_t>(a) == bitsAs<uint32_t>(b) || (a != a && b != b);
}

// Floats go through the checks a block at a time; ranges start and end on whole blocks.
constexpr uint64_t kBlock = 4096;

// Adds the floats that differ in [from, to) to bad, by function.
void checkRange(uint64_t from, uint64_t to, const bool (&run)[kCheckCount],
                std::vector<Mismatch>& found, std::atomic<uint64_t> (&bad)[kCheckCount]) {
    uint64_t here[kCheckCount] = {};
    std::vector<float> x(kBlock), got(kBlock);
    for (uint64_t block = from; block < to; block += kBlock) {
        size_t n = static_cast<size_t>(std::min(kBlock, to - block));
        for (size_t i = 0; i < n; ++i) x[i] = bitsAs<float>(static_cast<uint32_t>(block + i));
        for (size_t f = 0; f < kCheckCount; ++f) {
            if (!run[f]) continue;
            const Check& c = kChecks[f];
            if (c.many) c.many(x.data(), got.data(), n);
            for (size_t i = 0; i < n; ++i) {
                float want = c.want(x[i]);
                bool differs = !same(c.many ? got[i] : c.got(x[i]), want);
                if (c.many) {
                    // The float in lane i % 4, the other lanes unrelated.
                    float lanes[4], out[4];
                    const float others[3] = {0.3f, NAN, x[i ^ 1]};
                    for (size_t l = 0, o = 0; l < 4; ++l)
                        lanes[l] = l == i % 4 ? x[i] : others[o++];
                    c.many(lanes, out, 4);
                    if (!same(out[i % 4], want)) {
                        differs = true;
                        got[i] = out[i % 4];
                    }
                }
                if (!differs) continue;
                ++here[f];
                if (found.size() < 8)
                    found.push_back({static_cast<uint32_t>(block + i),
                                     bitsAs<uint32_t>(c.many ? got[i] : c.got(x[i])),
                                     bitsAs<uint32_t>(want), c.function});
            }
        }
    }
    for (size_t f = 0; f < kCheckCount; ++f) bad[f] += here[f];
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = 5, part = 0, parts = 1;
    const char* only = "";
    for (int a = 1; a < argc; ++a) {
        if (!std::strcmp(argv[a], "--only") && a + 1 < argc) {
            only = argv[++a];
        } else if (!std::strcmp(argv[a], "--threads") && a + 1 < argc) {
            threads = static_cast<unsigned>(std::atoi(argv[++a]));
        } else if (!std::strcmp(argv[a], "--part") && a + 1 < argc &&
                   std::sscanf(argv[++a], "%u/%u", &part, &parts) == 2 && part < parts) {
        } else {
            std::fprintf(stderr, "usage: %s [--threads N] [--part I/N] [--only TEXT]\n", argv[0]);
            return 2;
        }
    }
    if (threads == 0) threads = 1;
    constexpr uint64_t kAll = uint64_t{1} << 32;
    uint64_t share = kAll / parts / kBlock * kBlock;
    uint64_t from = share * part, to = part + 1 == parts ? kAll : share * (part + 1);

    bool run[kCheckCount] = {};
    bool any = false;
    for (size_t f = 0; f < kCheckCount; ++f) any |= run[f] = std::strstr(kChecks[f].function, only);
    if (!any) {
        std::fprintf(stderr, "no check is named with \"%s\"\n", only);
        return 2;
    }
    std::vector<std::vector<Mismatch>> found(threads);
    std::atomic<uint64_t> bad[kCheckCount] = {};
    std::vector<std::thread> workers;
    uint64_t slice = ((to - from) / threads + kBlock) / kBlock * kBlock;
    if (threads == 1) checkRange(from, to, run, found[0], bad);  // a build without threads
    for (unsigned t = 0; threads > 1 && t < threads; ++t) {
        uint64_t a = from + slice * t, b = std::min(to, a + slice);
        workers.emplace_back([&, t, a, b] {
            if (a < b) checkRange(a, b, run, found[t], bad);
        });
    }
    for (auto& w : workers) w.join();

    for (auto& list : found)
        for (const Mismatch& m : list)
            std::printf("%s(%a) [0x%08x]: 0x%08x, the reference 0x%08x\n", m.function,
                        static_cast<double>(bitsAs<float>(m.input)), m.input, m.got, m.want);
    std::printf("%llu of %llu floats (0x%08llx..0x%08llx):\n",
                static_cast<unsigned long long>(to - from), static_cast<unsigned long long>(kAll),
                static_cast<unsigned long long>(from), static_cast<unsigned long long>(to - 1));
    uint64_t all = 0;
    for (size_t f = 0; f < kCheckCount; ++f) {
        if (!run[f]) continue;
        std::printf("  %-20s %llu differ\n", kChecks[f].function,
                    static_cast<unsigned long long>(bad[f].load()));
        all += bad[f];
    }
    return all == 0 ? 0 : 1;
}
