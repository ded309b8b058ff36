#pragma once
// The molten metal stage on its real scene, with what its two test files share: the lighter
// dragged through the burners by its flame, and the sounds read back.
#include <gtest/gtest.h>

#include <string>

#include "platform/sprite_view.h"
#include "stages/molten_metal/lighter_drag.h"
#include "stages/molten_metal/molten_metal.h"
#include "support/real_scene.h"

namespace bw::test {

class MoltenMetalStage : public ::testing::Test, public RealScene {
  protected:
    void SetUp() override {
        ASSERT_EQ(contentError, "");
        ASSERT_EQ(engine.loadSceneNow("Sceene-1"), "");
        engine.frame();  // the start slot
    }

    S1MoltenMetal& stage() { return *named("S1MoltenMetal").get<S1MoltenMetal>(); }
    // Shown here means drawn: the view on and not faded out.
    bool shown(const std::string& name) {
        auto* v = named(name).get<SpriteView>();
        return v && v->enabled() && v->color.a > 0;
    }
    // A tap at the middle of the object's box, then time for the button's press routine to finish.
    void tap(const std::string& name) { RealScene::tap(centre(name)); }

    // ---- the lighter ----
    GameObject& lighter() { return named("LighterDrag"); }
    Vec3 pointer_{};
    void grabLighter() {
        pointer_ = centre("LighterDrag");
        mouse(InputEvent::Type::MouseDown, pointer_);
        frames(1);
    }
    // Moves the pointer so that the lighter's flame goes to `target` (world), over `steps` frames.
    void moveFlameTo(Vec3 target, int steps = 20) {
        Vec3 offset = lighter().get<LighterDrag>() ? lighter().get<LighterDrag>()->offset : Vec3{};
        Vec3 goal = target - offset;
        Vec3 from = pointer_;
        for (int i = 1; i <= steps; ++i) {
            pointer_ = lerp(from, goal, static_cast<float>(i) / static_cast<float>(steps));
            mouse(InputEvent::Type::MouseMove, pointer_);
            frames(1);
        }
    }
    void release() {
        mouse(InputEvent::Type::MouseUp, pointer_);
        frames(1);
    }
    Vec3 burner(int n) { return named("Fire" + std::to_string(n)).position(); }

    int sounds(const std::string& object) const {
        int n = 0;
        for (auto& e : events)
            if (e["ev"] == "sound" && e["object"] == object) ++n;
        return n;
    }

  public:
    MoltenMetalStage() { tapFrames = 12; }  // 0.2 s for the button's press routine
};

}  // namespace bw::test
