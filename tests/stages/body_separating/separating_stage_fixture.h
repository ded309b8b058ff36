#pragma once
// The real "Sceene-4", played through the input queue at 60 frames a second as a child plays it:
// taps on buttons and the hammer dragged with the mouse. The trace is kept for reading back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "stages/body_separating/hammer_drag.h"
#include "stages/body_separating/s4_seprating_body.h"

namespace bw::test {

inline std::string nth(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

class SeparatingStage {
  public:
    Engine engine;
    std::vector<nlohmann::json> events;

    SeparatingStage() {
        engine.trace().addListener([this](const nlohmann::json& e) { events.push_back(e); });
        EXPECT_EQ(engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets"), "");
        load();
    }
    void load() {
        EXPECT_EQ(engine.loadSceneNow("Sceene-4"), "");
        engine.frame();  // the start hooks
    }

    Scene& scene() { return *engine.scene(); }
    S4SepratingBody& stage() { return *component<S4SepratingBody>("SperatingBody"); }
    int hammerCount() const { return GameManager::Instance().HammerCount; }

    GameObject* object(const std::string& name) {
        GameObject* o = scene().findAny(name);
        EXPECT_NE(o, nullptr) << "no object '" << name << "'";
        return o;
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
    bool buttonEnabled(const std::string& name) {
        auto* b = component<TapButton>(name);
        return b && b->enabled();
    }
    bool shown(const std::string& name) {
        auto* v = component<SpriteView>(name);
        return v && v->enabled();
    }
    HammerDrag* handle() { return object("hammer")->get<HammerDrag>(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame();
    }
    void wait(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }
    bool waitFor(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            engine.frame();
        }
        return done();
    }

    Vec2 screen(Vec3 world) { return scene().mainCamera()->worldToScreen(world); }
    void press(Vec3 world) {
        engine.input().push({InputEvent::Type::MouseDown, 0, screen(world)});
        step();
    }
    // Moves the held pointer in a straight line, one step a frame.
    void moveTo(Vec3 from, Vec3 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            engine.input().push(
                {InputEvent::Type::MouseMove, 0, screen(lerp(from, to, float(i) / frames))});
            step();
        }
    }
    void release(Vec3 world) {
        engine.input().push({InputEvent::Type::MouseUp, 0, screen(world)});
        step();
    }
    // A tap, then the frames the button takes to scale back and call its operation.
    void tap(const std::string& name) {
        Vec3 at = position(name);
        press(at);
        release(at);
        step(8);
    }
    // Where a finger takes hold of the hammer: the middle of its box.
    Vec3 grip() {
        auto* box = object("hammer")->get<BoxCollider>();
        return box ? box->worldCenter() : position("hammer");
    }
    bool logged(const std::string& text) const {
        for (auto& e : events)
            if (e["ev"] == "log" && e["text"] == text) return true;
        return false;
    }
    void forgetTrace() { events.clear(); }
    int sends(const std::string& op) const {
        int n = 0;
        for (auto& e : events)
            if (e["ev"] == "send" && e["op"] == op) ++n;
        return n;
    }
};

// Belt run 1 up to the tap that stops it.
inline void playFirstRun(SeparatingStage& st) {
    st.tap("DownBtn");
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7))
        << "the lumps never arrived";
    st.tap("DownBtn");
}

// One robot station: its button, the hammer dragged onto the lump, until the next one is ready.
inline void playBody(SeparatingStage& st, int n) {
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled(nth("ONBtn", n)); }, 7)) << "robot " << n;
    st.tap(nth("ONBtn", n));
    ASSERT_TRUE(st.waitFor([&] { return st.handle() != nullptr && st.handle()->started(); }, 9))
        << "the hammer never came for body " << n;
    Vec3 from = st.grip();
    st.press(from);
    Vec3 shape = st.position(nth("Coldshpe", n));
    st.moveTo(from, shape, 30);
    EXPECT_EQ(st.handle(), nullptr) << "no hit on body " << n;
    st.release(shape);
}

inline void playToTheEnd(SeparatingStage& st) {
    playFirstRun(st);
    for (int n = 1; n <= 3; ++n) playBody(st, n);
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7));
    playFirstRun(st);  // the last run goes the same way
}

inline float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace bw::test
