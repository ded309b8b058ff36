// Numbers of scripts and command lines: the plain decimal forms only, each read as the nearest
// double, the same on every toolchain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "runner/decimal.h"

namespace bw::runner {
namespace {

TEST(Decimal, ReadsThePlainFormsAndRefusesEveryOther) {
    struct Case {
        const char* text;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"0.5", 0.5},           {"-3", -3.0},
        {".25", 0.25},          {"-.5", -0.5},
        {"007", 7.0},           {"12.000", 12},
        {"", std::nullopt},     {"-", std::nullopt},
        {".", std::nullopt},    {"1.", std::nullopt},
        {"+1", std::nullopt},   {"1e3", std::nullopt},
        {"nan", std::nullopt},  {"inf", std::nullopt},
        {"0x10", std::nullopt}, {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},  {" 1", std::nullopt},
        {"1 ", std::nullopt},   {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = parseDecimal(c.text);
        EXPECT_EQ(got.has_value(), c.want.has_value()) << "'" << c.text << "'";
        if (got && c.want) {
            EXPECT_EQ(*got, *c.want) << "'" << c.text << "'";
        }
    }
}

TEST(Decimal, GivesTheNearestDoubleShortOrLong) {
    // Short numbers take the exact division, long ones the library; both must round as a
    // correctly rounding reader does, the fractions that no double holds included.
    const char* texts[] = {"0.1",
                           "0.3",
                           "1.05",
                           "0.05",
                           "-2.675",
                           "9007199254740993",
                           "123456789.123456789",
                           "0.1000000000000000055511151231257827",
                           "3.14159265358979323846264338327950288",
                           "0.0000000000000000000000012345"};
    for (const char* t : texts) {
        auto got = parseDecimal(t);
        ASSERT_TRUE(got) << t;
        EXPECT_EQ(*got, std::strtod(t, nullptr)) << t;
    }
    EXPECT_FALSE(parseDecimal(std::string(400, '9')));  // beyond any double
}

TEST(Decimal, WholeNumbersAreDigitsWithin64Bits) {
    EXPECT_EQ(parseWhole("0"), 0u);
    EXPECT_EQ(parseWhole("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    for (const char* bad : {"", "-1", "+1", "1.0", "18446744073709551616", "1 ", "x"})
        EXPECT_FALSE(parseWhole(bad)) << "'" << bad << "'";
}

}  // namespace
}  // namespace bw::runner
