#pragma once
// 2 to the power x, inline, the very float std::exp2 gives for every float on the desktop and the
// web build alike: it works in double to within 2^-40 of the value and rounds to float only where
// that cannot go the other way; the rest, and the edges, are the library's own (tools/trig_check
// tries all 2^32). As one value it is no quicker than the library's call; its table, terms and
// tests are what exp2_lanes.h works four values at once by.
#include <cmath>
#include <cstdint>

#include "platform/trig.h"

namespace bw::power {

namespace detail {

using trig::detail::bitsAs;

// 2^(j/kSteps) for j = 0..kSteps-1, the nearest doubles, and 2^r - 1 = r (c1 + c2 r + c3 r²)
// for r within ±1/(2 kSteps), fitted to within 2^-40.7: tools/power_of_two_terms.py prints both.
inline constexpr int kSteps = 128;
// clang-format off
inline constexpr double kTwoToSteps[kSteps] = {
    1.0, 1.0054299011128027, 1.0108892860517005, 1.016378314910953,
    1.0218971486541166, 1.0274459491187637, 1.0330248790212284, 1.0386341019613787,
    1.0442737824274138, 1.0499440858006872, 1.0556451783605572, 1.061377227289262,
    1.0671404006768237, 1.0729348675259756, 1.0787607977571199, 1.0846183622133092,
    1.0905077326652577, 1.0964290818163769, 1.102382583307841, 1.1083684117236787,
    1.1143867425958924, 1.1204377524096067, 1.1265216186082418, 1.1326385195987192,
    1.1387886347566916, 1.1449721444318042, 1.1511892299529827, 1.1574400736337511,
    1.1637248587775775, 1.1700437696832502, 1.1763969916502812, 1.182784710984341,
    1.189207115002721, 1.1956643920398273, 1.202156731452703, 1.2086843236265816,
    1.215247359980469, 1.2218460329727576, 1.22848053610687, 1.2351510639369334,
    1.241857812073484, 1.2486009771892048, 1.255380757024691, 1.2621973503942507,
    1.2690509571917332, 1.275941778396392, 1.2828700160787783, 1.2898358734066657,
    1.2968395546510096, 1.3038812651919358, 1.3109612115247644, 1.318079601266064,
    1.3252366431597413, 1.3324325470831615, 1.339667524053303, 1.3469417862329458,
    1.3542555469368927, 1.3616090206382248, 1.3690024229745905, 1.3764359707545302,
    1.383909881963832, 1.3914243757719262, 1.3989796725383112, 1.4065759938190154,
    1.4142135623730951, 1.4218926021691656, 1.42961333839197, 1.4373759974489824,
    1.4451808069770467, 1.4530279958490526, 1.460917794180647, 1.4688504333369818,
    1.4768261459394993, 1.4848451658727524, 1.4929077282912648, 1.5010140696264256,
    1.5091644275934228, 1.5173590411982147, 1.5255981507445384, 1.533881997840956,
    1.5422108254079407, 1.550584877685, 1.559004400237837, 1.567469639965553,
    1.5759808451078865, 1.5845382652524937, 1.593142151342267, 1.6017927556826934,
    1.6104903319492543, 1.6192351351948637, 1.6280274218573478, 1.6368674497669644,
    1.645755478153965, 1.6546917676561943, 1.6636765803267364, 1.6727101796415966,
    1.681792830507429, 1.6909247992693053, 1.7001063537185235, 1.709337763100463,
    1.718619298122478, 1.7279512309618377, 1.7373338352737062, 1.746767386199169,
    1.7562521603732995, 1.7657884359332727, 1.7753764925265212, 1.785016611318935,
    1.7947090750031072, 1.804454167806624, 1.8142521755003989, 1.8241033854070534,
    1.8340080864093424, 1.843966568958626, 1.8539791250833855, 1.864046048397789,
    1.8741676341103, 1.8843441790323345, 1.8945759815869656, 1.9048633418176741,
    1.9152065613971474, 1.925605943636125, 1.9360617934922943, 1.9465744175792332,
    1.9571441241754002, 1.9677712232331759, 1.978456026387951, 1.9891988469672663,
};
// clang-format on
inline constexpr double kTerms[3] = {0.6931471805599453, 0.2402266170298733, 0.05550412392386992};
// Adding it rounds a double under 2^44 to a whole number of steps, which the low bits then hold.
inline constexpr double kRoundToStep = 0x1.8p52 / kSteps;
// |x| from here up (as bits), the library's: below 2^-126 results are rounded to fewer bits, at
// 2^128 the float overflows; infinities and NaN are above it too.
inline constexpr uint32_t kFirstOutside = 0x42fc0000;  // 126
// Of the 29 low bits of v rounded off to float, those within 2^21 of the halfway point 2^28.
inline constexpr uint32_t kRoundedOff = 0x1fffffff;
inline constexpr uint32_t kNearHalfwayFrom = 0x0fe00000, kNearHalfwayWidth = 0x400000;

// 2^x within 2^-40, for x within ±126.
inline double twoToNear(float x) {
    // x = k / kSteps + r exactly, |r| <= 1/(2 kSteps); 2^x = 2^(k div kSteps) 2^(j / kSteps) 2^r.
    double xd = x, whole = xd + kRoundToStep, r = xd - (whole - kRoundToStep);
    auto k = bitsAs<uint64_t>(whole), j = k % kSteps;
    // k div kSteps joins the exponent of 2^(j / kSteps); the bits above it fall off the top.
    double scale = bitsAs<double>(bitsAs<uint64_t>(kTwoToSteps[j]) + ((k - j) << 45));
    return scale * (1 + r * (kTerms[0] + r * (kTerms[1] + r * kTerms[2])));
}

}  // namespace detail

inline float twoTo(float x) {
    if ((detail::bitsAs<uint32_t>(x) & 0x7fffffff) >= detail::kFirstOutside) [[unlikely]]
        return std::exp2(x);
    double v = detail::twoToNear(x);
    // v is within 2^-40 of 2^x, 2^13 units in its last place; both libraries round a double of
    // their own that is within 2^-32 of it, 2^20 units (there they round the wrong way, once in
    // 13000). Unless 2^21 units might carry v across a halfway point between two floats (the low
    // 29 bits are rounded off), both round to the float v rounds to: 499 times in 500.
    uint64_t low = detail::bitsAs<uint64_t>(v) & detail::kRoundedOff;
    if (low - detail::kNearHalfwayFrom < detail::kNearHalfwayWidth) [[unlikely]]
        return std::exp2(x);
    return static_cast<float>(v);
}

}  // namespace bw::power
