/*
 * Sets up the services game code works with and carries out its requests. The newest engine is
 * published through a file-wide pointer, and its log becomes the platform log for as long as it
 * lives. A scene request is only checked and noted here, for the frame loop to take up later,
 * while an operation runs at once on the target's components. Named random streams are made on
 * first use from the run's seed.
 */
#include "platform/engine.h"

#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_library.h"

namespace bw {

namespace {
// The engine constructed last, or null once that one is destroyed, even if an earlier engine still
// lives.
Engine* gCurrent = nullptr;
}

Engine* Engine::current() {
    return gCurrent;
}

Engine::Engine(EngineOptions options)
    : log_(&trace_),
      seed_(options.seed),
      random_(options.seed),
      app_(std::make_unique<AppServices>(trace_, log_)),
      ads_(trace_, log_),
      video_(trace_, ads_),
      audio_(std::make_unique<AudioOut>()),
      library_(std::make_unique<SceneLibrary>()),
      step_(options.step) {
    setPlatformLog(&log_);
    gCurrent = this;
}

// The scene goes first, while the services are still alive; members would otherwise be destroyed
// in reverse order of declaration. The log and the current pointer are cleared only if they are
// still this engine's, since a later engine may have put its own there.
Engine::~Engine() {
    scene_.reset();
    if (&platformLog() == &log_) setPlatformLog(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

// The stream's start depends only on the run's seed and the name, so the order in which streams
// are first asked for doesn't matter. Map entries stay in place, so the reference outlives later
// additions, but not a reseed, which clears the map.
Random& Engine::stream(std::string_view name) {
    auto it = streams_.find(name);
    if (it != streams_.end()) return it->second;
    // FNV-1a of the name, mixed into the seed; Random spreads the bits further.
    uint64_t h = 0xcbf29ce484222325ull;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // give other seeds there.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return streams_.emplace(std::string(name), Random(seed_ ^ h)).first->second;
}

void Engine::requestScene(std::string_view name) {
    if (!build_.hasScene(std::string(name))) {
        log_.error("scene '" + std::string(name) + "' is not in the build");
        return;
    }
    // A second request before the next frame replaces the first.
    pending_ = std::string(name);
}

bool Engine::invoke(ObjectRef target, std::string_view op, const Arg& arg) {
    GameObject* o = target.get();
    // Traced before the target is checked, so a send to a gone object is recorded too, with target
    // "(none)".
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
    // `found` means some component has the operation, `any` that one ran. With only a mismatched
    // kind, the kind error is logged and the result is false, without the "no component" line as
    // well.
    bool found = false, any = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i].get();
        if (c->removed()) continue;  // also one removed by an earlier receiver of this call
        const Operation* operation = c->typeInfo().operation(op);
        if (!operation) continue;
        found = true;
        if (operation->kind != arg.kind) {
            log_.error("operation '" + std::string(op) + "' of " + std::string(c->typeName()) +
                       " on '" + o->name() + "' takes " +
                       std::string(argKindName(operation->kind)) + ", not " +
                       std::string(argKindName(arg.kind)));
            continue;
        }
        operation->call(*c, arg);
        any = true;
    }
    if (!found)
        log_.error("no component of '" + o->name() + "' has an operation '" + std::string(op) +
                   "'");
    return any;
}

}  // namespace bw
