// The tool collecting stage over a long visit: two endless streams of falling items, the box
// held out of their way so every item misses. Frame cost, the number of scene objects and the
// heap in use must stay flat from the first minute to the tenth.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "stages/tool_collecting/tool_collecting.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;

struct Visit {
    bw::Engine engine;
    bw::Scene* scene = nullptr;

    Visit() {
        if (auto e = engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets"); !e.empty()) fail(e);
        if (auto e = engine.loadSceneNow("Sceene-7"); !e.empty()) fail(e);
        scene = engine.scene();
        engine.frame();
        // Left of the place the items fall at: nothing is caught, so the streams never end.
        if (bw::GameObject* box = scene->findAny("tool-box")) box->setPosition({-5.2f, -2.0f, 0});
    }
    static void fail(const std::string& e) {
        std::fprintf(stderr, "tool_collecting_bench: %s\n", e.c_str());
        std::exit(1);
    }
    size_t objects() const { return scene->ordered().size(); }
    int made() const {
        auto* c = scene->findAny("ToolStageRoot")->get<bw::S5CooletingTools>();
        return c->Jpphi + c->Jpphi2;
    }
};

size_t heapInUse() {
    return mallinfo2().uordblks;
}

// This thread's CPU time: other work on a shared machine does not count.
double cpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// One steady frame of the streams, after a minute of play.
void BM_ToolStageStreamsFrame(benchmark::State& state) {
    Visit v;
    for (int i = 0; i < kFramesPerMinute; ++i) v.engine.frame();
    size_t most = 0;
    for (auto _ : state) {
        v.engine.frame();
        most = std::max(most, v.objects());
    }
    state.counters["objects_max"] = static_cast<double>(most);
    state.counters["items_made"] = v.made();
}
BENCHMARK(BM_ToolStageStreamsFrame)->Unit(benchmark::kMicrosecond);

// Ten minutes of game time; the first minute against the tenth. With the argument 1 the
// controller's per-frame step is switched off (its streams run on, as routines do), so missed
// items are never removed: what the visit would cost without that step.
void BM_ToolStageTenMinuteVisit(benchmark::State& state) {
    for (auto _ : state) {
        Visit v;
        if (state.range(0) == 1)
            v.scene->findAny("ToolStageRoot")->get<bw::S5CooletingTools>()->setEnabled(false);
        double firstMinuteUs = 0, lastMinuteUs = 0;
        size_t firstMinuteObjects = 0, lastMinuteObjects = 0;
        size_t heapAfterFirst = 0;
        for (int minute = 0; minute < 10; ++minute) {
            size_t most = 0;
            double begin = cpuMicros();
            for (int i = 0; i < kFramesPerMinute; ++i) {
                v.engine.frame();
                most = std::max(most, v.objects());
            }
            double us = (cpuMicros() - begin) / kFramesPerMinute;
            if (minute == 0) {
                firstMinuteUs = us;
                firstMinuteObjects = most;
                heapAfterFirst = heapInUse();
            }
            if (minute == 9) {
                lastMinuteUs = us;
                lastMinuteObjects = most;
            }
        }
        state.counters["frame_us_minute1"] = firstMinuteUs;
        state.counters["frame_us_minute10"] = lastMinuteUs;
        state.counters["objects_max_minute1"] = static_cast<double>(firstMinuteObjects);
        state.counters["objects_max_minute10"] = static_cast<double>(lastMinuteObjects);
        state.counters["heap_growth_kb_minutes2to10"] =
            (static_cast<double>(heapInUse()) - static_cast<double>(heapAfterFirst)) / 1024.0;
        state.counters["items_made"] = v.made();
        state.counters["routines_minute10"] = static_cast<double>(v.scene->routines().count());
    }
}
BENCHMARK(BM_ToolStageTenMinuteVisit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
