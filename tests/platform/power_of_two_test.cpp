// The engine's inline 2 to the power x, on one value and four at a time, gives the very float the
// C library's exp2 gives (tools/trig_check tries every float; these are the cases where a slip
// would show first).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/exp2_lanes.h"
#include "platform/power_of_two.h"

namespace bw {
namespace {

bool same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> edgeCases() {
    return {0.0f, -0.0f, 0x1p-149f, -0x1p-149f, 1e-30f, -1e-30f, 0x1p-25f, -0x1p-25f, 0.5f, -0.5f,
            // A step of the table exactly, and either side of one.
            3.0f / 128, std::nextafter(3.0f / 128, 0.0f), std::nextafter(3.0f / 128, 1.0f),
            // Results near halfway between two floats, where the library decides.
            0x1.748cdcp-10f, -0x1.1544a4p-10f, 0x1.97e7a4p-10f, -0x1.4795f8p-7f, 0x1.f50d16p-1f,
            // Where the inline way stops: below 2^-126 the results are subnormal, then zero; at 128
            // the float overflows.
            -126.0f, std::nextafter(-126.0f, -kInf), -126.5f, -127.0f, -130.25f, -149.0f, -149.5f,
            -150.0f, -151.0f, -1000.0f, std::nextafter(128.0f, 0.0f), 128.0f, 1000.0f, kInf, -kInf,
            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
            // The table's ends and the half steps between whole steps (x 128 halfway between two
            // whole numbers rounds to the even one), where the four lanes round x in float.
            1.0f / 256, -1.0f / 256, 3.0f / 256, -3.0f / 256, 127.0f / 128, 255.0f / 256,
            -1.0f / 128, -255.0f / 256, std::nextafter(1.0f / 256, 0.0f),
            std::nextafter(1.0f / 256, 1.0f), std::nextafter(255.0f / 256, 0.0f), 125.99609375f,
            -125.99609375f,
            // Right beside 126 on both sides, and results at the top of the floats.
            std::nextafter(126.0f, 0.0f), std::nextafter(-126.0f, 0.0f), 126.0f, 127.0f, 127.5f};
}

TEST(PowerOfTwo, IsTheLibrarysFloatAtTheEdgesAndWhereRoundingIsClose) {
    std::vector<float> cases = edgeCases();
    for (float x : cases) EXPECT_PRED2(same, power::twoTo(x), std::exp2(x)) << std::hexfloat << x;
    // A thin comb through every float's bit pattern.
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 4099) {
        float x = std::bit_cast<float>(static_cast<uint32_t>(bits));
        ASSERT_PRED2(same, power::twoTo(x), std::exp2(x)) << std::hexfloat << x;
    }
}

lanes::Floats inLanes(const float (&x)[4]) {
    lanes::Floats v;
    std::memcpy(&v, x, sizeof v);
    return exp2Lanes(v);
}

// Every edge in every lane, beside an ordinary value, one that takes the library's way and one
// whose double is near a halfway point: each lane is its own.
TEST(PowerOfTwo, FourAtATimeIsTheLibrarysFloatInEveryLane) {
    for (float x : edgeCases()) {
        const float others[3] = {0.3f, std::numeric_limits<float>::quiet_NaN(), 0x1.748cdcp-10f};
        for (int lane = 0; lane < 4; ++lane) {
            float in[4];
            for (int l = 0, o = 0; l < 4; ++l) in[l] = l == lane ? x : others[o++];
            lanes::Floats out = inLanes(in);
            for (int l = 0; l < 4; ++l)
                EXPECT_PRED2(same, out[l], std::exp2(in[l]))
                    << std::hexfloat << in[l] << " in lane " << l << " beside " << x;
        }
    }
    // A comb through every float's bit pattern, four neighbours at a time.
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 4099 * 4) {
        float in[4];
        for (int l = 0; l < 4; ++l)
            in[l] = std::bit_cast<float>(static_cast<uint32_t>(bits + l * 4099));
        lanes::Floats out = inLanes(in);
        for (int l = 0; l < 4; ++l)
            ASSERT_PRED2(same, out[l], std::exp2(in[l])) << std::hexfloat << in[l];
    }
    // Whole numbers, the table's first step, give exact powers down to the subnormals.
    for (int k = -149; k <= 127; k += 4) {
        float in[4];
        for (int l = 0; l < 4; ++l) in[l] = static_cast<float>(std::min(k + l, 127));
        lanes::Floats out = inLanes(in);
        for (int l = 0; l < 4; ++l) EXPECT_EQ(out[l], std::ldexp(1.0f, std::min(k + l, 127)));
    }
}

TEST(PowerOfTwo, WholeNumbersGiveExactPowers) {
    for (int k = -149; k <= 127; ++k)
        EXPECT_EQ(power::twoTo(static_cast<float>(k)), std::ldexp(1.0f, k)) << k;
    EXPECT_EQ(power::twoTo(128.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(power::twoTo(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(power::twoTo(-0.0f), 1.0f);
}

// Here the double worked out inline is a close one, but so near a halfway point that the
// library's own, rounded the other way, is what it must give: it takes the library's.
TEST(PowerOfTwo, NearAHalfwayPointTheLibraryDecides) {
    // Read at run time: the compiler would work out exp2 of a known number itself, rounded
    // correctly, not as the library rounds it.
    volatile float input = 0x1.748cdcp-10f;
    float x = input;
    double near = power::detail::twoToNear(x);
    EXPECT_NEAR(near, std::exp2(static_cast<double>(x)), 0x1p-40);
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(near)), 0x3f80204bu);
    EXPECT_EQ(std::bit_cast<uint32_t>(std::exp2(x)), 0x3f80204cu);
    EXPECT_EQ(std::bit_cast<uint32_t>(power::twoTo(x)), 0x3f80204cu);
}

}  // namespace
}  // namespace bw
