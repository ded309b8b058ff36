#pragma once
// The real scene of a belt stage (pressing or cooling), played by mouse taps through the input
// queue at 60 frames a second, with the trace and the log read back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"

namespace bw::test {

class BeltStage {
  public:
    Engine engine;
    std::vector<nlohmann::json> events;

    explicit BeltStage(const std::string& sceneName) {
        engine.trace().addListener([this](const nlohmann::json& e) { events.push_back(e); });
        std::string error = engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets");
        EXPECT_EQ(error, "");
        error = engine.loadSceneNow(sceneName);
        EXPECT_EQ(error, "");
        engine.frame();  // the start hooks
    }

    Scene& scene() { return *engine.scene(); }

    // Any object of the scene, active or not; a test failure when there is none.
    GameObject* object(const std::string& name) {
        GameObject* o = scene().findAny(name);
        EXPECT_NE(o, nullptr) << "no object '" << name << "' in " << scene().name();
        return o;
    }
    template <class T>
    T* component(const std::string& name) {
        GameObject* o = object(name);
        T* c = o ? o->get<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "'" << name << "' has no " << T::staticType().name;
        return c;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame();
    }
    void wait(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }
    // Steps until the condition holds; false after `limit` seconds.
    bool waitFor(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            engine.frame();
        }
        return done();
    }

    // A child's tap on an object: press and release over two frames, then the few frames the
    // button takes to scale back and call its operation.
    void tap(const std::string& name) {
        GameObject* o = object(name);
        Camera* cam = scene().mainCamera();
        ASSERT_TRUE(o && cam);
        Vec2 at = cam->worldToScreen(o->position());
        engine.input().push({InputEvent::Type::MouseDown, 0, at});
        step();
        engine.input().push({InputEvent::Type::MouseUp, 0, at});
        step(8);
    }

    bool buttonEnabled(const std::string& name) {
        auto* b = component<TapButton>(name);
        return b && b->enabled();
    }
    bool hintShown(const std::string& name) {
        auto* v = component<SpriteView>(name);
        return v && v->enabled();
    }
    bool animating(const std::string& name) {
        auto* a = component<Animation>(name);
        return a && a->enabled();
    }
    float angle(const std::string& name) {
        GameObject* o = object(name);
        return o ? o->euler().z : NAN;
    }
    float alpha(const std::string& name) {
        auto* v = component<SpriteView>(name);
        return v ? v->color.a : NAN;
    }
    Vec3 position(const std::string& name) {
        GameObject* o = object(name);
        return o ? o->position() : Vec3{NAN, NAN, NAN};
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == "error") out.push_back(e["text"].get<std::string>());
        return out;
    }
    // Trace events of one kind for one object ("sound", "particles", "send" ...).
    std::vector<nlohmann::json> traced(const std::string& kind,
                                       const std::string& objectName) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == kind &&
                (e.value("object", "") == objectName || e.value("target", "") == objectName))
                out.push_back(e);
        return out;
    }
    void forget() { events.clear(); }

    // The camera's view at its place now: x within 6.4 and y within 3.6 of it.
    bool inView(Vec3 p) {
        Vec3 c = position("CameraRig");
        return std::fabs(p.x - c.x) <= 6.4f && std::fabs(p.y - c.y) <= 3.6f;
    }
};

// Belt run 1 and its stop, as a child plays them: the switch, the wait for the boxes, the switch.
inline void playFirstRun(BeltStage& st) {
    st.tap("DownBtn");
    EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7))
        << "the boxes never arrived";
    st.tap("DownBtn");
}

// The three presses, two taps on each wheel, up to the switch for the last run.
inline void playPresses(BeltStage& st) {
    for (int n = 1; n <= 3; ++n) {
        std::string wheel = "wheel" + std::to_string(n);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(wheel); }, 3))
            << wheel << " never came on";
        st.tap(wheel);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(wheel); }, 6))
            << wheel << " never came back";
        st.tap(wheel);
    }
    EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 1));
}

// The three showers, two taps on each button, up to the switch for the last run.
inline void playShowers(BeltStage& st) {
    for (int n = 1; n <= 3; ++n) {
        std::string button = "DownBtn" + std::to_string(n);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(button); }, 3))
            << button << " never came on";
        st.tap(button);
        EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled(button); }, 7))
            << button << " never came back";
        st.tap(button);
    }
    EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 1));
}

// Belt run 2 and its stop: the stage's end, with the next button flying in.
inline void playLastRun(BeltStage& st) {
    st.tap("DownBtn");
    EXPECT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7))
        << "the boxes never arrived";
    st.tap("DownBtn");
}

// The distance between two angles in degrees, the short way round.
inline float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace bw::test
