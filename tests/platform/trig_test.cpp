// The engine's own sine, cosine and arc tangents: within about a unit in the last place of the
// true value over the angles a game turns through, and the edge cases as the C library has them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math.h"
#include "platform/trig.h"
#include "platform/trig_reference.h"

namespace bw {
namespace {

// The same float, NaNs alike whatever their payload.
bool same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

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

// The quick sine and cosine give the very float their first version gave (tools/trig_check tries
// every float; these are the cases where a slip would show first).
TEST(Trig, SineAndCosineAreTheFloatsOfTheirFirstVersion) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> cases = {
        0.0f, 0x1p-149f, 0x1.fffffcp-127f, 0x1p-126f, 1e-20f,
        // Results close to halfway between two floats, where the exact way has to decide.
        0x1.fffc02p-13f, 0x1.01a84cp-1f, 0x1.03afc2p-1f, 0x1.00a70cp-1f,
        // Where the quick way stops, far out, and no number at all.
        0x1.fffffep19f, 0x1p20f, 1e10f, 1e19f, 1e20f, std::numeric_limits<float>::max(), kInf,
        std::numeric_limits<float>::quiet_NaN()};
    // Either side of every eighth of a turn, over two turns: the quarter turns and the angles
    // that could go to either of two.
    for (int k = 1; k <= 16; ++k) {
        float at = static_cast<float>(k * 3.14159265358979323846 / 4);
        cases.insert(cases.end(), {std::nextafter(at, 0.0f), at, std::nextafter(at, kInf)});
    }
    for (size_t i = 0, n = cases.size(); i < n; ++i) cases.push_back(-cases[i]);
    for (float x : cases) {
        EXPECT_PRED2(same, trig::sin(x), trig_reference::sin(x)) << "sin " << std::hexfloat << x;
        EXPECT_PRED2(same, trig::cos(x), trig_reference::cos(x)) << "cos " << std::hexfloat << x;
    }
}

// The sines of half and quarter turns read the quarter turn from t, so a slip would show where t
// crosses from one quarter turn to the next, and where they hand over to the plain sine.
TEST(Trig, TurnsByHalvesAndQuartersAreTheFloatsOfTheirAngles) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> cases = {
        0.0f,    0x1p-149f, 1e-30f, 0.1f,    1.0f,
        1.5f,    2.0f,      3.7f,   1000.0f, 0x1.fffffep9f,
        0x1p10f, 1e6f,      1e30f,  kInf,    std::numeric_limits<float>::quiet_NaN()};
    for (float at : {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 511.75f})
        cases.insert(cases.end(), {std::nextafter(at, 0.0f), at, std::nextafter(at, kInf)});
    for (size_t i = 0, n = cases.size(); i < n; ++i) cases.push_back(-cases[i]);
    for (float t : cases) {
        EXPECT_PRED2(same, trig::cosOfHalfTurns(t), trig_reference::cos(kPi * t))
            << "cosOfHalfTurns " << std::hexfloat << t;
        EXPECT_PRED2(same, trig::sinOfQuarterTurns(t), trig_reference::sin(t * kPi / 2))
            << "sinOfQuarterTurns " << std::hexfloat << t;
        EXPECT_PRED2(same, trig::cosOfQuarterTurns(t), trig_reference::cos(t * kPi / 2))
            << "cosOfQuarterTurns " << std::hexfloat << t;
    }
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
