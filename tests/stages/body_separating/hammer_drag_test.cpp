// The hammer's drag handle on the real scene, with the stage brought to the hammer's turn.
#include "stages/body_separating/hammer_drag.h"

#include <gtest/gtest.h>

#include "platform/sound_source.h"
#include "stages/body_separating/body_separating_fixture.h"

namespace bw::test {
namespace {

// The first body's lump lifted and tilted, the hammer waiting at its place with its handle.
class HammerTurn : public ::testing::Test {
  protected:
    SeparatingStage st;
    GameObject* hammer = nullptr;

    void SetUp() override {
        playFirstRun(st);
        ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("ONBtn1"); }, 2));
        st.tap("ONBtn1");
        ASSERT_TRUE(st.waitFor([&] { return st.handle() && st.handle()->started(); }, 9));
        hammer = st.object("hammer");
    }
    bool pulsing() { return st.scene().tweens().isMoving(*hammer); }
};

TEST_F(HammerTurn, WaitsAtItsPlaceForTheBodyItServes) {
    EXPECT_EQ(st.handle()->StartPosition, (Vec3{-8.7f, -0.38f, 0}));
    EXPECT_NEAR(hammer->localPosition().x, -8.7f, 1e-4);
    EXPECT_NEAR(hammer->localPosition().y, -0.38f, 1e-4);
    EXPECT_NE(hammer->get<BoxCollider>(), nullptr) << "the handle brings its box";
    EXPECT_TRUE(pulsing());
    // Resting there the hammer is well away from the lump: nothing fires without a drag.
    st.wait(2);
    EXPECT_NE(st.handle(), nullptr);
    EXPECT_FALSE(st.logged("hammerIn"));
}

// A release anywhere short of the body puts the hammer back at once, pulsing again.
TEST_F(HammerTurn, ReleaseShortOfTheBodyPutsItBackAtOnce) {
    const Vec3 from = st.grip();
    st.press(from);
    EXPECT_TRUE(st.shown("HandPoint1"));
    EXPECT_FALSE(pulsing()) << "held, the pulse stands";
    EXPECT_EQ(hammer->localScale(), (Vec3{-0.8f, 0.8f, 1}));
    const Vec3 shortOf = from + Vec3{1.0f, 0.6f, 0};
    st.moveTo(from, shortOf, 10);
    EXPECT_NEAR(hammer->position().z, -1.0f, 1e-5) << "held at the drag depth";
    EXPECT_GT(hammer->position().x, -8.0f);
    st.release(shortOf);
    EXPECT_NEAR(hammer->localPosition().x, -8.7f, 1e-5);
    EXPECT_NEAR(hammer->localPosition().y, -0.38f, 1e-5);
    EXPECT_NEAR(hammer->localPosition().z, 0.0f, 1e-5);
    EXPECT_FALSE(st.shown("HandPoint1"));
    // The pulse takes the scale over again from where it stood (it works on x only).
    EXPECT_TRUE(pulsing());
    EXPECT_EQ(hammer->localScale().y, 0.8f);
    EXPECT_EQ(hammer->localScale().z, 1.0f);
    EXPECT_NE(st.handle(), nullptr) << "still to be dragged";
    auto* grab = st.component<SoundSource>("Garari");
    EXPECT_TRUE(grab && grab->playing()) << "the pick-up sound";
}

// The hit comes while the hammer is held; the handle and its box go, and the release that follows
// is never handled: the hammer stays on its working travel with its pulse paused.
TEST_F(HammerTurn, HitWhileDraggingEndsTheHandleWithNoRelease) {
    const Vec3 from = st.grip();
    st.press(from);
    const Vec3 shape = st.position("Coldshpe1");
    st.moveTo(from, shape, 30);
    ASSERT_TRUE(st.logged("hammerIn"));
    EXPECT_EQ(st.handle(), nullptr);
    EXPECT_EQ(hammer->get<BoxCollider>(), nullptr);
    EXPECT_FALSE(st.shown("HandPoint1")) << "the hit hides the hint itself";
    EXPECT_TRUE(st.component<Animation>("hammer")->enabled());
    EXPECT_TRUE(st.component<SoundSource>("hammer")->playing());
    st.release(shape);
    st.step(10);
    const Vec3 at = hammer->localPosition();
    EXPECT_LT(at.x, -5.97f) << "on its way along the body";
    EXPECT_GT(at.x, -6.73f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5);
    EXPECT_EQ(hammer->localScale(), (Vec3{-0.8f, 0.8f, 1}));
    // The working travel ends 3 s after the hit; the hammer then drops away.
    st.wait(3.2);
    EXPECT_FALSE(st.component<Animation>("hammer")->enabled());
    EXPECT_FALSE(st.component<SoundSource>("hammer")->playing());
    EXPECT_EQ(st.sends("Hamerdrag"), 1);
}

// The hit test measures x and y only and counts exactly 1.0 as a hit.
struct Reach {
    const char* name;
    Vec3 offset;  // hammer minus cold shape
    bool hit;
};
class HammerReach : public HammerTurn, public ::testing::WithParamInterface<Reach> {};

TEST_P(HammerReach, HitsWithinOneUnit) {
    // Put the shape and the hammer on round places at the scene root, where their world places
    // are exactly their own.
    GameObject* shape = st.object("Coldshpe1");
    shape->setParent(nullptr, false);
    shape->setLocalPosition({0.5f, 0.25f, 0});
    hammer->setLocalPosition(Vec3{0.5f, 0.25f, 0} + GetParam().offset);
    st.step();
    EXPECT_EQ(st.logged("hammerIn"), GetParam().hit);
    EXPECT_EQ(st.handle() == nullptr, GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, HammerReach,
                         ::testing::Values(Reach{"exactly_one_along_x", {1.0f, 0, 0}, true},
                                           Reach{"exactly_one_along_y", {0, -1.0f, 0}, true},
                                           Reach{"three_four_five", {0.6f, 0.8f, 0}, true},
                                           Reach{"held_depth_ignored", {0.5f, 0.5f, -1.0f}, true},
                                           Reach{"just_beyond", {1.001f, 0, 0}, false},
                                           Reach{"diagonal_beyond", {0.75f, 0.7f, 0}, false},
                                           Reach{"far_in_z_only", {0, 0, -5.0f}, true}),
                         [](const ::testing::TestParamInfo<Reach>& c) {
                             return std::string(c.param.name);
                         });

// A handle hits once: it goes with the hit, and the stage gives the next body a new one.
TEST_F(HammerTurn, EachBodyGetsANewHandleThatReadsItsCount) {
    const Vec3 from = st.grip();
    st.press(from);
    st.moveTo(from, st.position("Coldshpe1"), 30);
    ASSERT_EQ(st.handle(), nullptr);
    st.release(st.position("Coldshpe1"));
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("ONBtn2"); }, 7));
    st.tap("ONBtn2");
    ASSERT_TRUE(st.waitFor([&] { return st.handle() && st.handle()->started(); }, 9));
    EXPECT_EQ(st.handle()->StartPosition, (Vec3{-3.11f, -0.38f, 0}));
    EXPECT_NE(hammer->get<BoxCollider>(), nullptr);
    EXPECT_TRUE(pulsing()) << "the pulse paused at the first grab is going again";
}

// The handle only tests when it sits on the stage's hammer.
TEST(HammerDragAlone, TestsOnlyOnTheHammer) {
    SeparatingStage st;
    GameObject* other = st.object("Coldshpe2");
    other->add<HammerDrag>();
    other->setParent(nullptr, false);
    other->setPosition(st.position("Coldshpe1"));
    st.step(2);
    EXPECT_FALSE(st.logged("hammerIn"));
    EXPECT_NE(other->get<HammerDrag>(), nullptr);
}

}  // namespace
}  // namespace bw::test
