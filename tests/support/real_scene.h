#pragma once
// A scene of the shipped game, loaded from assets/ and played through the input queue at 60
// frames a second, the way a front end feeds it. For tests of a stage's rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace bw::test {

class RealScene {
public:
    Engine engine;
    std::vector<std::string> errors;

    explicit RealScene(const std::string& sceneName) {
        engine.trace().addListener([this](const nlohmann::json& e) {
            if (e["ev"] == "error") errors.push_back(e["text"].get<std::string>());
        });
        EXPECT_EQ(engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets"), "");
        engine.requestScene(sceneName);
        engine.frame();
    }

    Scene& scene() { return *engine.scene(); }
    GameObject* object(const std::string& name) {
        GameObject* o = scene().findAny(name);
        EXPECT_NE(o, nullptr) << "no object '" << name << "'";
        return o;
    }
    template <class T>
    T* component(const std::string& name) {
        GameObject* o = object(name);
        return o ? o->get<T>() : nullptr;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame();
    }
    void wait(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
    bool waitFor(const std::function<bool()>& done, double limit = 10) {
        for (int i = 0; i <= static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            engine.frame();
        }
        return done();
    }

    Vec2 screen(Vec3 world) { return scene().mainCamera()->worldToScreen(world); }
    void press(Vec3 world) { push(InputEvent::Type::MouseDown, world); }
    void moveTo(Vec3 world) { push(InputEvent::Type::MouseMove, world); }
    void release(Vec3 world) { push(InputEvent::Type::MouseUp, world); }
    // Press, move in a straight line over `frames` frames, release: a whole drag.
    void drag(Vec3 from, Vec3 to, int frames = 20) {
        press(from);
        step();
        for (int i = 1; i <= frames; ++i) {
            moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            step();
        }
        release(to);
        step();
    }
    void tap(Vec3 world) {
        press(world);
        step();
        release(world);
        step();
    }

private:
    void push(InputEvent::Type type, Vec3 world) { engine.input().push({type, 0, screen(world)}); }
};

}  // namespace bw::test
