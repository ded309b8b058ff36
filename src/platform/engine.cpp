#include "platform/engine.h"

#include <filesystem>

#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace bw {

namespace {
Engine* gCurrent = nullptr;
}

Engine* Engine::current() { return gCurrent; }

Engine::Engine(EngineOptions options)
    : log_(&trace_),
      seed_(options.seed),
      random_(options.seed),
      app_(std::make_unique<AppServices>(trace_, log_)),
      ads_(trace_, log_),
      video_(trace_, ads_),
      audio_(std::make_unique<AudioOut>()),
      step_(options.step) {
    setPlatformLog(&log_);
    gCurrent = this;
}

Engine::~Engine() {
    scene_.reset();
    if (&platformLog() == &log_) setPlatformLog(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

std::string Engine::loadContent(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    std::error_code ec;  // a name too long for the system is no folder either, not a crash
    if (!fs::is_directory(assetsDir, ec)) return assetsDir + ": no such content folder";
    if (auto e = build_.load(assetsDir + "/build.json"); !e.empty()) return e;
    applyBuildSettings();
    if (auto e = sprites_.load(assetsDir + "/sprites"); !e.empty()) return e;
    if (auto e = sounds_.load(assetsDir + "/sounds"); !e.empty()) return e;
    library_.setFolder(assetsDir + "/scenes");
    // Every scene of the build is checked now, so a bad file never surfaces in the middle of play.
    for (const auto& name : build_.scenes) {
        nlohmann::json file;
        if (auto e = library_.read(name, file); !e.empty()) return e;
        Scene probe(*this, name);
        probe.beginLoading();
        if (auto e = buildScene(probe, file, name + ".json"); !e.empty()) return e;
        library_.keep(name, std::move(file));
    }
    return {};
}

void Engine::applyBuildSettings() {
    ads_.setLoadSeconds(build_.adLoadSeconds);
    video_.setSupported(build_.videoSupported);
    video_.setReady(build_.videoReady);
}

Random& Engine::stream(std::string_view name) {
    auto it = streams_.find(name);
    if (it != streams_.end()) return it->second;
    // FNV-1a of the name, mixed into the seed; Random spreads the bits further.
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return streams_.emplace(std::string(name), Random(seed_ ^ h)).first->second;
}

void Engine::reseed(uint64_t seed) {
    seed_ = seed;
    random_.reseed(seed);
    streams_.clear();
}

void Engine::useContentOf(const Engine& loaded) {
    build_ = loaded.build_;
    applyBuildSettings();
    sprites_ = loaded.sprites_;
    sounds_ = loaded.sounds_;
    library_ = loaded.library_;
}

void Engine::requestScene(std::string_view name) {
    if (!build_.hasScene(std::string(name))) {
        log_.error("scene '" + std::string(name) + "' is not in the build");
        return;
    }
    pending_ = std::string(name);
}

void Engine::swapScene(std::unique_ptr<Scene> next) {
    // The old scene goes whole: objects, components, routines and tweens.
    scene_.reset();
    pointer_.reset();
    physics_.reset();
    audio_->stopAll();
    scene_ = std::move(next);
}

std::string Engine::loadSceneFromJson(std::string_view name, const nlohmann::json& file,
                                      std::string_view fileName) {
    auto next = std::make_unique<Scene>(*this, std::string(name));
    next->beginLoading();
    if (auto e = buildScene(*next, file, fileName); !e.empty()) return e;
    swapScene(std::move(next));
    trace_.event("scene", {{"name", name}});
    scene_->finishLoading();
    return {};
}

std::string Engine::loadSceneNow(std::string_view name) {
    if (const nlohmann::json* kept = library_.kept(name))
        return loadSceneFromJson(name, *kept, std::string(name) + ".json");
    nlohmann::json file;
    if (auto e = library_.read(name, file); !e.empty()) return e;
    return loadSceneFromJson(name, file, std::string(name) + ".json");
}

Scene& Engine::newScene(std::string_view name) {
    swapScene(std::make_unique<Scene>(*this, std::string(name)));
    trace_.event("scene", {{"name", name}});
    scene_->beginLoading();
    return *scene_;
}

void Engine::updateClocks() {
    trace_.setClock(frame_, time());
    ads_.tick(time());
    if (scene_) scene_->routines().setNow(frame_, time(), realTime());
}

void Engine::frame() {
    ++frame_;
    updateClocks();
    if (pending_) {
        std::string name = std::move(*pending_);
        pending_.reset();
        if (auto e = loadSceneNow(name); !e.empty()) log_.error(e);
        updateClocks();
    }
    if (!scene_) return;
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

bool Engine::invoke(ObjectRef target, std::string_view op, const Arg& arg) {
    GameObject* o = target.get();
    if (trace_.wants("send")) {
        TraceValue a;
        if (arg.kind == ArgKind::Int)
            a = arg.number;
        else if (arg.kind == ArgKind::Object)
            a = arg.object ? TraceValue(arg.object->name()) : TraceValue("(gone)");
        trace_.event(
            "send",
            {{"target", o ? std::string_view(o->name()) : "(none)"}, {"op", op}, {"arg", a}});
    }
    if (!o) {
        log_.error("cannot send '" + std::string(op) + "': the target object is gone");
        return false;
    }
    // Components added by an operation do not receive this call, and removals wait for the end
    // of the frame, so the list can be walked by index up to its length now.
    const auto& components = o->components();
    const size_t n = components.size();
    bool found = false, any = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i].get();
        if (c->removed()) continue;  // also one removed by an earlier receiver of this call
        const Operation* operation = c->typeInfo().operation(op);
        if (!operation) continue;
        found = true;
        if (operation->kind != arg.kind) {
            log_.error("operation '" + std::string(op) + "' of " + std::string(c->typeName()) + " on '" +
                       o->name() + "' takes " + std::string(argKindName(operation->kind)) + ", not " +
                       std::string(argKindName(arg.kind)));
            continue;
        }
        operation->call(*c, arg);
        any = true;
    }
    if (!found) log_.error("no component of '" + o->name() + "' has an operation '" + std::string(op) + "'");
    return any;
}

}  // namespace bw
