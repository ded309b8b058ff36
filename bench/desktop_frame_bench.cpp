// Frame time of the desktop drawing with SDL's software renderer at 1280 x 720: one game step and
// one drawn frame per iteration, on the busiest scenes. Reports the percentiles against the
// 16.7 ms a frame of 60 Hz allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/desktop.h"
#include "platform/engine_host.h"

namespace {

void frameTime(benchmark::State& state, const std::string& assets, const std::string& scene,
               bool ads) {
    bw::EngineHost engine;
    if (auto e = engine.loadContent(assets); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    if (auto e = engine.loadSceneNow(scene); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    if (ads) {
        auto banner =
            engine.ads().createBanner("bench", bw::BannerSize::Smart, bw::AdPosition::Bottom);
        engine.ads().loadBanner(banner, {});
        engine.ads().showBanner(banner);
    }
    bw::desktop::OffscreenOptions options;
    options.drawAds = ads;
    options.rasterBudgetMs = bw::desktop::kWindowRasterBudgetMs;  // as the window draws
    bw::desktop::OffscreenRenderer renderer(engine, options);
    // Two seconds first: the streams fill up and the sprite textures are made.
    for (int i = 0; i < 120; ++i) {
        engine.frame();
        renderer.draw();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.frame();
        renderer.draw();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["budget_ms"] = 1000.0 / 60.0;
}

const std::string kSource = BIKEWORKS_SOURCE_DIR;

void BM_BusyTestScene(benchmark::State& state) {
    frameTime(state, kSource + "/tests/fixtures/render", "BusyTest", true);
}
BENCHMARK(BM_BusyTestScene)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_RenderTestScene(benchmark::State& state) {
    frameTime(state, kSource + "/tests/fixtures/render", "RenderTest", true);
}
BENCHMARK(BM_RenderTestScene)->Unit(benchmark::kMillisecond)->Iterations(600);

// Every scene of the game's own build. The list is read as plain JSON: the components register
// themselves from static initialisers too, so no engine may load content this early.
const bool kGameScenes = [] {
    std::ifstream in(kSource + "/assets/build.json");
    nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    if (build.is_discarded() || !build.contains("scenes") || !build["scenes"].is_array())
        return false;
    for (const auto& scene : build["scenes"]) {
        if (!scene.is_string()) continue;
        std::string name = scene.get<std::string>();
        benchmark::RegisterBenchmark(
            ("BM_GameScene/" + name).c_str(),
            [name](benchmark::State& s) { frameTime(s, kSource + "/assets", name, true); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(600);
    }
    return true;
}();

}  // namespace
