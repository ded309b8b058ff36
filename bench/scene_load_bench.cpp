// Loading a scene file of 500 objects: parsing the text, building the objects and components,
// resolving references and running the awake and enable hooks.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine_host.h"
#include "platform/scene.h"

namespace {

using namespace bw;

// A file shaped like a stage's: a controller first, a camera, then groups of parts with
// sprites, colliders and tap buttons that name the controller.
std::string sceneText(int objects) {
    nlohmann::json list = nlohmann::json::array();
    list.push_back({{"name", "Controller"}, {"components", nlohmann::json::array()}});
    list.push_back(
        {{"name", "CameraRig"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}});
    // The controller and the camera rig already count. For 500 objects, 49 full groups of ten
    // bring the count to 492, and the last group has its own object and seven parts.
    int made = 2;
    for (int g = 0; made < objects; ++g) {
        nlohmann::json group = {{"name", "Group" + std::to_string(g)},
                                {"position", {g * 0.1, 0, 0}}};
        nlohmann::json children = nlohmann::json::array();
        ++made;
        // The second test cuts the last group short so that the total is exact; the group object
        // itself was counted just above.
        for (int i = 0; i < 9 && made < objects; ++i, ++made) {
            nlohmann::json components = {
                {{"type", "SpriteView"}, {"sprite", "box"}, {"sortingOrder", i}},
                {{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}}};
            // Parts 0, 3 and 6 of a group get a button, so a full group has three, with
            // ObjectNumber 1, 4 and 7.
            if (i % 3 == 0)
                components.push_back({{"type", "TapButton"},
                                      {"targetObject", "Controller"},
                                      {"TouchUp", "WheelBtn"},
                                      {"ObjectNumber", i + 1},
                                      {"buttonDownSprite", "box"},
                                      {"buttonDownSound", "pop"}});
            children.push_back({{"name", "Part" + std::to_string(made)},
                                {"position", {i * 0.5, g * 0.2, 0}},
                                {"rotation", i * 10},
                                {"scale", {1, 1}},
                                {"components", components}});
        }
        // The children are copied into the group and the group into the list, so both steps wait
        // until the parts are complete.
        group["children"] = children;
        list.push_back(group);
    }
    // An indent of 1 puts line breaks and spaces into the text, which the parser then has to read
    // too.
    return nlohmann::json{{"objects", list}}.dump(1);
}

void BM_LoadSceneFileOf500Objects(benchmark::State& state) {
    EngineHost e;
    // The parts name the sprite box and the sound pop, so both are registered before the scene is
    // built.
    e.sprites().add({"box", "", {1, 1}, {0.5f, 0.5f}});
    e.sounds().add("pop");
    const std::string text = sceneText(500);
    for (auto _ : state) {
        auto file = nlohmann::json::parse(text);
        std::string error = e.loadSceneFromJson("Sceene-1", file, "Sceene-1.json");
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            // SkipWithError does not leave the loop by itself; the break does.
            break;
        }
    }
    // Counted after the loop, in the scene that the last iteration left behind.
    state.counters["objects"] = static_cast<double>(e.scene()->ordered().size());
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneFileOf500Objects)->Unit(benchmark::kMillisecond);

// The two halves: reading the JSON text, and building the scene from it.
void BM_ParseSceneTextOf500Objects(benchmark::State& state) {
    const std::string text = sceneText(500);
    // The parsed tree is a temporary, so each iteration also pays for destroying it.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseSceneTextOf500Objects)->Unit(benchmark::kMillisecond);

void BM_BuildSceneOf500Objects(benchmark::State& state) {
    EngineHost e;
    e.sprites().add({"box", "", {1, 1}, {0.5f, 0.5f}});
    e.sounds().add("pop");
    // Parsed once ahead of the loop, so the measured time leaves out the JSON reading.
    const auto file = nlohmann::json::parse(sceneText(500));
    for (auto _ : state) {
        std::string error = e.loadSceneFromJson("Sceene-1", file, "Sceene-1.json");
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_BuildSceneOf500Objects)->Unit(benchmark::kMillisecond);

// A scene of the build loaded by name during play: its file was read and checked when the
// content was loaded, so only the build remains.
void BM_LoadCheckedSceneOf500ObjectsByName(benchmark::State& state) {
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
    // array.
    char tmpl[] = "/tmp/bikeworks-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    fs::path dir = tmpl;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "sprites" / "bench");
    fs::create_directories(dir / "sounds");
    // Each stream is a temporary that closes at the end of its statement, so the files are written
    // out before loadContent reads the folder.
    std::ofstream(dir / "build.json") << R"({"scenes": ["Sceene-1"]})";
    std::ofstream(dir / "sprites" / "bench" / "catalogue.json")
        << R"({"sprites": {"box": {"file": "box.svg"}}})";
    std::ofstream(dir / "sprites" / "bench" / "box.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    std::ofstream(dir / "sounds" / "bench.json") << R"({"clips": {"pop": {}}})";
    std::ofstream(dir / "scenes" / "Sceene-1.json") << sceneText(500);
    EngineHost e;
    if (auto error = e.loadContent(dir.string()); !error.empty()) {
        // No return here: the folder has to be removed below on this path too.
        state.SkipWithError(error.c_str());
    } else {
        for (auto _ : state) {
            if (auto err = e.loadSceneNow("Sceene-1"); !err.empty()) {
                state.SkipWithError(err.c_str());
                break;
            }
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadCheckedSceneOf500ObjectsByName)->Unit(benchmark::kMillisecond);

}  // namespace
