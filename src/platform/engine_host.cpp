/*
 * Loads content, swaps scenes and steps frames. Loading content builds each listed scene once as a
 * check and keeps its parsed file, build plan and arena size, which later loads of that scene
 * reuse. A new scene is built beside the old one and swapped in only when complete, then its
 * loading is finished. Each frame sets the clocks, takes up a pending scene request and then runs
 * the scene's phases in a fixed order.
 */
#include "platform/engine_host.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "platform/scene_library.h"
#include "platform/scene_loader.h"

namespace bw {

EngineHost::EngineHost(EngineOptions options) : Engine(options) {}

EngineHost::~EngineHost() = default;

// Stops at the first error; whatever was loaded before it stays in place.
std::string EngineHost::loadContent(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    std::error_code ec;  // a name too long for the system is no folder either, not a crash
    if (!fs::is_directory(assetsDir, ec)) return assetsDir + ": no such content folder";
    if (auto e = build_.load(assetsDir + "/build.json"); !e.empty()) return e;
    applyBuildSettings();
    if (auto e = sprites_.load(assetsDir + "/sprites"); !e.empty()) return e;
    if (auto e = sounds_.load(assetsDir + "/sounds"); !e.empty()) return e;
    library_->setFolder(assetsDir + "/scenes");
    // Every scene of the build is checked now, so a bad file never surfaces in the middle of play.
    for (const auto& name : build_.scenes) {
        nlohmann::json file;
        if (auto e = library_->read(name, file); !e.empty()) return e;
        // The probe is built only to check the file and is dropped at the end of the turn.
        // finishLoading is not called on it.
        Scene probe(*this, name);
        probe.beginLoading(true);
        BuildPlan plan;
        if (auto e = buildScene(probe, file, name + ".json", &plan); !e.empty()) return e;
        // The arena size is read after the build, so it covers what the scene took; loadSceneFrom
        // hands it to the Scene constructor.
        library_->keep(name, {std::move(file), std::move(plan), probe.arenaUsed()});
    }
    return {};
}

void EngineHost::applyBuildSettings() {
    ads_.setLoadSeconds(build_.adLoadSeconds);
    video_.setSupported(build_.videoSupported);
    video_.setReady(build_.videoReady);
}

void EngineHost::reseed(uint64_t seed) {
    seed_ = seed;
    random_.reseed(seed);
    // Streams are made again from the new seed at their next use; references from stream() end
    // here.
    streams_.clear();
}

void EngineHost::useContentOf(const EngineHost& loaded) {
    build_ = loaded.build_;
    // The ad services hold these settings themselves, so copying build_ alone would not reach
    // them.
    applyBuildSettings();
    sprites_ = loaded.sprites_;
    sounds_ = loaded.sounds_;
    *library_ = *loaded.library_;
}

void EngineHost::swapScene(std::unique_ptr<Scene> next) {
    // The old scene goes whole: objects, components, routines and tweens.
    scene_.reset();
    pointer_.reset();
    physics_.reset();
    audio_->stopAll();
    scene_ = std::move(next);
}

std::string EngineHost::loadSceneFromJson(std::string_view name, const nlohmann::json& file,
                                          std::string_view fileName) {
    return loadSceneFrom(name, file, fileName, nullptr);
}

std::string EngineHost::loadSceneFrom(std::string_view name, const nlohmann::json& file,
                                      std::string_view fileName, const KeptScene* kept) {
    auto next = std::make_unique<Scene>(*this, std::string(name), kept ? kept->arenaBytes : 0);
    next->beginLoading(true);
    std::string e =
        kept ? buildChecked(*next, file, fileName, kept->plan) : buildScene(*next, file, fileName);
    // A failed build returns before the swap, so the current scene plays on untouched.
    if (!e.empty()) return e;
    swapScene(std::move(next));
    trace_.event("scene", {{"name", name}});
    // Comes after the swap, so hooks run by it find the new scene as the engine's current one, and
    // after the trace event, so what they trace follows the "scene" line.
    scene_->finishLoading();
    return {};
}

// A scene kept at launch is built from memory by its plan; any other name is read through the
// library and built in full.
std::string EngineHost::loadSceneNow(std::string_view name) {
    if (const KeptScene* kept = library_->kept(name))
        return loadSceneFrom(name, kept->file, std::string(name) + ".json", kept);
    nlohmann::json file;
    if (auto e = library_->read(name, file); !e.empty()) return e;
    return loadSceneFromJson(name, file, std::string(name) + ".json");
}

Scene& EngineHost::newScene(std::string_view name) {
    swapScene(std::make_unique<Scene>(*this, std::string(name)));
    trace_.event("scene", {{"name", name}});
    scene_->beginLoading();
    return *scene_;
}

void EngineHost::beginLoading(Scene& scene) {
    scene.beginLoading();
}

void EngineHost::finishLoading(Scene& scene) {
    scene.finishLoading();
}

void EngineHost::updateClocks() {
    trace_.setClock(frame_, time());
    ads_.tick(time());
    if (scene_) scene_->routines().setNow(frame_, time(), realTime());
}

// The count rises first, so the first frame is number 1 and, at a step of 1/60, its time is 1/60
// second, not 0.
void EngineHost::frame() {
    ++frame_;
    updateClocks();
    if (pending_) {
        std::string name = std::move(*pending_);
        // Cleared before the load, so a request made while the new scene finishes loading survives
        // and is taken up next frame.
        pending_.reset();
        if (auto e = loadSceneNow(name); !e.empty()) log_.error(e);
        // The first call reached only the old scene's routines; the new scene's need this frame's
        // time before its starts run.
        updateClocks();
    }
    if (!scene_) return;
    // Holds for the whole frame, since requestScene only notes a name and leaves scene_ alone.
    Scene& s = *scene_;
    s.runStarts(frame_);
    input_.beginFrame();
    physics_.simulate(s, time());
    pointer_.dispatch(*this);
    s.runUpdates();
    s.routines().resumeDue();
    s.tweens().step(step_);
    s.endOfFrame();
    hints_.afterFrame(*this);
}

}  // namespace bw
