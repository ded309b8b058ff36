#pragma once
// The real "Sceene-4", with what its two test files share: the hammer's handle and grip, and the
// first belt run. Presses and releases step a frame here, as this stage's tests are written.
#include <string>

#include "core/game_manager.h"
#include "stages/body_separating/body_separating.h"
#include "stages/body_separating/hammer_drag.h"
#include "support/real_scene.h"

namespace bw::test {

class SeparatingStage : public RealScene {
  public:
    SeparatingStage() {
        tapFrames = 8;  // the button scales back, then calls its operation
        load();
    }
    void load() { loadNow("Sceene-4"); }

    S4SepratingBody& stage() { return *component<S4SepratingBody>("SperatingBody"); }
    int hammerCount() const { return GameManager::Instance().HammerCount; }
    HammerDrag* handle() { return object("hammer")->get<HammerDrag>(); }
    // Where a finger takes hold of the hammer: the middle of its box.
    Vec3 grip() { return centre("hammer"); }

    void press(Vec3 world) {
        RealScene::press(world);
        step();
    }
    void release(Vec3 world) {
        RealScene::release(world);
        step();
    }
};

// Belt run 1 up to the tap that stops it.
inline void playFirstRun(SeparatingStage& st) {
    st.tap("DownBtn");
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7))
        << "the lumps never arrived";
    st.tap("DownBtn");
}

}  // namespace bw::test
