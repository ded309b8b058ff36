// Tween stepping, one step of every tween per iteration; every tween loops, so every step does
// the full work.
//  - Steps64k/<curve>/<space>: 65,536 position tweens, each on a part in a group of ten under a
//    turned and scaled board, written in local space or in world space (through the parents).
//  - Ours, Tweeny, Tweeny3 /<curve>: 1,000 position tweens beside Debian's tweeny on the curves
//    both have. Ours eases one value and interpolates the three coordinates; "Tweeny" does the
//    same work (one eased value, the same interpolation, the same write); "Tweeny3" eases the three
//    coordinates as three values of one tween (three curve calls).
//  - EaseMany, EaseOne /<curve>: 65,536 progress values spread over 0..1 in order, eased into an
//    array by the curve's many-form, and by its one-value form called through its pointer in a
//    loop: what easing a run of tweens at once gains before the step uses it.
// Each step goes through one function that is never inlined (stepOurs, stepTweeny, stepTweeny3,
// easeRowMany, easeRowOne), so callgrind can count the instructions of the steps alone
// (bench/tween_instructions.sh);
// BIKEWORKS_BENCH_ITERATIONS=N fixes the iterations of every benchmark for that.
//
//   build/bench/tween_step_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_host.h"
#include "platform/scene.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace bw;

constexpr int kTweens = 1000;
constexpr int kManyTweens = 65536;
constexpr float kSeconds = 60;  // one round; tweeny keeps durations in 16-bit milliseconds
constexpr double kFrame = 1.0 / 60.0;

// Every row reports the fastest repetition beside the median; the fastest is the least disturbed
// by the other work of a shared machine.
void configure(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    if (const char* n = std::getenv("BIKEWORKS_BENCH_ITERATIONS")) b->Iterations(std::atoll(n));
}

void countPerTween(benchmark::State& state, int tweens) {
    state.SetItemsProcessed(state.iterations() * tweens);
    state.counters["ns_per_tween_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * tweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Parts as root objects in a grid, as the 1,000-tween rows have them.
struct Grid {
    EngineHost e;
    std::vector<GameObject*> parts;
    Grid() {
        Scene& s = e.newScene("Bench");
        for (int i = 0; i < kTweens; ++i) {
            parts.push_back(s.create("Part" + std::to_string(i)));
            parts.back()->setLocalPosition(
                {static_cast<float>(i % 40) * 0.1f, static_cast<float>(i / 40) * 0.1f, 0});
        }
        e.finishLoading(s);
    }
};

// Parts in groups of ten under a turned, scaled board, as scenes nest their pieces.
struct Board {
    EngineHost e;
    std::vector<GameObject*> parts;
    Board() {
        Scene& s = e.newScene("Bench");
        GameObject* board = s.create("Board");
        board->setLocalPosition({-3, 1, 0});
        board->setLocalEuler({0, 0, 30});
        board->setLocalScale({0.5f, 0.5f, 1});
        GameObject* group = nullptr;
        for (int i = 0; i < kManyTweens; ++i) {
            if (i % 10 == 0) {
                group = s.create("Group" + std::to_string(i / 10), board);
                group->setLocalPosition(
                    {static_cast<float>(i / 10 % 64), static_cast<float>(i / 640), 0});
                group->setLocalEuler({0, 0, static_cast<float>(i / 10 % 8) * 15});
            }
            parts.push_back(s.create("Part" + std::to_string(i), group));
            parts.back()->setLocalPosition({static_cast<float>(i % 10) * 0.1f, 0, 0});
        }
        e.finishLoading(s);
    }
};

[[gnu::noinline]] void stepOurs(TweenService& tweens) {
    tweens.step(kFrame);
}

// Building 64k objects and their tweens takes longer than the steps measured, so each benchmark
// builds its board once and keeps it over its runs and repetitions (the tweens loop on).
struct ManyTweens {
    const void* owner = nullptr;
    std::unique_ptr<Board> board;
};

// One board at a time. The handle tables are made first, so they outlive the board kept here.
ManyTweens& keptBoard() {
    objectTable();
    componentTable();
    static ManyTweens kept;
    return kept;
}

// Every part moves by the same offset from where it stands, looping, so each step does full work.
void startMoves(TweenService& tweens, const std::vector<GameObject*>& parts, Ease curve,
                Space where) {
    for (GameObject* g : parts) {
        Vec3 p = where == Space::World ? g->position() : g->localPosition();
        tweens.move(*g, {.x = p.x + 2,
                         .y = p.y - 1,
                         .z = 0.5f,
                         .time = kSeconds,
                         .ease = curve,
                         .loop = LoopMode::Loop,
                         .space = where});
    }
}

template <Ease Curve, Space Where>
Board& boardWithTweens() {
    static const char key = 0;
    ManyTweens& kept = keptBoard();
    if (kept.owner == &key) return *kept.board;
    kept.board.reset();
    kept.board = std::make_unique<Board>();
    kept.owner = &key;
    TweenService& tweens = kept.board->e.scene()->tweens();
    startMoves(tweens, kept.board->parts, Curve, Where);
    return *kept.board;
}

template <Ease Curve, Space Where>
void BM_Steps64k(benchmark::State& state) {
    Board& b = boardWithTweens<Curve, Where>();
    TweenService& tweens = b.e.scene()->tweens();
    const Vec3 start = b.parts.front()->localPosition();
    for (auto _ : state) stepOurs(tweens);
    benchmark::DoNotOptimize(b.parts.back()->localPosition());
    if (b.parts.front()->localPosition() == start || tweens.count() != kManyTweens)
        state.SkipWithError("did not run");
    countPerTween(state, kManyTweens);
}

template <Ease Curve>
void BM_Ours(benchmark::State& state) {
    Grid o;
    TweenService& tweens = o.e.scene()->tweens();
    startMoves(tweens, o.parts, Curve, Space::Local);
    const Vec3 start = o.parts.front()->localPosition();
    for (auto _ : state) stepOurs(tweens);
    benchmark::DoNotOptimize(o.parts.back()->localPosition());
    if (o.parts.front()->localPosition() == start || tweens.count() != kTweens)
        state.SkipWithError("did not run");
    countPerTween(state, kTweens);
}

// One eased value from 0 to 1 a tween; the coordinates are interpolated as ours does it.
using One = tweeny::tween<float>;
struct Path {
    Vec3 from, to;
};

[[gnu::noinline]] void stepTweeny(std::vector<One>& tweens, const std::vector<Path>& paths,
                                  const std::vector<GameObject*>& parts) {
    for (size_t i = 0; i < tweens.size(); ++i) {
        One& t = tweens[i];
        if (t.progress() >= 1.0f) t.seek(0.0f, true);
        float e = t.step(16);
        const Path& p = paths[i];
        parts[i]->setLocalPosition(p.from + (p.to - p.from) * e);
    }
}

template <class Curve>
void BM_Tweeny(benchmark::State& state, Curve curve) {
    Grid o;
    std::vector<One> tweens;
    std::vector<Path> paths;
    tweens.reserve(kTweens);
    for (GameObject* g : o.parts) {
        Vec3 p = g->localPosition();
        paths.push_back({p, {p.x + 2, p.y - 1, 0.5f}});
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(static_cast<int>(kSeconds * 1000)).via(curve));
    }
    for (auto _ : state) stepTweeny(tweens, paths, o.parts);
    benchmark::DoNotOptimize(o.parts.back()->localPosition());
    if (tweens.front().progress() <= 0.0f) state.SkipWithError("did not run");
    countPerTween(state, kTweens);
}

// Three eased values a tween: the curve runs once for each coordinate.
using Three = tweeny::tween<float, float, float>;

[[gnu::noinline]] void stepTweeny3(std::vector<Three>& tweens,
                                   const std::vector<GameObject*>& parts) {
    for (size_t i = 0; i < tweens.size(); ++i) {
        Three& t = tweens[i];
        if (t.progress() >= 1.0f) t.seek(0.0f, true);
        auto v = t.step(16);
        parts[i]->setLocalPosition({v[0], v[1], v[2]});
    }
}

template <class Curve>
void BM_Tweeny3(benchmark::State& state, Curve curve) {
    Grid o;
    std::vector<Three> tweens;
    tweens.reserve(kTweens);
    for (GameObject* g : o.parts) {
        Vec3 p = g->localPosition();
        tweens.push_back(tweeny::from(p.x, p.y, p.z)
                             .to(p.x + 2, p.y - 1, 0.5f)
                             .during(static_cast<int>(kSeconds * 1000))
                             .via(curve));
    }
    for (auto _ : state) stepTweeny3(tweens, o.parts);
    benchmark::DoNotOptimize(o.parts.back()->localPosition());
    if (tweens.front().progress() <= 0.0f) state.SkipWithError("did not run");
    countPerTween(state, kTweens);
}

[[gnu::noinline]] void easeRowMany(EaseMany many, const std::vector<float>& t,
                                   std::vector<float>& out) {
    many(t.data(), out.data(), t.size());
}

[[gnu::noinline]] void easeRowOne(EaseFunction one, const std::vector<float>& t,
                                  std::vector<float>& out) {
    for (size_t i = 0; i < t.size(); ++i) out[i] = one(t[i]);
}

std::vector<float> progressValues() {
    std::vector<float> t(kManyTweens);
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<float>(i) / static_cast<float>(kManyTweens - 1);
    return t;
}

template <bool kMany>
void easeValues(benchmark::State& state, Ease curve) {
    const std::vector<float> t = progressValues();
    std::vector<float> out(t.size());
    for (auto _ : state) {
        if (kMany)
            easeRowMany(easeManyFunction(curve), t, out);
        else
            easeRowOne(easeFunction(curve), t, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out.back() != ease(curve, 1.0f)) state.SkipWithError("did not run");
    countPerTween(state, kManyTweens);
}

void BM_EaseMany(benchmark::State& state, Ease curve) {
    easeValues<true>(state, curve);
}

void BM_EaseOne(benchmark::State& state, Ease curve) {
    easeValues<false>(state, curve);
}

#define EASE_ROWS(ours)                              \
    BENCHMARK_CAPTURE(BM_EaseMany, ours, Ease::ours) \
        ->Name("EaseMany/" #ours)                    \
        ->Unit(benchmark::kMicrosecond)              \
        ->Apply(configure);                          \
    BENCHMARK_CAPTURE(BM_EaseOne, ours, Ease::ours)  \
        ->Name("EaseOne/" #ours)                     \
        ->Unit(benchmark::kMicrosecond)              \
        ->Apply(configure)

EASE_ROWS(Linear);
EASE_ROWS(InSine);
EASE_ROWS(OutSine);
EASE_ROWS(InOutSine);
EASE_ROWS(OutExpo);
EASE_ROWS(InOutExpo);
EASE_ROWS(InElastic);
EASE_ROWS(OutElastic);
EASE_ROWS(InOutElastic);

#define CURVE(ours, theirs)                                                         \
    BENCHMARK_TEMPLATE(BM_Steps64k, Ease::ours, Space::Local)                       \
        ->Name("Steps64k/" #ours "/Local")                                          \
        ->Unit(benchmark::kMillisecond)                                             \
        ->Apply(configure);                                                         \
    BENCHMARK_TEMPLATE(BM_Steps64k, Ease::ours, Space::World)                       \
        ->Name("Steps64k/" #ours "/World")                                          \
        ->Unit(benchmark::kMillisecond)                                             \
        ->Apply(configure);                                                         \
    BENCHMARK_TEMPLATE(BM_Ours, Ease::ours)->Name("Ours/" #ours)->Apply(configure); \
    BENCHMARK_CAPTURE(BM_Tweeny, theirs, tweeny::easing::theirs)                    \
        ->Name("Tweeny/" #ours)                                                     \
        ->Apply(configure);                                                         \
    BENCHMARK_CAPTURE(BM_Tweeny3, theirs, tweeny::easing::theirs)                   \
        ->Name("Tweeny3/" #ours)                                                    \
        ->Apply(configure)

CURVE(Linear, linear);
CURVE(InOutQuad, quadraticInOut);
CURVE(OutCubic, cubicOut);
CURVE(InOutQuart, quarticInOut);
CURVE(OutQuint, quinticOut);
CURVE(InOutSine, sinusoidalInOut);
CURVE(OutExpo, exponentialOut);
CURVE(InOutCirc, circularInOut);
CURVE(OutBounce, bounceOut);
CURVE(InOutBounce, bounceInOut);
CURVE(InOutElastic, elasticInOut);
CURVE(InOutBack, backInOut);

}  // namespace
