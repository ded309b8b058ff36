// BlinkEffect1 and DownArrowEffect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/blink_effect1.h"
#include "core/down_arrow_effect.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

class BlinkTest : public ::testing::Test {
  protected:
    World w;
    GameObject* hint = nullptr;
    SpriteView* view = nullptr;
    BlinkEffect1* blink = nullptr;
    void SetUp() override {
        hint = &w.object("HandPointing1");
        view = hint->add<SpriteView>();
        view->sprite = "box";
        view->color = {1, 0.2f, 0.2f, 1};  // a tint, which the effect replaces by white
        blink = hint->add<BlinkEffect1>();
        // 5 lies outside both ranges the effect draws from, 0 to 1 and 0 to 1.5, so a wait that
        // used this value would fail the range checks.
        blink->time = 5;  // overwritten before every wait
    }
    // Frames a wait of t seconds takes at 60 Hz.
    static int framesFor(float t) {
        // Taking off 1e-4 keeps float error from adding a frame: 0.5 s gives 30, even if the
        // product lands a hair above it. A partial frame counts whole, so 0.51 s is 30.6 and gives
        // 31. The floor of 1 is there because even a wait of 0 s takes until the next frame.
        return std::max(1, static_cast<int>(std::ceil(t * 60 - 1e-4)));
    }
};

TEST_F(BlinkTest, BlinksWithAFreshRandomTimeForEachPhaseFromTheScenesStart) {
    w.finish();
    w.step();
    EXPECT_EQ(view->color, (Color{1, 1, 1, 0})) << "invisible from the scene's start";
    float lowest = 10, highest = -1;
    for (int cycle = 0; cycle < 60; ++cycle) {
        // The effect sets the colour and draws the next time in the same frame, so time read right
        // after a flip is the length of the phase just begun.
        float hidden = blink->time;
        ASSERT_GE(hidden, 0.0f);
        ASSERT_LE(hidden, 1.0f);
        int n = w.stepUntil([&] { return view->color.a == 1; });
        ASSERT_EQ(n, framesFor(hidden)) << "cycle " << cycle;
        EXPECT_EQ(view->color, (Color{1, 1, 1, 1}));
        float shown = blink->time;
        ASSERT_GE(shown, 0.0f);
        ASSERT_LE(shown, 1.5f);
        n = w.stepUntil([&] { return view->color.a == 0; });
        ASSERT_EQ(n, framesFor(shown)) << "cycle " << cycle;
        // Over 120 draws, a value below 0.1 is all but certain. Only shown times feed the highest,
        // as hidden ones stop at 1.
        lowest = std::min({lowest, hidden, shown});
        highest = std::max(highest, shown);
    }
    EXPECT_GT(highest, 1.0f) << "the shown phase draws from 0 to 1.5";
    EXPECT_LT(lowest, 0.1f);
    // A run that outlived its successor's start would leave 60 cycles' worth of routines here.
    EXPECT_EQ(w.scene->routines().count(), 1u) << "each run ends when it starts the next";
}

TEST_F(BlinkTest, TwoHintsDoNotBlinkInStep) {
    GameObject& other = w.object("HandPointing2");
    other.add<SpriteView>()->sprite = "box";
    auto* second = other.add<BlinkEffect1>();
    w.finish();
    w.step();
    EXPECT_NE(blink->time, second->time);
}

TEST_F(BlinkTest, DisablingTheComponentDoesNotStopIt) {
    w.finish();
    w.step();
    blink->setEnabled(false);
    // The longest hidden phase is 1 s, or 60 frames, so 70 are enough to see it end.
    int n = w.stepUntil([&] { return view->color.a == 1; }, 70);
    EXPECT_GT(n, 0);
}

TEST_F(BlinkTest, DeactivatingItsObjectEndsIt) {
    w.finish();
    w.step();
    hint->setActive(false);
    EXPECT_EQ(w.scene->routines().count(), 0u);
    hint->setActive(true);
    // The longest phases together take 2.5 s, or 150 frames, so a routine still running would have
    // flipped the alpha within these 200.
    w.step(200);
    EXPECT_EQ(view->color.a, 0) << "the routine ended; start does not run twice";
}

TEST_F(BlinkTest, AHintThatStartsHiddenStartsBlinkingWhenFirstShown) {
    hint->setActive(false);
    w.finish();
    w.step(30);
    EXPECT_EQ(view->color, (Color{1, 0.2f, 0.2f, 1}));
    hint->setActive(true);
    w.step();
    EXPECT_EQ(view->color, (Color{1, 1, 1, 0}));
}

TEST(Blink, WithoutASpriteViewItWritesAnErrorLineAndStops) {
    World w;
    w.object("Bare").add<BlinkEffect1>();
    w.finish();
    w.step(100);
    // One line after 100 frames shows that the error is not repeated each frame.
    EXPECT_EQ(w.lines().size(), 1u);
}

class ArrowTest : public ::testing::Test {
  protected:
    World w;
    GameObject* arrow = nullptr;
    void SetUp() override {
        GameObject& parent = w.object("Hints", {1, 0, 0});
        arrow = &w.object("DownArrow", {2, 3, 0}, &parent);
        arrow->add<DownArrowEffect>();
    }
};

TEST_F(ArrowTest, BobsPointTwoDownAndBackEverySecondForever) {
    w.finish();
    w.step();  // starts: the tween's first step comes in the same frame
    const float y0 = 3;
    // With the starting frame this makes 15. The way down takes 30 frames, so sin(pi/4) of 0.2,
    // about 0.141, is covered.
    w.step(14);  // 0.25 s: half way down on an ease-out-sine
    EXPECT_NEAR(arrow->position().y, y0 - 0.2f * std::sin(kPi / 4), 1e-4);
    w.step(15);
    EXPECT_NEAR(arrow->position().y, y0 - 0.2f, 1e-4);
    EXPECT_NEAR(arrow->position().x, 3, 1e-5) << "the world x it had";
    w.step(30);
    EXPECT_NEAR(arrow->position().y, y0, 1e-4);
    // 600 frames are ten whole periods of 60, so the arrow must be back at the top without drift.
    w.step(600);
    EXPECT_NEAR(arrow->position().y, y0, 1e-4);
    w.step(30);
    EXPECT_NEAR(arrow->position().y, y0 - 0.2f, 1e-4);
}

TEST_F(ArrowTest, AnArrowAtAnotherDepthSwingsInZBetweenItsDepthAndZero) {
    // The bob's low point has z 0 whatever the arrow's own depth, so z runs from 0.6 to 0 in 30
    // frames and back in the next 30.
    arrow->setLocalPosition({2, 3, 0.6f});
    w.finish();
    w.step(30);
    EXPECT_NEAR(arrow->position().z, 0, 1e-4);
    w.step(30);
    EXPECT_NEAR(arrow->position().z, 0.6f, 1e-4);
}

TEST_F(ArrowTest, PausingOrStoppingTheObjectsTweensPausesOrStopsTheBob) {
    w.finish();
    w.step(10);
    w.scene->tweens().pause(*arrow);
    float y = arrow->position().y;
    w.step(20);
    EXPECT_EQ(arrow->position().y, y);
    w.scene->tweens().resume(*arrow);
    // Only 10 of the 30 downward frames have run, so one more after the resume must still lower
    // the arrow.
    w.step();
    EXPECT_LT(arrow->position().y, y);
    w.scene->tweens().stop(*arrow);
    y = arrow->position().y;
    w.step(40);
    EXPECT_EQ(arrow->position().y, y);
}

}  // namespace
}  // namespace bw
