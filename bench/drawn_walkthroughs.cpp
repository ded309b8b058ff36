// Walkthroughs played with every frame drawn by the software renderer at 1280 x 720, as the
// window draws them without an accelerated renderer: per scene, the drawing time per frame
// (median, 99th percentile, worst) and what the sprite textures spent rasterising and turning.
//
//   build/bench/drawn_walkthroughs [--exact] [SCENE...]
//
// The default scenes are Sceene-1, Sceene-2 and "Final Scene"; "chain" plays the whole game from
// the menu, as --autoplay does.
// --exact draws with no rasterising budget, as screenshots do; otherwise the window's budget holds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/sprite_textures.h"
#include "percentile.h"
#include "platform/engine_host.h"
#include "runner/runner.h"
#include "runner/script.h"

using bw::bench::percentile;

int main(int argc, char** argv) {
    bool exact = false;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--exact")
            exact = true;
        else
            scenes.push_back(a);
    }
    if (scenes.empty()) scenes = {"Sceene-1", "Sceene-2", "Final Scene"};
    const std::string assets = BIKEWORKS_SOURCE_DIR "/assets";
    std::printf("%-12s %6s %9s %9s %9s %12s %12s %14s %8s\n", "scene", "frames", "draw p50",
                "draw p99", "draw max", "rasterised", "turned", "worst frame's", "MB kept");
    std::printf("%-12s %6s %9s %9s %9s %12s %12s %14s %8s\n", "", "", "ms", "ms", "ms", "n / ms",
                "n / ms", "raster+turn ms", "");
    for (const std::string& scene : scenes) {
        std::ifstream in(assets + "/walkthroughs/" + scene + ".txt");
        std::stringstream text;
        text << in.rdbuf();
        auto script = bw::runner::parseScript(text.str(), scene + ".txt");
        if (!script.ok()) {
            std::fprintf(stderr, "%s\n", script.error.c_str());
            return 2;
        }
        bw::EngineHost engine;
        if (auto e = engine.loadContent(assets); !e.empty()) {
            std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
        engine.requestScene(scene == "chain" ? "MainMenu" : scene);
        bw::desktop::OffscreenOptions options;
        options.rasterBudgetMs = exact ? -1 : bw::desktop::kWindowRasterBudgetMs;
        bw::desktop::OffscreenRenderer renderer(engine, options);
        const bw::desktop::SpriteTextures& textures = *renderer.textures();
        std::vector<double> drawMs;
        double worstSpent = 0;
        bw::runner::Runner runner(engine);
        runner.setFrameObserver([&](double) {
            auto before = textures.counters();
            auto t0 = std::chrono::steady_clock::now();
            renderer.draw();
            drawMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            const auto& after = textures.counters();
            worstSpent = std::max(
                worstSpent, after.rasteriseMs - before.rasteriseMs + after.turnMs - before.turnMs);
        });
        auto result = runner.run(script.commands, scene + ".txt");
        if (result.status != 0) {
            std::fprintf(stderr, "%s: %s\n", scene.c_str(), result.message.c_str());
            return 1;
        }
        const auto& c = textures.counters();
        std::printf("%-12s %6zu %9.2f %9.2f %9.2f %5d / %5.0f %5d / %5.0f %14.2f %8.1f\n",
                    scene.c_str(), drawMs.size(), percentile(drawMs, 0.5), percentile(drawMs, 0.99),
                    percentile(drawMs, 1.0), c.rasterised, c.rasteriseMs, c.turned, c.turnMs,
                    worstSpent, static_cast<double>(textures.bytes()) / (1 << 20));
    }
    return 0;
}
