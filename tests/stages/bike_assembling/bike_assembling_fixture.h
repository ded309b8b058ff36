#pragma once
// The real bike assembling scene, with what its two test files share: the parts, their places and
// handles, and a part ridden in on the belt and dragged onto its place.
#include <string>

#include "core/game_manager.h"
#include "stages/bike_assembling/bike_assembling.h"
#include "stages/bike_assembling/bike_parts_drag.h"
#include "support/real_scene.h"

namespace bw::test {

class BikeStage : public RealScene {
  public:
    BikeStage() {
        tapFrames = 6;  // a tap button acts 0.05 s after the release
        load();
    }
    // Loads the scene (again) and runs its start hooks.
    void load() { loadNow("Sceene-6"); }

    S6BikeAssembling& stage() { return *component<S6BikeAssembling>("BikeAssembling"); }
    int partCount() const { return GameManager::Instance().partCount; }

    GameObject& part(int n) { return *object(numbered("part", n)); }
    GameObject& place(int n) { return *object(numbered("p_", n)); }
    BikePartsDrag* handle(int n) { return part(n).get<BikePartsDrag>(); }
    bool switchOn() { return buttonEnabled("DownBtn"); }
    bool handShown() { return shown("HandPointing"); }
    bool beltRunning() { return animating("beltAnim"); }
    bool outlineShown(int n) { return shown(numbered("p_", n)); }

    void tapSwitch() { tap(object("DownBtn")->position()); }
    // Switch on and wait for part n to reach the end of the belt and become draggable.
    void rideIn(int n) {
        tapSwitch();
        EXPECT_TRUE(waitFor([&] { return handle(n) != nullptr; }, 4))
            << "part" << n << " never got its handle";
        step();  // the handle's start
    }
    // Grabs the part at its centre and carries it to `to` (the part's own position follows).
    void grab(int n) {
        press(part(n).position());
        step();
    }
    void carry(Vec3 to) {
        moveTo(to);
        step();
    }
    void drop(Vec3 at) {
        release(at);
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
};

}  // namespace bw::test
