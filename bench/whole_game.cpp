// The whole game, headless: the autoplay walkthrough played over and over in one process.
// Prints the game seconds played per wall second, each scene's frame cost (median, 99th
// percentile, worst) and load time, and the memory in use each time the chain is back in the
// menu, so growth over a long session shows.
//
//   build/bench/whole_game [rounds]      (default 100)
//
// Under callgrind (`--collect-atstart=no`) it counts the instructions of each frame that loads a
// scene and of nothing else, one dump a load: bench/load_frames.sh prints them by scene.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BW_LOAD_COUNTS 1
#endif

#include "percentile.h"
#include "platform/engine_host.h"
#include "platform/scene.h"
#include "runner/runner.h"
#include "runner/script.h"

namespace {

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

using bw::bench::percentile;

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
    const std::string assets = BIKEWORKS_SOURCE_DIR "/assets";
    std::ifstream in(assets + "/walkthroughs/chain.txt");
    std::stringstream text;
    text << in.rdbuf();
    auto script = bw::runner::parseScript(text.str(), "chain.txt");
    if (!script.ok()) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return 2;
    }

    bw::EngineHost engine;
    auto launch0 = std::chrono::steady_clock::now();
    if (auto e = engine.loadContent(assets); !e.empty()) {
        std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    double launch =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - launch0).count();
    engine.requestScene("MainMenu");

    // Frame samples come from the first round only, so the figures take no memory of their own
    // in later rounds; the worst frame is kept for every round.
    std::map<std::string, std::vector<double>> frames;  // by scene
    std::map<std::string, std::vector<double>>
        firstLoads;                                    // the frame in which the scene was built
    std::map<std::string, std::vector<double>> loads;  // the same, every round
    std::map<std::string, double> worst;
    int round = 0;
    // A load frame is known before it runs: its scene was asked for in the frame before.
    bool loading = true;
#ifdef BW_LOAD_COUNTS
    const bool counting = RUNNING_ON_VALGRIND;
    if (counting) CALLGRIND_TOGGLE_COLLECT;
#endif
    bw::runner::Runner runner(engine);
    runner.setFrameObserver([&](double seconds) {
        std::string name = engine.scene() ? engine.scene()->name() : "";
        const bool load = loading;
        loading = engine.pendingScene().has_value();
#ifdef BW_LOAD_COUNTS
        if (counting && load) {
            CALLGRIND_TOGGLE_COLLECT;
            const std::string dump = "load " + name;  // the request reads it after the statement
            CALLGRIND_DUMP_STATS_AT(dump.c_str());
        }
        if (counting && loading) CALLGRIND_TOGGLE_COLLECT;
#endif
        worst[name] = std::max(worst[name], seconds);
        if (load) loads[name].push_back(seconds);
        if (round != 1) return;
        (load ? firstLoads : frames)[name].push_back(seconds);
    });

    std::printf("content checked at launch: %.1f ms\n", launch * 1000);
    std::printf("round  game s  wall s  game s per wall s  resident KB in the menu\n");
    double gameTotal = 0, wallTotal = 0;
    std::vector<long> menuKb;
    for (int r = 1; r <= rounds; ++r) {
        round = r;
        double t0 = engine.time();
        auto w0 = std::chrono::steady_clock::now();
        auto result = runner.run(script.commands, "chain.txt");
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        if (result.status != 0) {
            std::fprintf(stderr, "round %d: %s\n", r, result.message.c_str());
            return 1;
        }
        double game = engine.time() - t0;
        gameTotal += game;
        wallTotal += wall;
        menuKb.push_back(residentKb());
        if (r <= 3 || r % 10 == 0 || r == rounds)
            std::printf("%5d  %6.0f  %6.2f  %17.0f  %ld\n", r, game, wall, game / wall,
                        menuKb.back());
    }
    std::printf("\nall rounds: %.0f game s in %.2f wall s: %.0f game s per wall s\n", gameTotal,
                wallTotal, gameTotal / wallTotal);
    std::printf(
        "resident in the menu: after round 1 %ld KB, after round %d %ld KB; peak %ld KB\n\n",
        menuKb.front(), rounds, menuKb.back(), peakKb());
    // Frames: round 1 (the worst over every round); loads: round 1, then over every round.
    std::printf("%-12s %10s %10s %10s %12s %12s %12s\n", "scene", "median us", "p99 us", "worst us",
                "load ms", "all loads ms", "worst load");
    for (auto& [name, v] : frames)
        std::printf("%-12s %10.1f %10.1f %10.1f %12.3f %12.3f %12.3f\n", name.c_str(),
                    percentile(v, 0.5) * 1e6, percentile(v, 0.99) * 1e6, worst[name] * 1e6,
                    percentile(firstLoads[name], 0.5) * 1e3, percentile(loads[name], 0.5) * 1e3,
                    percentile(loads[name], 1.0) * 1e3);
    return 0;
}
