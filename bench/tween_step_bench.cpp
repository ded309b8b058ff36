// Tween stepping, ours beside Debian's tweeny, on the curves both have and the same counts:
// 1,000 tweens of a position (x, y, z), one frame per iteration, each writing the object's
// local position. Both loop, so every iteration steps every tween.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <string>
#include <vector>

#include "platform/engine_host.h"
#include "platform/scene.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace bw;

constexpr int kTweens = 1000;
constexpr float kSeconds = 60;  // one round; tweeny keeps durations in 16-bit milliseconds

struct Objects {
    EngineHost e;
    std::vector<GameObject*> list;
    Objects() {
        Scene& s = e.newScene("Bench");
        for (int i = 0; i < kTweens; ++i) {
            list.push_back(s.create("Part" + std::to_string(i)));
            list.back()->setLocalPosition(
                {static_cast<float>(i % 40) * 0.1f, static_cast<float>(i / 40) * 0.1f, 0});
        }
        e.finishLoading(s);
    }
};

template <Ease Curve>
void BM_Ours(benchmark::State& state) {
    Objects o;
    TweenService& tweens = o.e.scene()->tweens();
    for (GameObject* g : o.list) {
        Vec3 p = g->localPosition();
        tweens.move(*g, {.x = p.x + 2,
                         .y = p.y - 1,
                         .z = 0.5f,
                         .time = kSeconds,
                         .ease = Curve,
                         .loop = LoopMode::Loop,
                         .space = Space::Local});
    }
    const Vec3 start = o.list.front()->localPosition();
    for (auto _ : state) tweens.step(1.0 / 60.0);
    benchmark::DoNotOptimize(o.list.back()->localPosition());
    if (o.list.front()->localPosition() == start || tweens.count() != kTweens)
        state.SkipWithError("did not run");
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["ns_per_tween_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Curve>
void BM_Tweeny(benchmark::State& state, Curve curve) {
    Objects o;
    using Tween = tweeny::tween<float, float, float>;
    std::vector<Tween> tweens;
    tweens.reserve(kTweens);
    for (GameObject* g : o.list) {
        Vec3 p = g->localPosition();
        tweens.push_back(tweeny::from(p.x, p.y, p.z)
                             .to(p.x + 2, p.y - 1, 0.5f)
                             .during(static_cast<int>(kSeconds * 1000))
                             .via(curve));
    }
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            Tween& t = tweens[static_cast<size_t>(i)];
            if (t.progress() >= 1.0f) t.seek(0.0f, true);
            auto v = t.step(16);
            o.list[static_cast<size_t>(i)]->setLocalPosition({v[0], v[1], v[2]});
        }
    }
    benchmark::DoNotOptimize(o.list.back()->localPosition());
    if (tweens.front().progress() <= 0.0f) state.SkipWithError("did not run");
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["ns_per_tween_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#define BOTH(ours, theirs)                                        \
    BENCHMARK_TEMPLATE(BM_Ours, Ease::ours)->Name("Ours/" #ours); \
    BENCHMARK_CAPTURE(BM_Tweeny, theirs, tweeny::easing::theirs)->Name("Tweeny/" #ours)

BOTH(Linear, linear);
BOTH(InOutQuad, quadraticInOut);
BOTH(OutCubic, cubicOut);
BOTH(InOutQuart, quarticInOut);
BOTH(OutQuint, quinticOut);
BOTH(InOutSine, sinusoidalInOut);
BOTH(OutExpo, exponentialOut);
BOTH(InOutCirc, circularInOut);
BOTH(OutBounce, bounceOut);
BOTH(InOutBounce, bounceInOut);
BOTH(InOutElastic, elasticInOut);
BOTH(InOutBack, backInOut);

}  // namespace
