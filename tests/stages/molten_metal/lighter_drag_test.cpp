// The lighter on the real scene: which burner it lights, what a release does, its sounds, its end
// after the third burner, and the plain handle it is on any other object.
#include "stages/molten_metal/molten_metal_fixture.h"

namespace bw::test {
namespace {

const Vec3 kRest{7.88f, 0.06f, 0};

class LighterAtRest : public MoltenMetalStage {
  protected:
    void SetUp() override {
        MoltenMetalStage::SetUp();
        until([&] { return distance(lighter().position(), kRest) < 1e-4f; }, 3,
              "the lighter at rest");
    }
};

TEST_F(LighterAtRest, ReleasedAnywhereItGoesBackToItsRestAndHidesTheHint) {
    grabLighter();
    EXPECT_TRUE(shown("HandPointing0"));
    moveFlameTo({4.0f, 2.0f, 0});
    release();
    Vec3 p = lighter().localPosition();
    EXPECT_NEAR(distance(p, kRest), 0.0f, 1e-5f);
    EXPECT_FALSE(shown("HandPointing0"));
    EXPECT_EQ(S1MoltenMetal::CountFire, 0);
    // It pulses where it rests until it is grabbed again.
    float before = lighter().localScale().x;
    seconds(0.5);
    EXPECT_GT(lighter().localScale().x, before + 0.02f);

    // After burner 0, a release hides the hint of burner 1; burner 1 is still the one to light.
    grabLighter();
    moveFlameTo(burner(0));
    EXPECT_TRUE(shown("HandPointing1"));
    moveFlameTo({3.0f, 1.5f, 0});
    release();
    EXPECT_EQ(S1MoltenMetal::CountFire, 1);
    EXPECT_FALSE(shown("HandPointing1"));
    EXPECT_NEAR(distance(lighter().localPosition(), kRest), 0.0f, 1e-5f);
    grabLighter();
    EXPECT_TRUE(shown("HandPointing1"));
}

TEST_F(LighterAtRest, OnlyTheBurnerWhoseTurnItIsCatches) {
    grabLighter();
    for (int other : {2, 1}) {
        moveFlameTo(burner(other));
        seconds(0.3);
        EXPECT_FALSE(shown("Fire" + std::to_string(other))) << other;
        EXPECT_EQ(sounds("Fire" + std::to_string(other)), 0) << other;
    }
    EXPECT_EQ(S1MoltenMetal::CountFire, 0);
    // Within reach of burner 0 (under 1 unit), it lights.
    moveFlameTo(burner(0) + Vec3{0.7f, 0.6f, 0});
    EXPECT_TRUE(shown("Fire0"));
    EXPECT_EQ(S1MoltenMetal::CountFire, 1);
}

TEST_F(LighterAtRest, ItsSoundPlaysOnEveryGrabAndEachBurnersOnce) {
    for (int grab = 1; grab <= 2; ++grab) {
        grabLighter();
        release();
        EXPECT_EQ(sounds("LighterDrag"), grab);
    }
    grabLighter();
    moveFlameTo(burner(0));
    // Lingering over the lit burner lights nothing more.
    moveFlameTo(burner(0) + Vec3{0.3f, 0.2f, 0}, 10);
    moveFlameTo(burner(0), 10);
    EXPECT_EQ(sounds("Fire0"), 1);
    moveFlameTo(burner(1));
    moveFlameTo(burner(2));
    EXPECT_EQ(sounds("LighterDrag"), 3);
    for (int n = 0; n <= 2; ++n) EXPECT_EQ(sounds("Fire" + std::to_string(n)), 1) << n;
}

TEST_F(LighterAtRest, OneStrokeLightsAllThreeAndTheLighterLeavesForGood) {
    grabLighter();
    for (int n = 0; n <= 2; ++n) {
        moveFlameTo(burner(n));
        EXPECT_TRUE(shown("Fire" + std::to_string(n))) << n;
    }
    EXPECT_EQ(S1MoltenMetal::CountFire, 2);
    frames(1);  // removals take effect at the end of the frame
    EXPECT_EQ(lighter().get<LighterDrag>(), nullptr);
    EXPECT_EQ(lighter().get<BoxCollider>(), nullptr);
    release();
    EXPECT_FALSE(shown("HandPointing2"));
    until([&] { return sends("CameraMove") > 0; }, 3, "the lighter's drop");
    EXPECT_NEAR(lighter().position().y, -4.0f, 1e-4f);
    // Where it went, nothing takes a press for it any more.
    int grabs = sounds("LighterDrag");
    mouse(InputEvent::Type::MouseDown, lighter().position());
    frames(1);
    mouse(InputEvent::Type::MouseUp, lighter().position());
    frames(1);
    EXPECT_EQ(sounds("LighterDrag"), grabs);
}

TEST_F(LighterAtRest, OnAnyOtherObjectItIsAPlainHandle) {
    GameObject& piece = named("p_14");
    const Vec3 lying = piece.position();
    auto* handle = piece.add<LighterDrag>();
    frames(1);
    EXPECT_EQ(handle->StartPosition, (Vec3{0, 0, 0}));
    Vec3 grab = centre("p_14");
    mouse(InputEvent::Type::MouseDown, grab);
    frames(1);
    Vec3 goal = burner(0) - handle->offset;
    for (int i = 1; i <= 20; ++i) {
        mouse(InputEvent::Type::MouseMove, lerp(grab, goal, i / 20.0f));
        frames(1);
    }
    EXPECT_LT(distance(piece.position(), burner(0)), 0.05f) << "it follows the finger";
    EXPECT_FALSE(shown("Fire0"));
    EXPECT_EQ(sounds("LighterDrag"), 0);
    mouse(InputEvent::Type::MouseUp, goal);
    frames(1);
    EXPECT_EQ(piece.localPosition(), (Vec3{0, 0, 0})) << "released, it goes to its StartPosition";
    EXPECT_EQ(S1MoltenMetal::CountFire, 0);
    EXPECT_NE(lying, piece.position());
}

}  // namespace
}  // namespace bw::test
