#pragma once
// The real bike assembling scene, played with the mouse through the input queue at 60 frames a
// second, with the trace read back.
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
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/bike_assembling/bike_parts_drag.h"
#include "stages/bike_assembling/s6_bike_assembling.h"

namespace bw::test {

inline std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

class BikeStage {
public:
    Engine engine;
    std::vector<nlohmann::json> events;

    BikeStage() {
        engine.trace().addListener([this](const nlohmann::json& e) { events.push_back(e); });
        EXPECT_EQ(engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets"), "");
        load();
    }

    // Loads the scene (again) and runs its start hooks.
    void load() {
        EXPECT_EQ(engine.loadSceneNow("Sceene-6"), "");
        engine.frame();
    }

    Scene& scene() { return *engine.scene(); }
    S6BikeAssembling& stage() { return *component<S6BikeAssembling>("BikeAssembling"); }
    int partCount() const { return GameManager::Instance().partCount; }

    // Any object of the scene, active or not; a test failure when there is none.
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
    GameObject& part(int n) { return *object(numbered("part", n)); }
    GameObject& place(int n) { return *object(numbered("p_", n)); }
    BikePartsDrag* handle(int n) { return part(n).get<BikePartsDrag>(); }
    bool switchOn() { return component<TapButton>("DownBtn")->enabled(); }
    bool handShown() { return component<SpriteView>("HandPointing")->enabled(); }
    bool beltRunning() { return component<Animation>("beltAnim")->enabled(); }
    bool outlineShown(int n) { return component<SpriteView>(numbered("p_", n))->enabled(); }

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
    using T = InputEvent::Type;
    void mouseDown(Vec3 world) { engine.input().push({T::MouseDown, 0, screen(world)}); }
    void mouseMove(Vec3 world) { engine.input().push({T::MouseMove, 0, screen(world)}); }
    void mouseUp(Vec3 world) { engine.input().push({T::MouseUp, 0, screen(world)}); }

    // A tap: press in one frame, release in the next; a tap button acts 0.05 s later.
    void tap(Vec3 world) {
        mouseDown(world);
        step();
        mouseUp(world);
        step();
        wait(0.1);
    }
    void tapSwitch() { tap(object("DownBtn")->position()); }

    // Switch on and wait for part n to reach the end of the belt and become draggable.
    void rideIn(int n) {
        tapSwitch();
        EXPECT_TRUE(waitFor([&] { return handle(n) != nullptr; }, 4)) << "part" << n << " never got its handle";
        step();  // the handle's start
    }
    // Grabs the part at its centre and carries it to `to` (the part's own position follows).
    void grab(int n) {
        mouseDown(part(n).position());
        step();
    }
    void carry(Vec3 to) {
        mouseMove(to);
        step();
    }
    void drop(Vec3 at) {
        mouseUp(at);
        step();
    }
    // Rides part n in and drags it onto its place.
    void assemble(int n) {
        rideIn(n);
        grab(n);
        Vec3 to = place(n).position();
        carry(to);
        drop(to);
        wait(0.6);  // the glide
    }

    std::vector<nlohmann::json> traced(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == kind) out.push_back(e);
        return out;
    }
    int sends(const std::string& op) const {
        int n = 0;
        for (auto& e : traced("send"))
            if (e["op"] == op) ++n;
        return n;
    }
    // "object:action" of the sound or particle events, in order.
    std::vector<std::string> actions(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& e : traced(kind)) out.push_back(e["object"].get<std::string>() + ":" + e["action"].get<std::string>());
        return out;
    }
    void forget() { events.clear(); }
};

}  // namespace bw::test
