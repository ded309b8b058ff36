#include "platform/easing.h"

#include <array>
#include <cmath>

#include "platform/math.h"
#include "platform/trig.h"

namespace bw {

namespace {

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

float inOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) * 0.5f : 1.0f - in(2 - 2 * t) * 0.5f;
}

float inSine(float t) { return 1.0f - trig::cos(t * kPi / 2); }
float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inQuart(float t) { return t * t * t * t; }
float inQuint(float t) { return t * t * t * t * t; }
float inExpo(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10 * t - 10); }
float inCirc(float t) { return 1.0f - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
float inBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    return c3 * t * t * t - c1 * t * t;
}
float inElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c4 = 2 * kPi / 3;
    return -std::pow(2.0f, 10 * t - 10) * trig::sin((t * 10 - 10.75f) * c4);
}
float inBounce(float t) { return 1.0f - outBounce(1 - t); }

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
    if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * trig::sin((20 * t - 11.125f) * c5)) / 2;
    return std::pow(2.0f, -20 * t + 10) * trig::sin((20 * t - 11.125f) * c5) / 2 + 1;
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
    return std::pow(2.0f, -10 * t) * trig::sin(t * 2 * kPi / 0.3f);
}

struct Entry {
    Ease curve;
    std::string_view name;
};

constexpr std::array<Entry, 33> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InSine, "ease-in-sine"}, {Ease::OutSine, "ease-out-sine"}, {Ease::InOutSine, "ease-in-out-sine"},
    {Ease::InQuad, "ease-in-quad"}, {Ease::OutQuad, "ease-out-quad"}, {Ease::InOutQuad, "ease-in-out-quad"},
    {Ease::InCubic, "ease-in-cubic"}, {Ease::OutCubic, "ease-out-cubic"}, {Ease::InOutCubic, "ease-in-out-cubic"},
    {Ease::InQuart, "ease-in-quart"}, {Ease::OutQuart, "ease-out-quart"}, {Ease::InOutQuart, "ease-in-out-quart"},
    {Ease::InQuint, "ease-in-quint"}, {Ease::OutQuint, "ease-out-quint"}, {Ease::InOutQuint, "ease-in-out-quint"},
    {Ease::InExpo, "ease-in-expo"}, {Ease::OutExpo, "ease-out-expo"}, {Ease::InOutExpo, "ease-in-out-expo"},
    {Ease::InCirc, "ease-in-circ"}, {Ease::OutCirc, "ease-out-circ"}, {Ease::InOutCirc, "ease-in-out-circ"},
    {Ease::InBack, "ease-in-back"}, {Ease::OutBack, "ease-out-back"}, {Ease::InOutBack, "ease-in-out-back"},
    {Ease::InElastic, "ease-in-elastic"}, {Ease::OutElastic, "ease-out-elastic"},
    {Ease::InOutElastic, "ease-in-out-elastic"},
    {Ease::InBounce, "ease-in-bounce"}, {Ease::OutBounce, "ease-out-bounce"},
    {Ease::InOutBounce, "ease-in-out-bounce"},
    {Ease::Spring, "spring"},
    {Ease::Punch, "punch"},
}};

}  // namespace

float ease(Ease curve, float t) {
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InSine: return inSine(t);
        case Ease::OutSine: return trig::sin(t * kPi / 2);
        case Ease::InOutSine: return -(trig::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return inQuad(t);
        case Ease::OutQuad: return out<inQuad>(t);
        case Ease::InOutQuad: return inOut(inQuad, t);
        case Ease::InCubic: return inCubic(t);
        case Ease::OutCubic: return out<inCubic>(t);
        case Ease::InOutCubic: return inOut(inCubic, t);
        case Ease::InQuart: return inQuart(t);
        case Ease::OutQuart: return out<inQuart>(t);
        case Ease::InOutQuart: return inOut(inQuart, t);
        case Ease::InQuint: return inQuint(t);
        case Ease::OutQuint: return out<inQuint>(t);
        case Ease::InOutQuint: return inOut(inQuint, t);
        case Ease::InExpo: return inExpo(t);
        case Ease::OutExpo: return t >= 1 ? 1.0f : 1.0f - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return inOut(inExpo, t);
        case Ease::InCirc: return inCirc(t);
        case Ease::OutCirc: return out<inCirc>(t);
        case Ease::InOutCirc: return inOut(inCirc, t);
        case Ease::InBack: return inBack(t);
        case Ease::OutBack: return out<inBack>(t);
        case Ease::InOutBack: return inOutBack(t);
        case Ease::InElastic: return inElastic(t);
        case Ease::OutElastic: return out<inElastic>(t);
        case Ease::InOutElastic: return inOutElastic(t);
        case Ease::InBounce: return inBounce(t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return inOut(inBounce, t);
        case Ease::Spring: return spring(t);
        case Ease::Punch: return punch(t);
    }
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (auto& e : kNames)
        if (e.name == name) return e.curve;
    return std::nullopt;
}

std::string_view easeName(Ease curve) {
    for (auto& e : kNames)
        if (e.curve == curve) return e.name;
    return "linear";
}

}  // namespace bw
