// The window's frame statistics: the warm-up counted apart, the nearest-rank percentiles of each
// part of the frame, and the end of the time asked for.
#include "desktop/frame_stats.h"

#include <gtest/gtest.h>

#include <string>

namespace bw::desktop {
namespace {

// The report line of one part, from its name to its end.
std::string lineOf(const std::string& report, const std::string& part) {
    size_t at = report.find("\n  " + part + " ");
    if (at == std::string::npos) return {};
    size_t end = report.find('\n', at + 1);
    return report.substr(at + 3, end - at - 3);
}

TEST(FrameStats, WarmUpApartThenThePercentilesOfEachPart) {
    // 100 frames 10 ms apart end a time of 0.995 s, whichever way the sum of 0.01 rounds.
    FrameStats stats(0.995);
    ASSERT_TRUE(stats.on());
    // Two seconds of warm-up at 8 frames a second, one of them slow.
    for (int i = 0; i < 16; ++i) stats.add(0.125, {i == 3 ? 90.0 : 5.0, 1, 2, 3, 9, 9, 9, 9});
    EXPECT_FALSE(stats.done());
    for (int i = 1; i <= 100; ++i) {
        EXPECT_FALSE(stats.done()) << i;
        const double ms = i;  // 1 to 100 ms
        stats.add(0.01, {ms, ms / 10, ms / 2, ms / 4, i % 2, 1, i == 50, 2});
    }
    EXPECT_TRUE(stats.done());
    stats.add(0.01, {1000, 1000, 1000, 1000});  // past the end: not counted

    const std::string report = stats.report("1280x720, software, no vsync");
    EXPECT_NE(report.find("100 frames at 1280x720, software, no vsync after a 2 s warm-up"),
              std::string::npos)
        << report;
    struct Case {
        const char* part;
        const char* figures;
    };
    const Case cases[] = {
        {"frame", "p50  51.00  p90  91.00  p99 100.00  max 100.00"},
        {"logic", "p50   5.10  p90   9.10  p99  10.00  max  10.00"},
        {"draw", "p50  25.50  p90  45.50  p99  50.00  max  50.00"},
        {"present", "p50  12.75  p90  22.75  p99  25.00  max  25.00"},
    };
    for (const Case& c : cases)
        EXPECT_NE(lineOf(report, c.part).find(c.figures), std::string::npos) << c.part << "\n"
                                                                             << report;
    // The sprites made, over the timed frames only.
    EXPECT_EQ(lineOf(report, "sprites"),
              "sprites  50 rasterised and 100 turned while drawing; ahead of need 1 and 200")
        << report;
    EXPECT_NE(lineOf(report, "warm-up")
                  .find("16 frames, the worst 90.00 (logic 1.00, draw 2.00, "
                        "present 3.00)"),
              std::string::npos)
        << report;
}

TEST(FrameStats, OffCountsNothing) {
    FrameStats stats;
    EXPECT_FALSE(stats.on());
    for (int i = 0; i < 1000; ++i) stats.add(0.1, {1, 1, 1, 1});
    EXPECT_FALSE(stats.done());
}

}  // namespace
}  // namespace bw::desktop
