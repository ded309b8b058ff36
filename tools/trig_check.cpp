// Checks the engine's sine and cosine against the reference they must match bit for bit, and each
// quicker way to the same floats (the sines of half and quarter turns, the curves that use them)
// against the formula it stands for, over every one of the 2^32 float bit patterns, on as many
// threads as asked. The "many" checks ease the floats many at a time by a curve's many-form, in
// consecutive blocks and again each beside unrelated inputs, against the curve one at a time.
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
#include "platform/math.h"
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

struct Check {
    const char* function;
    float (*got)(float);
    float (*want)(float);
    bw::Ease many = bw::Ease::Linear;  // with a "many" name: got eased many at a time
};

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
    {"many ease-in-sine", nullptr, nullptr, bw::Ease::InSine},
    {"many ease-out-sine", nullptr, nullptr, bw::Ease::OutSine},
    {"many ease-in-out-sine", nullptr, nullptr, bw::Ease::InOutSine},
    {"many ease-in-elastic", nullptr, nullptr, bw::Ease::InElastic},
    {"many ease-out-elastic", nullptr, nullptr, bw::Ease::OutElastic},
    {"many ease-in-out-elastic", nullptr, nullptr, bw::Ease::InOutElastic},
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

bool isMany(const Check& c) {
    return c.got == nullptr;
}

void note(uint32_t input, float got, float want, const Check& c, uint64_t& bad,
          std::vector<Mismatch>& found) {
    if (same(got, want)) return;
    ++bad;
    if (found.size() < 8)
        found.push_back({input, bitsAs<uint32_t>(got), bitsAs<uint32_t>(want), c.function});
}

// The floats from..from + n eased by the many-form, first in a row, then two in every four beside
// 0.3 and NaN (which the one-value curve gives alone), against the curve one at a time.
constexpr size_t kBlock = 4096;
void checkManyBlock(uint64_t from, size_t n, const Check& c, uint64_t& bad,
                    std::vector<Mismatch>& found) {
    bw::EaseFunction one = bw::easeFunction(c.many);
    bw::EaseMany many = bw::easeManyFunction(c.many);
    static thread_local float t[2 * kBlock], out[2 * kBlock], want[kBlock];
    for (size_t j = 0; j < n; ++j) t[j] = bitsAs<float>(static_cast<uint32_t>(from + j));
    many(t, out, n);
    for (size_t j = 0; j < n; ++j) {
        want[j] = one(t[j]);
        note(static_cast<uint32_t>(from + j), out[j], want[j], c, bad, found);
    }
    size_t mixed = 0;
    for (size_t j = 0; j < n; j += 2) {
        t[mixed++] = bitsAs<float>(static_cast<uint32_t>(from + j));
        t[mixed++] = 0.3f;
        t[mixed++] = bitsAs<float>(static_cast<uint32_t>(from + std::min(j + 1, n - 1)));
        t[mixed++] = std::nanf("");
    }
    many(t, out, mixed);
    float atOther = one(0.3f);
    for (size_t j = 0; j < n; j += 2) {
        uint32_t input = static_cast<uint32_t>(from + j);
        note(input, out[2 * j], want[j], c, bad, found);
        note(input, out[2 * j + 1], atOther, c, bad, found);
        if (j + 1 < n) note(input + 1, out[2 * j + 2], want[j + 1], c, bad, found);
    }
}

// Adds the floats that differ in [from, to) to bad, by function.
void checkRange(uint64_t from, uint64_t to, const bool (&run)[kCheckCount],
                std::vector<Mismatch>& found, std::atomic<uint64_t> (&bad)[kCheckCount]) {
    uint64_t here[kCheckCount] = {};
    for (uint64_t i = from; i < to; ++i) {
        float x = bitsAs<float>(static_cast<uint32_t>(i));
        for (size_t f = 0; f < kCheckCount; ++f)
            if (run[f] && !isMany(kChecks[f]))
                note(static_cast<uint32_t>(i), kChecks[f].got(x), kChecks[f].want(x), kChecks[f],
                     here[f], found);
    }
    for (size_t f = 0; f < kCheckCount; ++f)
        if (run[f] && isMany(kChecks[f]))
            for (uint64_t i = from; i < to; i += kBlock)
                checkManyBlock(i, static_cast<size_t>(std::min<uint64_t>(kBlock, to - i)),
                               kChecks[f], here[f], found);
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
    uint64_t from = kAll / parts * part, to = part + 1 == parts ? kAll : kAll / parts * (part + 1);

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
    uint64_t slice = (to - from + threads - 1) / threads;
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
