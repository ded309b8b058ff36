// The engine's own sine, cosine and arc tangents: within about a unit in the last place of the
// true value over the angles a game turns through, and the edge cases as the C library has them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/trig.h"

namespace bw {
namespace {

// Units in the last place between a float and the true value (taken in double).
double ulps(float got, double want) {
    float near = static_cast<float>(want);
    double ulp =
        std::nextafter(std::fabs(near), std::numeric_limits<float>::infinity()) - std::fabs(near);
    return std::fabs(got - want) / ulp;
}

TEST(Trig, SineAndCosineAreWithinAUnitInTheLastPlace) {
    double worst = 0;
    for (int i = -200000; i <= 200000; ++i) {
        float x = static_cast<float>(i) * 0.00157f;  // ±314 radians, fifty turns each way
        worst = std::max({worst, ulps(trig::sin(x), std::sin(static_cast<double>(x))),
                          ulps(trig::cos(x), std::cos(static_cast<double>(x)))});
    }
    EXPECT_LE(worst, 1.0);
    EXPECT_EQ(trig::sin(0.0f), 0.0f);
    EXPECT_EQ(trig::cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(trig::sin(std::numeric_limits<float>::infinity())));
}

TEST(Trig, ArcTangentsAreWithinAUnitInTheLastPlace) {
    double worst = 0;
    for (int i = -300; i <= 300; ++i)
        for (int j = -300; j <= 300; ++j) {
            float y = static_cast<float>(i) * 0.037f, x = static_cast<float>(j) * 0.029f;
            worst = std::max(worst, ulps(trig::atan2(y, x), std::atan2(static_cast<double>(y),
                                                                       static_cast<double>(x))));
        }
    for (int i = -10000; i <= 10000; ++i) {
        float v = static_cast<float>(i) / 10000.0f;
        worst = std::max(worst, ulps(trig::asin(v), std::asin(static_cast<double>(v))));
    }
    EXPECT_LE(worst, 1.0);
    // The quadrants and signed zeros as the C library gives them.
    struct Case {
        float y, x;
    };
    const Case cases[] = {{0.0f, 1.0f},    {-0.0f, 1.0f},   {0.0f, -1.0f}, {-0.0f, -1.0f},
                          {0.0f, 0.0f},    {0.0f, -0.0f},   {1.0f, 0.0f},  {-1.0f, 0.0f},
                          {1e-30f, 1e30f}, {1e30f, -1e-30f}};
    for (const Case& c : cases) {
        float want =
            static_cast<float>(std::atan2(static_cast<double>(c.y), static_cast<double>(c.x)));
        EXPECT_EQ(trig::atan2(c.y, c.x), want) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(trig::atan2(c.y, c.x)), std::signbit(want)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(trig::asin(1.5f)));
}

}  // namespace
}  // namespace bw
