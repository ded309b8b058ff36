/*
 * Checks the easing curves against a table of expected values, then uses the same table to drive a
 * second test of the batched form. The first test ties the single-value function to the formulas
 * within a small tolerance. The second demands that the batched function give the same floats as
 * the single one, so the batched results are held to the formulas through it. The last test covers
 * the curve names with a list of its own, so a new curve needs a row in both places to be fully
 * covered.
 */
#include "platform/easing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace bw {
namespace {

// Expected values worked out from the textbook formulas (Penner's curves, with
// c1 = 1.70158, c2 = 1.525 c1, c3 = c1 + 1 for back; periods 0.3 and 0.45 for elastic;
// 7.5625 / 2.75 for bounce; the tweening library "spring" and "punch" curves).
struct Curve {
    Ease ease;
    // The order must match the points array in the formula test, which pairs the two by index.
    std::array<double, 5> at;  // at 0, 0.25, 0.5, 0.75, 1
    friend void PrintTo(const Curve& c, std::ostream* os) { *os << easeName(c.ease); }
};

constexpr double kS2 = 0.70710678118654752;  // sqrt(2) / 2

const Curve kCurves[] = {
    {Ease::Linear, {0, 0.25, 0.5, 0.75, 1}},
    // 1 - cos(t pi / 2)
    {Ease::InSine, {0, 0.07612047, 1 - kS2, 0.6173166, 1}},
    // sin(t pi / 2)
    {Ease::OutSine, {0, 0.3826834, kS2, 0.9238795, 1}},
    // (1 - cos(t pi)) / 2
    {Ease::InOutSine, {0, (1 - kS2) / 2, 0.5, (1 + kS2) / 2, 1}},
    {Ease::InQuad, {0, 1.0 / 16, 1.0 / 4, 9.0 / 16, 1}},
    {Ease::OutQuad, {0, 7.0 / 16, 3.0 / 4, 15.0 / 16, 1}},
    {Ease::InOutQuad, {0, 1.0 / 8, 0.5, 7.0 / 8, 1}},
    {Ease::InCubic, {0, 1.0 / 64, 1.0 / 8, 27.0 / 64, 1}},
    {Ease::OutCubic, {0, 37.0 / 64, 7.0 / 8, 63.0 / 64, 1}},
    {Ease::InOutCubic, {0, 1.0 / 16, 0.5, 15.0 / 16, 1}},
    {Ease::InQuart, {0, 1.0 / 256, 1.0 / 16, 81.0 / 256, 1}},
    {Ease::OutQuart, {0, 175.0 / 256, 15.0 / 16, 255.0 / 256, 1}},
    {Ease::InOutQuart, {0, 1.0 / 32, 0.5, 31.0 / 32, 1}},
    {Ease::InQuint, {0, 1.0 / 1024, 1.0 / 32, 243.0 / 1024, 1}},
    {Ease::OutQuint, {0, 781.0 / 1024, 31.0 / 32, 1023.0 / 1024, 1}},
    {Ease::InOutQuint, {0, 1.0 / 64, 0.5, 63.0 / 64, 1}},
    // 2^(10t - 10)
    {Ease::InExpo, {0, 0.005524272, 1.0 / 32, 0.1767767, 1}},
    // 1 - 2^(-10t)
    {Ease::OutExpo, {0, 0.8232233, 31.0 / 32, 0.9944757, 1}},
    {Ease::InOutExpo, {0, 1.0 / 64, 0.5, 63.0 / 64, 1}},
    // 1 - sqrt(1 - t^2)
    {Ease::InCirc, {0, 0.03175416, 0.1339746, 0.3385622, 1}},
    {Ease::OutCirc, {0, 0.6614378, 0.8660254, 0.9682458, 1}},
    {Ease::InOutCirc, {0, 0.0669873, 0.5, 0.9330127, 1}},
    // c3 t^3 - c1 t^2
    {Ease::InBack, {0, -0.06413656, -0.0876975, 0.1825903, 1}},
    {Ease::OutBack, {0, 0.8174097, 1.087697, 1.064137, 1}},
    // with c2 in place of c1
    {Ease::InOutBack, {0, -0.09968184, 0.5, 1.099682, 1}},
    // -2^(10t - 10) sin((10t - 10.75) 2pi/3)
    {Ease::InElastic, {0, -0.005524272, -1.0 / 64, 0.08838835, 1}},
    {Ease::OutElastic, {0, 0.9116117, 1 + 1.0 / 64, 1.005524, 1}},
    // period 2pi / 4.5
    {Ease::InOutElastic, {0, 0.01196944, 0.5, 0.9880306, 1}},
    {Ease::InBounce, {0, 0.02734375, 0.234375, 0.5273438, 1}},
    {Ease::OutBounce, {0, 0.4726562, 0.765625, 0.9726562, 1}},
    {Ease::InOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
    // (sin(t pi (0.2 + 2.5 t^3)) (1 - t)^2.2 + t) (1 + 1.2 (1 - t))
    {Ease::Spring, {0, 0.6633367, 1.051016, 0.9863451, 1}},
    // 2^(-10t) sin(t 2pi / 0.3): a kick that comes back to the start
    {Ease::Punch, {0, -0.1530931, -0.02706329, 0, 0}},
};

class EasingCurve : public ::testing::TestWithParam<Curve> {};

TEST_P(EasingCurve, MatchesTheStandardFormulaAtFixedPoints) {
    const Curve& c = GetParam();
    // These five values are exact in binary, so a difference comes from the curve or the table's
    // rounded digits, not from the input. The tolerance of 2e-5 leaves room for those digits and
    // for float arithmetic.
    const float points[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(ease(c.ease, points[i]), c.at[i], 2e-5)
            << easeName(c.ease) << " at " << points[i];
}

// Runs both parameterised tests of this fixture, including the one defined further down, once for
// each table row.
INSTANTIATE_TEST_SUITE_P(EveryCurve, EasingCurve, ::testing::ValuesIn(kCurves),
                         [](const ::testing::TestParamInfo<Curve>& p) {
                             std::string n(easeName(p.param.ease));
                             // GoogleTest does not accept hyphens in parameter names, so
                             // "ease-in-sine" becomes "ease_in_sine".
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

// Many values at once are the very floats of one at a time, whatever their number and place: the
// inputs cover the curve and beyond it, the edges, and what is not a progress at all.
TEST_P(EasingCurve, EasesManyAsItEasesOne) {
    const Curve& c = GetParam();
    // Signed zeros, a subnormal, values outside 0 to 1, infinities and NaN are all legal input
    // here. The last two are the floats next to 0.5 on either side, where the in-out curves change
    // from one half to the other.
    std::vector<float> t = {0.0f,   -0.0f,    1.0f,      0.5f, 0.25f,       0.75f,
                            1e-30f, 1e-45f,   -0.5f,     1.5f, 2.0f,        1e20f,
                            -1e20f, INFINITY, -INFINITY, NAN,  0.49999997f, 0.50000006f};
    // In-out sine's quick double lies too near a halfway point between two floats at these.
    for (uint32_t bits : {0x3db58fedu, 0x3f382a76u}) {
        // Copying the bits gives exactly these floats, with no rounding from a decimal literal.
        float x;
        std::memcpy(&x, &bits, sizeof x);
        t.push_back(x);
    }
    // Dividing by 997 gives 998 evenly spaced inputs from 0 to 1, of which only the two ends are
    // exact in binary.
    for (int i = 0; i <= 997; ++i) t.push_back(static_cast<float>(i) / 997.0f);
    EaseFunction one = easeFunction(c.ease);
    EaseMany many = easeManyFunction(c.ease);
    // Different starts and lengths change where a value falls in the batch, so a loop that works
    // in blocks is also tested on its leftovers and on shifted input. Length 0 must write nothing.
    for (size_t from : {size_t{0}, size_t{1}, size_t{3}}) {
        for (size_t n : {size_t{0}, size_t{1}, size_t{5}, t.size() - from}) {
            // One extra element, filled with 7, stands guard behind the output.
            std::vector<float> out(n + 1, 7.0f);
            many(t.data() + from, out.data(), n);
            for (size_t i = 0; i < n; ++i) {
                float want = one(t[from + i]);
                // Comparing bytes is stricter than ==, since it tells -0 from 0. NaN needs its own
                // case because its bit pattern may differ between the two paths; it is enough that
                // both results are NaN.
                EXPECT_TRUE(std::memcmp(&out[i], &want, sizeof want) == 0 ||
                            (std::isnan(out[i]) && std::isnan(want)))
                    << easeName(c.ease) << " at " << t[from + i] << ": " << out[i] << " not "
                    << want;
            }
            EXPECT_EQ(out[n], 7.0f) << "wrote past the end";
        }
    }
    // Source and destination may be the same array, so the batch must not read an input it has
    // already overwritten. The untouched t still supplies the expected values.
    std::vector<float> inPlace = t;
    many(inPlace.data(), inPlace.data(), inPlace.size());
    for (size_t i = 0; i < t.size(); ++i) {
        float want = one(t[i]);
        EXPECT_TRUE(std::memcmp(&inPlace[i], &want, sizeof want) == 0 ||
                    (std::isnan(inPlace[i]) && std::isnan(want)))
            << easeName(c.ease) << " in place at " << t[i];
    }
}

TEST(Easing, EveryCurveHasItsStandardNameBothWays) {
    const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},
        {"ease-in-sine", Ease::InSine},
        {"ease-out-sine", Ease::OutSine},
        {"ease-in-out-sine", Ease::InOutSine},
        {"ease-in-quad", Ease::InQuad},
        {"ease-out-quad", Ease::OutQuad},
        {"ease-in-out-quad", Ease::InOutQuad},
        {"ease-in-cubic", Ease::InCubic},
        {"ease-out-cubic", Ease::OutCubic},
        {"ease-in-out-cubic", Ease::InOutCubic},
        {"ease-in-quart", Ease::InQuart},
        {"ease-out-quart", Ease::OutQuart},
        {"ease-in-out-quart", Ease::InOutQuart},
        {"ease-in-quint", Ease::InQuint},
        {"ease-out-quint", Ease::OutQuint},
        {"ease-in-out-quint", Ease::InOutQuint},
        {"ease-in-expo", Ease::InExpo},
        {"ease-out-expo", Ease::OutExpo},
        {"ease-in-out-expo", Ease::InOutExpo},
        {"ease-in-circ", Ease::InCirc},
        {"ease-out-circ", Ease::OutCirc},
        {"ease-in-out-circ", Ease::InOutCirc},
        {"ease-in-back", Ease::InBack},
        {"ease-out-back", Ease::OutBack},
        {"ease-in-out-back", Ease::InOutBack},
        {"ease-in-elastic", Ease::InElastic},
        {"ease-out-elastic", Ease::OutElastic},
        {"ease-in-out-elastic", Ease::InOutElastic},
        {"ease-in-bounce", Ease::InBounce},
        {"ease-out-bounce", Ease::OutBounce},
        {"ease-in-out-bounce", Ease::InOutBounce},
        {"spring", Ease::Spring},
        {"punch", Ease::Punch},
    };
    // Both directions are checked because each could fail alone: a curve could print the right
    // name and still not be found by it.
    for (auto& [name, curve] : names) {
        EXPECT_EQ(easeFromName(name), curve) << name;
        EXPECT_EQ(easeName(curve), name);
    }
    // Names must match exactly; an unknown spelling gives an empty optional, not a default curve.
    EXPECT_EQ(easeFromName("easeOutBounce"), std::nullopt);
    EXPECT_EQ(easeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace bw
