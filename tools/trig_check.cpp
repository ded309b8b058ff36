// Checks the engine's sine and cosine against the reference they must match bit for bit, over
// every one of the 2^32 float bit patterns, on as many threads as asked.
//
//   trig_check [--threads N] [--part I/N]
//
// --part I/N checks only the I-th of N equal slices (tools/trig-check-web.sh runs the web build's
// copy so, in several node processes). Exit status 0 when every result is the same float.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/trig.h"
#include "platform/trig_reference.h"

namespace {

using bw::trig::detail::bitsAs;

struct Mismatch {
    uint32_t input = 0, got = 0, want = 0;
    const char* function = "";
};

// The same float, NaNs alike whatever their payload (both builds make theirs with nanf("")).
bool same(float a, float b) {
    return bitsAs<uint32_t>(a) == bitsAs<uint32_t>(b) || (a != a && b != b);
}

uint64_t checkRange(uint64_t from, uint64_t to, std::vector<Mismatch>& found) {
    uint64_t bad = 0;
    for (uint64_t i = from; i < to; ++i) {
        float x = bitsAs<float>(static_cast<uint32_t>(i));
        float s = bw::trig::sin(x), rs = bw::trig_reference::sin(x);
        float c = bw::trig::cos(x), rc = bw::trig_reference::cos(x);
        if (!same(s, rs)) {
            ++bad;
            if (found.size() < 8)
                found.push_back(
                    {static_cast<uint32_t>(i), bitsAs<uint32_t>(s), bitsAs<uint32_t>(rs), "sin"});
        }
        if (!same(c, rc)) {
            ++bad;
            if (found.size() < 8)
                found.push_back(
                    {static_cast<uint32_t>(i), bitsAs<uint32_t>(c), bitsAs<uint32_t>(rc), "cos"});
        }
    }
    return bad;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = 5, part = 0, parts = 1;
    for (int a = 1; a < argc; ++a) {
        if (!std::strcmp(argv[a], "--threads") && a + 1 < argc) {
            threads = static_cast<unsigned>(std::atoi(argv[++a]));
        } else if (!std::strcmp(argv[a], "--part") && a + 1 < argc &&
                   std::sscanf(argv[++a], "%u/%u", &part, &parts) == 2 && part < parts) {
        } else {
            std::fprintf(stderr, "usage: %s [--threads N] [--part I/N]\n", argv[0]);
            return 2;
        }
    }
    if (threads == 0) threads = 1;
    constexpr uint64_t kAll = uint64_t{1} << 32;
    uint64_t from = kAll / parts * part, to = part + 1 == parts ? kAll : kAll / parts * (part + 1);

    std::vector<std::vector<Mismatch>> found(threads);
    std::atomic<uint64_t> bad{0};
    std::vector<std::thread> workers;
    uint64_t slice = (to - from + threads - 1) / threads;
    if (threads == 1) bad = checkRange(from, to, found[0]);  // a build without threads
    for (unsigned t = 0; threads > 1 && t < threads; ++t) {
        uint64_t a = from + slice * t, b = std::min(to, a + slice);
        workers.emplace_back([&, t, a, b] {
            if (a < b) bad += checkRange(a, b, found[t]);
        });
    }
    for (auto& w : workers) w.join();

    for (auto& list : found)
        for (const Mismatch& m : list)
            std::printf("%s(%a) [0x%08x]: 0x%08x, the reference 0x%08x\n", m.function,
                        static_cast<double>(bitsAs<float>(m.input)), m.input, m.got, m.want);
    std::printf("%llu of %llu floats (0x%08llx..0x%08llx), sin and cos: %llu differ\n",
                static_cast<unsigned long long>(to - from), static_cast<unsigned long long>(kAll),
                static_cast<unsigned long long>(from), static_cast<unsigned long long>(to - 1),
                static_cast<unsigned long long>(bad.load()));
    return bad == 0 ? 0 : 1;
}
