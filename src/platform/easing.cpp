#include "platform/easing.h"

#include <array>
#include <cmath>

#include "platform/exp2_lanes.h"
#include "platform/math.h"
#include "platform/trig.h"
#include "platform/trig_lanes.h"

namespace bw {

namespace {

namespace lanes = trig::lanes;

float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// 2 to the power x. exp2 gives the very float pow(2, x) gives, for every float x, in a third of
// the instructions.
float twoTo(float x) {
    return std::exp2(x);
}

// The elastic curves' angle (rate * t - offset) * turn as the same line in t in quarter turns,
// t * perT - atZero: the quarter turn read from t beside the angle, one way or four at a time.
struct SwingLine {
    float perT, atZero;
};
inline SwingLine swingLine(float rate, float offset, float turn) {
    constexpr double kQuarters = 2 / 3.14159265358979323846;
    return {static_cast<float>(static_cast<double>(rate) * turn * kQuarters),
            static_cast<float>(static_cast<double>(offset) * turn * kQuarters)};
}

// The elastic curves' sine, sin((rate * t - offset) * turn) for t within 0..1.
inline float swing(float t, float rate, float offset, float turn) {
    SwingLine line = swingLine(rate, offset, turn);
    return trig::sinNear((rate * t - offset) * turn, t * line.perT - line.atZero);
}

float inOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) * 0.5f : 1.0f - in(2 - 2 * t) * 0.5f;
}

float inSine(float t) {
    return 1.0f - trig::cosOfQuarterTurns(t);
}
float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inQuart(float t) {
    return t * t * t * t;
}
float inQuint(float t) {
    return t * t * t * t * t;
}
float inExpo(float t) {
    return t <= 0 ? 0.0f : twoTo(10 * t - 10);
}
float inCirc(float t) {
    return 1.0f - std::sqrt(std::fmax(0.0f, 1 - t * t));
}
float inBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    return c3 * t * t * t - c1 * t * t;
}
float inElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c4 = 2 * kPi / 3;
    return -twoTo(10 * t - 10) * swing(t, 10, 10.75f, c4);
}
float inBounce(float t) {
    return 1.0f - outBounce(1 - t);
}

// In-out back overshoots by the larger constant (1.525 times the in and out one).
float inOutBack(float t) {
    constexpr float c2 = 1.70158f * 1.525f;
    if (t < 0.5f) return (2 * t) * (2 * t) * ((c2 + 1) * 2 * t - c2) / 2;
    float u = 2 * t - 2;
    return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
}

// In-out elastic swings with a period of 0.45 of the whole, not the in curve's 0.3.
float inOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c5 = 2 * kPi / 4.5f;
    if (t < 0.5f) return -(twoTo(20 * t - 10) * swing(t, 20, 11.125f, c5)) / 2;
    return twoTo(-20 * t + 10) * swing(t, 20, 11.125f, c5) / 2 + 1;
}

template <float (*In)(float)>
float out(float t) {
    return 1.0f - In(1 - t);
}

// The usual tweening "spring": overshoots, swings back and settles on the target.
float spring(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return (trig::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
           (1.0f + 1.2f * (1.0f - t));
}

// A kick away from the start that dies out and comes back to it.
float punch(float t) {
    if (t <= 0 || t >= 1) return 0;
    return twoTo(-10 * t) * trig::sin(t * 2 * kPi / 0.3f);
}

float linear(float t) {
    return t;
}
float outSine(float t) {
    return trig::sinOfQuarterTurns(t);
}
float inOutSine(float t) {
    return -(trig::cosOfHalfTurns(t) - 1) / 2;
}
float outExpo(float t) {
    return t >= 1 ? 1.0f : 1.0f - twoTo(-10 * t);
}
float inOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return inOut(inExpo, t);
}

template <float (*In)(float)>
float inOutOf(float t) {
    return inOut(In, t);
}

// A curve over many values: its calls do not wait on each other.
template <float (*At)(float)>
void many(const float* t, float* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = At(t[i]);
}

// The same over lanes: Lanes gives the curve in every lane of a vector and marks the lanes it
// cannot answer, which the one-value curve then gives one by one (rare: the halfway test, inputs
// far out of 0..1, NaN). A tail shorter than a vector goes one by one.
template <float (*At)(float), lanes::Floats (*Lanes)(lanes::Floats, lanes::Ints&)>
void manyInLanes(const float* t, float* out, size_t n) {
    size_t i = 0;
    for (; i + lanes::kWidth <= n; i += lanes::kWidth) {
        lanes::Floats x = lanes::load(t + i);
        lanes::Ints redo{};
        lanes::store(out + i, Lanes(x, redo));
        // From x, not t: out may be t itself.
        if (lanes::any(redo)) [[unlikely]]
            for (size_t k = 0; k < lanes::kWidth; ++k)
                if (redo[k]) out[i + k] = At(x[k]);
    }
    for (; i < n; ++i) out[i] = At(t[i]);
}

using lanes::Floats;
using lanes::Ints;

Floats inSineLanes(Floats t, Ints& redo) {
    redo |= ~lanes::fewTurns(t);
    return 1.0f - lanes::sineNear(t * kPi / 2, t, 1, redo);
}

Floats outSineLanes(Floats t, Ints& redo) {
    redo |= ~lanes::fewTurns(t);
    return lanes::sineNear(t * kPi / 2, t, 0, redo);
}

Floats inOutSineLanes(Floats t, Ints& redo) {
    redo |= ~lanes::fewTurns(t);
    Floats c = lanes::sineNear<2>(kPi * t, t, 1, redo);
    return -(c - 1) / 2;
}

// twoTo in every lane: exp2Lanes gives std::exp2's float in each, so the very float of twoTo.
Floats twoToLanes(Floats x) {
    return exp2Lanes(x);
}

// The expo curves: each branch a select. A lane on a branch without 2^x works it out all the
// same and drops it; exp2Lanes redoes its own hard lanes, so none is left to the caller.
Floats inExpoLanes(Floats t, Ints&) {
    return lanes::select(t <= 0, Floats{}, twoToLanes(10.0f * t - 10.0f));
}

Floats outExpoLanes(Floats t, Ints&) {
    return lanes::select(t >= 1, lanes::splat(1), 1.0f - twoToLanes(-10.0f * t));
}

Floats inOutExpoLanes(Floats t, Ints&) {
    // As inOut(inExpo, t): below one half the in curve at 2t, above it mirrored; between 0 and 1
    // both take the in curve above 0, so its own branch drops out.
    Ints low = t < 0.5f;
    Floats e = twoToLanes(10.0f * lanes::select(low, 2.0f * t, 2.0f - 2.0f * t) - 10.0f);
    Floats y = lanes::select(low, e * 0.5f, 1.0f - e * 0.5f);
    return lanes::select(t <= 0, Floats{}, lanes::select(t >= 1, lanes::splat(1), y));
}

Floats swingLanes(Floats t, float rate, float offset, float turn, Ints& redo) {
    SwingLine line = swingLine(rate, offset, turn);
    return lanes::sineNear((rate * t - offset) * turn, t * line.perT - line.atZero, 0, redo);
}

// The elastic curves' ends, 0 up to t = 0 and 1 from t = 1, as selects; NaN goes one by one.
Floats elasticEnds(Floats t, Floats v, Ints& redo) {
    redo |= t != t;
    return lanes::select(t <= 0, Floats{}, lanes::select(t >= 1, lanes::splat(1), v));
}

Floats inElasticLanes(Floats t, Ints& redo) {
    constexpr float c4 = 2 * kPi / 3;
    Floats v = -twoToLanes(10 * t - 10) * swingLanes(t, 10, 10.75f, c4, redo);
    return elasticEnds(t, v, redo);
}

Floats outElasticLanes(Floats t, Ints& redo) {
    return 1.0f - inElasticLanes(1 - t, redo);
}

Floats inOutElasticLanes(Floats t, Ints& redo) {
    constexpr float c5 = 2 * kPi / 4.5f;
    Ints lower = t < 0.5f;
    Floats p = twoToLanes(lanes::select(lower, 20 * t - 10, -20 * t + 10)) *
               swingLanes(t, 20, 11.125f, c5, redo);
    return elasticEnds(t, lanes::select(lower, -p / 2, p / 2 + 1), redo);
}

struct Entry {
    Ease curve;
    std::string_view name;
    float (*at)(float);
    EaseMany atMany;
};

// In the order of the curves, so a curve's entry is found by its number.
constexpr std::array<Entry, 33> kCurves{{
    {Ease::Linear, "linear", linear, many<linear>},
    {Ease::InSine, "ease-in-sine", inSine, manyInLanes<inSine, inSineLanes>},
    {Ease::OutSine, "ease-out-sine", outSine, manyInLanes<outSine, outSineLanes>},
    {Ease::InOutSine, "ease-in-out-sine", inOutSine, manyInLanes<inOutSine, inOutSineLanes>},
    {Ease::InQuad, "ease-in-quad", inQuad, many<inQuad>},
    {Ease::OutQuad, "ease-out-quad", out<inQuad>, many<out<inQuad>>},
    {Ease::InOutQuad, "ease-in-out-quad", inOutOf<inQuad>, many<inOutOf<inQuad>>},
    {Ease::InCubic, "ease-in-cubic", inCubic, many<inCubic>},
    {Ease::OutCubic, "ease-out-cubic", out<inCubic>, many<out<inCubic>>},
    {Ease::InOutCubic, "ease-in-out-cubic", inOutOf<inCubic>, many<inOutOf<inCubic>>},
    {Ease::InQuart, "ease-in-quart", inQuart, many<inQuart>},
    {Ease::OutQuart, "ease-out-quart", out<inQuart>, many<out<inQuart>>},
    {Ease::InOutQuart, "ease-in-out-quart", inOutOf<inQuart>, many<inOutOf<inQuart>>},
    {Ease::InQuint, "ease-in-quint", inQuint, many<inQuint>},
    {Ease::OutQuint, "ease-out-quint", out<inQuint>, many<out<inQuint>>},
    {Ease::InOutQuint, "ease-in-out-quint", inOutOf<inQuint>, many<inOutOf<inQuint>>},
    {Ease::InExpo, "ease-in-expo", inExpo, manyInLanes<inExpo, inExpoLanes>},
    {Ease::OutExpo, "ease-out-expo", outExpo, manyInLanes<outExpo, outExpoLanes>},
    {Ease::InOutExpo, "ease-in-out-expo", inOutExpo, manyInLanes<inOutExpo, inOutExpoLanes>},
    {Ease::InCirc, "ease-in-circ", inCirc, many<inCirc>},
    {Ease::OutCirc, "ease-out-circ", out<inCirc>, many<out<inCirc>>},
    {Ease::InOutCirc, "ease-in-out-circ", inOutOf<inCirc>, many<inOutOf<inCirc>>},
    {Ease::InBack, "ease-in-back", inBack, many<inBack>},
    {Ease::OutBack, "ease-out-back", out<inBack>, many<out<inBack>>},
    {Ease::InOutBack, "ease-in-out-back", inOutBack, many<inOutBack>},
    {Ease::InElastic, "ease-in-elastic", inElastic, manyInLanes<inElastic, inElasticLanes>},
    {Ease::OutElastic, "ease-out-elastic", out<inElastic>,
     manyInLanes<out<inElastic>, outElasticLanes>},
    {Ease::InOutElastic, "ease-in-out-elastic", inOutElastic,
     manyInLanes<inOutElastic, inOutElasticLanes>},
    {Ease::InBounce, "ease-in-bounce", inBounce, many<inBounce>},
    {Ease::OutBounce, "ease-out-bounce", outBounce, many<outBounce>},
    {Ease::InOutBounce, "ease-in-out-bounce", inOutOf<inBounce>, many<inOutOf<inBounce>>},
    {Ease::Spring, "spring", spring, many<spring>},
    {Ease::Punch, "punch", punch, many<punch>},
}};

constexpr bool inCurveOrder() {
    for (size_t i = 0; i < kCurves.size(); ++i)
        if (static_cast<size_t>(kCurves[i].curve) != i) return false;
    return true;
}
static_assert(inCurveOrder());

}  // namespace

EaseFunction easeFunction(Ease curve) {
    auto i = static_cast<size_t>(curve);
    return i < kCurves.size() ? kCurves[i].at : linear;
}

EaseMany easeManyFunction(Ease curve) {
    auto i = static_cast<size_t>(curve);
    return i < kCurves.size() ? kCurves[i].atMany : many<linear>;
}

float ease(Ease curve, float t) {
    return easeFunction(curve)(t);
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (auto& e : kCurves)
        if (e.name == name) return e.curve;
    return std::nullopt;
}

std::string_view easeName(Ease curve) {
    for (auto& e : kCurves)
        if (e.curve == curve) return e.name;
    return "linear";
}

}  // namespace bw
