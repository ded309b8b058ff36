#pragma once
// Easing curves by their standard names. Each maps progress 0..1 to 0..1 (overshooting where
// the curve does: back, elastic, spring; punch comes back to 0).
#include <cstddef>
#include <optional>
#include <string_view>

namespace bw {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Spring,
    Punch,
};

float ease(Ease curve, float t);
// The curve as a function, for easing many values by one curve without looking it up each time.
using EaseFunction = float (*)(float);
EaseFunction easeFunction(Ease curve);
// Eases n values by one curve at once, out[i] = the curve at t[i], the very floats the curve gives
// one by one: a step of many tweens on one curve eases them together. out may be t itself.
using EaseMany = void (*)(const float* t, float* out, size_t n);
EaseMany easeManyFunction(Ease curve);
// "linear", "ease-in-out-sine", "ease-out-bounce", "spring", "punch", ...
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease curve);

}  // namespace bw
