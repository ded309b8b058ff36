#pragma once
// A scene of the shipped game, loaded from assets/ and played through the input queue at 60
// frames a second, the way a front end feeds it, with every trace event kept for reading back.
// For tests of a stage's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/game_object.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"

namespace bw::test {

// "part" 3 -> "part3".
inline std::string numbered(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}

// The distance between two angles in degrees, the short way round.
inline float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

class RealScene {
  public:
    EngineHost engine;
    std::vector<nlohmann::json> events;  // every trace event, in order
    std::string contentError;            // what went wrong loading assets/, if anything
    // Frames a tap waits after its release, for a button to scale back and call its operation.
    int tapFrames = 0;

    // The game's content, no scene yet.
    RealScene() {
        engine.trace().addListener([this](const nlohmann::json& e) { events.push_back(e); });
        contentError = engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets");
        EXPECT_EQ(contentError, "");
    }
    // The scene requested as the game requests it, loaded and started in the first frame.
    explicit RealScene(const std::string& sceneName) : RealScene() {
        engine.requestScene(sceneName);
        engine.frame();
    }

    // Loads a scene (again) at once, then a frame for its start hooks.
    void loadNow(const std::string& sceneName) {
        EXPECT_EQ(engine.loadSceneNow(sceneName), "");
        engine.frame();
    }

    Scene& scene() { return *engine.scene(); }

    // Any object of the scene, active or not; a test failure when there is none.
    GameObject* object(const std::string& name) {
        GameObject* o = scene().findAny(name);
        EXPECT_NE(o, nullptr) << "no object '" << name << "' in " << scene().name();
        return o;
    }
    // The same for helpers that go on with a reference: the test stops when there is none.
    GameObject& named(const std::string& name) {
        GameObject* o = object(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T>
    T* component(const std::string& name) {
        GameObject* o = object(name);
        T* c = o ? o->get<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "'" << name << "' has no " << T::staticType().name;
        return c;
    }
    Vec3 position(const std::string& name) {
        GameObject* o = object(name);
        return o ? o->position() : Vec3{NAN, NAN, NAN};
    }
    // Where a finger takes hold of an object: the middle of its box, else its position.
    Vec3 centre(const std::string& name) {
        GameObject* o = object(name);
        if (!o) return {NAN, NAN, NAN};
        auto* box = o->get<BoxCollider>();
        return box ? box->worldCenter() : o->position();
    }
    float angle(const std::string& name) {
        GameObject* o = object(name);
        return o ? o->euler().z : NAN;
    }
    float alpha(const std::string& name) {
        auto* v = component<SpriteView>(name);
        return v ? v->color.a : NAN;
    }
    bool buttonEnabled(const std::string& name) {
        auto* b = component<TapButton>(name);
        return b && b->enabled();
    }
    // Whether the object's sprite view is on.
    bool shown(const std::string& name) {
        auto* v = component<SpriteView>(name);
        return v && v->enabled();
    }
    bool animating(const std::string& name) {
        auto* a = component<Animation>(name);
        return a && a->enabled();
    }
    // The camera's view at its place now: x within 6.4 and y within 3.6 of it.
    bool inView(Vec3 p) {
        Vec3 c = position("CameraRig");
        return std::fabs(p.x - c.x) <= 6.4f && std::fabs(p.y - c.y) <= 3.6f;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame();
    }
    void frames(int n) { step(n); }
    // `wait` rounds to the nearest frame, `seconds` up to a whole frame.
    void wait(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }
    void seconds(double s) { step(static_cast<int>(std::ceil(s * 60 - 1e-6))); }
    // Steps until the condition holds; false after `limit` seconds.
    bool waitFor(const std::function<bool()>& done, double limit = 10) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            engine.frame();
        }
        return done();
    }
    // The same, but a test failure after `limit` seconds, which stops the test.
    void until(const std::function<bool()>& done, double limit, const std::string& what) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return;
            engine.frame();
        }
        ADD_FAILURE() << "timed out waiting for " << what;
        throw std::runtime_error("timed out waiting for " + what);
    }

    // ---- the mouse, at world points seen through the scene's camera; no frame stepped ----
    Vec2 screen(Vec3 world) { return scene().mainCamera()->worldToScreen(world); }
    void mouse(InputEvent::Type type, Vec3 world) { engine.input().push({type, 0, screen(world)}); }
    void press(Vec3 world) { push(InputEvent::Type::MouseDown, world); }
    void moveTo(Vec3 world) { push(InputEvent::Type::MouseMove, world); }
    void release(Vec3 world) { push(InputEvent::Type::MouseUp, world); }
    // The held pointer moved in a straight line, one step a frame.
    void moveTo(Vec3 from, Vec3 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            moveTo(lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            step();
        }
    }
    // Press, move in a straight line over `frames` frames, release: a whole drag.
    void drag(Vec3 from, Vec3 to, int frames = 20) {
        press(from);
        step();
        moveTo(from, to, frames);
        release(to);
        step();
    }
    // Press and release over two frames, then `tapFrames` more.
    void tap(Vec3 world) {
        press(world);
        step();
        release(world);
        step();
        step(tapFrames);
    }
    // A tap on an object's position.
    void tap(const std::string& name) { tap(position(name)); }

    // ---- the trace ----
    std::vector<std::string> lines(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == kind) out.push_back(e["text"].get<std::string>());
        return out;
    }
    std::vector<std::string> errors() const { return lines("error"); }
    bool logged(const std::string& text) const { return logCount(text) > 0; }
    int logCount(const std::string& text) const {
        int n = 0;
        for (auto& l : lines("log")) n += l == text;
        return n;
    }
    // Trace events of one kind ("sound", "particles", "send" ...), of one object or target if
    // named.
    std::vector<nlohmann::json> traced(const std::string& kind,
                                       const std::string& objectName = "") const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == kind && (objectName.empty() || e.value("object", "") == objectName ||
                                    e.value("target", "") == objectName))
                out.push_back(e);
        return out;
    }
    // How often an operation was invoked.
    int sends(const std::string& op) const {
        int n = 0;
        for (auto& e : events)
            if (e["ev"] == "send" && e["op"] == op) ++n;
        return n;
    }
    // "object:action" of the sound or particle events, in order.
    std::vector<std::string> actions(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& e : traced(kind))
            out.push_back(e["object"].get<std::string>() + ":" + e["action"].get<std::string>());
        return out;
    }
    void forget() { events.clear(); }

  private:
    void push(InputEvent::Type type, Vec3 world) { mouse(type, world); }
};

}  // namespace bw::test
