// The body separating stage on its real scene.
#include "stages/body_separating/body_separating.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/particle_emitter.h"
#include "platform/sound_source.h"
#include "stages/body_separating/body_separating_fixture.h"
#include "support/button_wiring.h"

namespace bw::test {
namespace {

// One robot station: its button, the hammer dragged onto the lump, until the next one is ready.
void playBody(SeparatingStage& st, int n) {
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled(numbered("ONBtn", n)); }, 7))
        << "robot " << n;
    st.tap(numbered("ONBtn", n));
    ASSERT_TRUE(st.waitFor([&] { return st.handle() != nullptr && st.handle()->started(); }, 9))
        << "the hammer never came for body " << n;
    Vec3 from = st.grip();
    st.press(from);
    Vec3 shape = st.position(numbered("Coldshpe", n));
    st.moveTo(from, shape, 30);
    EXPECT_EQ(st.handle(), nullptr) << "no hit on body " << n;
    st.release(shape);
}

void playToTheEnd(SeparatingStage& st) {
    playFirstRun(st);
    for (int n = 1; n <= 3; ++n) playBody(st, n);
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7));
    playFirstRun(st);  // the last run goes the same way
}

TEST(BodySeparatingScene, HasEveryObjectTheStageUses) {
    SeparatingStage st;
    EXPECT_EQ(st.scene().roots().front()->name(), "SperatingBody") << "the controller starts first";
    auto& c = st.stage();
    EXPECT_EQ(c.OffBtn, "s4_robot_btn_off");
    EXPECT_EQ(c.btnOn, "belt_switch_on");
    EXPECT_EQ(c.btnoff, "belt_switch_off");
    EXPECT_NE(st.component<Camera>("CameraRig"), nullptr);
    EXPECT_NE(st.component<Animation>("beltAnim"), nullptr);
    EXPECT_NE(st.object("Boxes"), nullptr);
    EXPECT_NE(st.component<SoundSource>("Garari"), nullptr);
    EXPECT_NE(st.component<SoundSource>("ONBtn1"), nullptr);
    EXPECT_NE(st.component<ParticleEmitter>("task"), nullptr);
    EXPECT_NE(st.component<SoundSource>("task"), nullptr);
    EXPECT_NE(st.component<SpriteView>("hammer"), nullptr);
    EXPECT_NE(st.component<Animation>("hammer"), nullptr);
    EXPECT_NE(st.component<SoundSource>("hammer"), nullptr);
    for (const char* hint : {"HandPointing", "HandPointing1", "HandPointing2", "HandPointing3",
                             "HandPointing4", "HandPoint1", "HandPoint2", "HandPoint3"})
        EXPECT_NE(st.component<SpriteView>(hint), nullptr);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NE(st.component<SpriteView>(numbered("ONBtn", n)), nullptr);
        for (const char* part : {"2ndpart", "LeftLayer", "RightLayer", "left-hand", "Right-hand",
                                 "Coldshpe", "ColdBody"})
            EXPECT_NE(st.object(numbered(part, n)), nullptr);
        EXPECT_NE(st.component<ParticleEmitter>(numbered("endtask", n)), nullptr);
        EXPECT_NE(st.component<SoundSource>(numbered("endtask", n)), nullptr);
        // The lump rides in on the belt with its body hidden inside it.
        EXPECT_EQ(st.object(numbered("Coldshpe", n))->parent(), st.object("Boxes"));
        EXPECT_EQ(st.object(numbered("ColdBody", n))->parent(), st.object(numbered("Coldshpe", n)));
    }
    for (int n = 1; n <= 19; ++n) EXPECT_NE(st.object(numbered("ghrari", n)), nullptr);

    // Buttons: one operation each, on release, sent to the controller. The switch and the robot
    // buttons get their looks from the stage, so their tap buttons change no sprite.
    expectWiring(st.scene(), "SperatingBody",
                 {{"DownBtn", "TrailOn", 0, true},
                  {"ONBtn1", "RoboatBtn", 1, true},
                  {"ONBtn2", "RoboatBtn", 2, true},
                  {"ONBtn3", "RoboatBtn", 3, true},
                  {"nextBtn", "NextSceene", 0}});
}

TEST(BodySeparatingScene, StartState) {
    SeparatingStage st;
    EXPECT_EQ(st.stage().count, 0);
    EXPECT_EQ(st.hammerCount(), 1);
    EXPECT_TRUE(st.shown("HandPointing"));
    for (const char* hint : {"HandPointing1", "HandPointing2", "HandPointing3", "HandPointing4",
                             "HandPoint1", "HandPoint2", "HandPoint3"})
        EXPECT_FALSE(st.shown(hint)) << hint;
    EXPECT_TRUE(st.buttonEnabled("DownBtn"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(st.buttonEnabled(numbered("ONBtn", n))) << "robot " << n;
    EXPECT_FALSE(st.component<Animation>("beltAnim")->enabled());
    EXPECT_FALSE(st.component<Animation>("hammer")->enabled());
    // The hammer carries no handle and no box until the stage flies it in.
    EXPECT_EQ(st.handle(), nullptr);
    EXPECT_EQ(st.object("hammer")->get<BoxCollider>(), nullptr);
}

// What the child must see or touch is in view at the camera's place of that moment; what the
// stage sends away is out of it.
bool inViewAt(float cameraX, Vec3 p, float halfW = 0, float halfH = 0) {
    return std::fabs(p.x - cameraX) + halfW <= 6.4f && std::fabs(p.y) + halfH <= 3.6f;
}
// Wholly out of view: even its edge nearest the view, `reach` from its place, lies outside.
bool outOfViewAt(float cameraX, Vec3 p, float reach) {
    return std::fabs(p.x - cameraX) - reach > 6.4f || std::fabs(p.y) - reach > 3.6f;
}

TEST(BodySeparatingScene, LayoutFitsTheCameraStations) {
    SeparatingStage st;
    const float cameras[3] = {st.position("CameraRig").x, 0.82f, 4.8f};
    ASSERT_LT(cameras[0], 0.82f);
    // The switch at both its places, and the next button before and after it flies in.
    EXPECT_TRUE(inViewAt(cameras[0], st.position("DownBtn"), 0.5f, 0.55f));
    EXPECT_TRUE(inViewAt(cameras[2], {9.4f, -2.844671f, 0}, 0.5f, 0.55f));
    EXPECT_TRUE(inViewAt(cameras[2], {8.55f, -1.55f, 0}, 0.81f, 0.81f));
    EXPECT_GT(std::fabs(st.position("nextBtn").y) - 0.81f, 3.6f)
        << "the next button starts out of view";
    for (const char* hint : {"HandPointing", "HandPointing4"}) {
        Vec3 tip = st.position(hint);
        Vec3 place = std::string(hint) == "HandPointing" ? st.position("DownBtn")
                                                         : Vec3{9.4f, -2.844671f, 0};
        EXPECT_NEAR(tip.x, place.x, 0.01f) << hint;
        EXPECT_NEAR(tip.y, place.y + 0.425f, 0.01f) << hint << " points at the top of the switch";
    }
    // The hammer comes in from out of view; the lumps ride in from out of view.
    // (The hammer's drawing reaches 0.4 to the right of its head's face, the rest goes left.)
    EXPECT_TRUE(outOfViewAt(cameras[0], st.position("hammer"), 0.4f));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(outOfViewAt(cameras[0], st.position(numbered("Coldshpe", n)), 0.75f))
            << "lump " << n;
        Vec3 button = st.position(numbered("ONBtn", n)),
             tip = st.position(numbered("HandPointing", n));
        EXPECT_TRUE(inViewAt(cameras[n - 1], button, 0.5f, 0.5f)) << "robot button " << n;
        EXPECT_TRUE(inViewAt(cameras[n - 1], tip + Vec3{0, 1.1f, 0})) << "the top of hint " << n;
        EXPECT_NEAR(tip.x, button.x, 0.01f);
        EXPECT_NEAR(tip.y, button.y + 0.425f, 0.01f);
        // Run 1 leaves each lump on the lift it rode to.
        Vec3 lump = st.position(numbered("Coldshpe", n)),
             lift = st.position(numbered("2ndpart", n));
        EXPECT_NEAR(lump.x - st.position("Boxes").x, lift.x, 1e-3) << "lump " << n;
    }
    // At the end the first robot's button, lit again, is out of view.
    EXPECT_TRUE(outOfViewAt(cameras[2], st.position("ONBtn1"), 0.5f));
    EXPECT_TRUE(outOfViewAt(cameras[2], st.position("HandPointing1"), 0.5f));
}

// Each lifted lump is well away from every place where the hammer waits (its test runs every
// frame), a short drag from the one it serves, and the hammer snapped to it meets the threshold.
TEST(BodySeparatingStage, EachLumpIsAShortDragFromItsHammer) {
    SeparatingStage st;
    playFirstRun(st);
    const float cameras[3] = {-4.2f, 0.82f, 4.8f};
    const Vec3 waiting[3] = {{-8.7f, -0.38f, 0}, {-3.11f, -0.38f, 0}, {3.03f, -0.38f, 0}};
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled(numbered("ONBtn", n)); }, 7));
        EXPECT_NEAR(st.position("CameraRig").x, cameras[n - 1], 1e-3);
        st.tap(numbered("ONBtn", n));
        ASSERT_TRUE(st.waitFor([&] { return st.handle() && st.handle()->started(); }, 9));
        const Vec3 lump = st.position(numbered("Coldshpe", n));
        for (const Vec3& w : waiting)
            EXPECT_GT(std::hypot(lump.x - w.x, lump.y - w.y), 1.5f) << "lump " << n;
        const Vec3 own = waiting[n - 1];
        EXPECT_LT(std::hypot(lump.x - own.x, lump.y - own.y), 3.5f)
            << "a short drag for lump " << n;
        // Where the hammer snaps to work is on the lump's top, not off in the air.
        Vec3 working;
        ASSERT_TRUE(hammerWorkingPlace(n, working));
        EXPECT_LE(std::hypot(lump.x - working.x, lump.y - working.y), 1.1f) << "lump " << n;
        EXPECT_GT(working.y, lump.y) << "lump " << n;
        EXPECT_TRUE(inViewAt(cameras[n - 1], lump, 0.75f, 0.45f));
        EXPECT_TRUE(inViewAt(cameras[n - 1], own, 1.3f, 0.6f)) << "the hammer waits in view";
        // The hint shown while the hammer is held points at the top of the lump.
        Vec3 tip = st.position(numbered("HandPoint", n));
        EXPECT_LT(std::hypot(tip.x - lump.x, tip.y - (lump.y + 0.45f)), 0.2f) << "hint " << n;
        // The body slides out onto the belt beside its lift.
        const Vec3 from = st.grip();
        st.press(from);
        st.moveTo(from, lump, 30);
        st.release(lump);
        st.wait(4.2);
        Vec3 body = st.position(numbered("ColdBody", n));
        EXPECT_NEAR(body.y, -1.61f, 0.02f) << "body " << n << " on the belt";
        EXPECT_NEAR(st.object(numbered("ColdBody", n))->euler().z, 0.0f, 0.01f) << "lying flat";
    }
    // The last run takes the bodies out of view.
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7));
    playFirstRun(st);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(outOfViewAt(4.8f, st.position(numbered("ColdBody", n)), 0.53f)) << "body " << n;
}

// Whatever an earlier visit left in it, every start of the scene sets HammerCount to 1.
TEST(BodySeparatingScene, EveryStartSetsHammerCountToOne) {
    for (int before : {0, 3, 4, -2, 99}) {
        GameManager::Instance().HammerCount = before;
        SeparatingStage st;
        EXPECT_EQ(st.hammerCount(), 1) << "left at " << before;
        GameManager::Instance().HammerCount = before;
        st.load();  // played again in the same process
        EXPECT_EQ(st.hammerCount(), 1) << "left at " << before << ", second visit";
    }
}

// The switch reacts only when the boxes have arrived, and not at all while the bodies are worked.
TEST(BodySeparatingStage, SwitchIsDeadWhileTheBoxesSlideAndTheBodiesAreWorked) {
    SeparatingStage st;
    st.tap("DownBtn");
    EXPECT_FALSE(st.buttonEnabled("DownBtn"));
    st.wait(2);
    st.tap("DownBtn");
    EXPECT_EQ(st.sends("TrailOn"), 1);
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 5));
    st.tap("DownBtn");
    for (int n = 1; n <= 3; ++n) {
        playBody(st, n);
        EXPECT_FALSE(st.buttonEnabled("DownBtn")) << "body " << n;
    }
    EXPECT_EQ(st.sends("TrailOn"), 2);
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7))
        << "the switch never came back";
    EXPECT_EQ(st.hammerCount(), 4);
    EXPECT_TRUE(st.shown("HandPointing4"));
}

// The second run starts new gear rotations from where the first left the gears. Each round of a
// new rotation begins at that angle again, so the gear skips back to it once a round; the first
// run's rotation, resumed, would turn on without a skip (its rounds begin at 0, one turn from
// -720).
TEST(BodySeparatingStage, SecondBeltRunStartsNewGearRotations) {
    SeparatingStage st;
    playFirstRun(st);
    for (int n = 1; n <= 3; ++n) playBody(st, n);
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 7));
    GameObject* gear = st.object("ghrari7");
    const float stood = gear->euler().z;
    ASSERT_GT(angleGap(stood, 0), 30.0f) << "pick a first run that leaves the gears turned";
    ASSERT_TRUE(st.scene().tweens().count() > 0);
    EXPECT_FALSE(st.scene().tweens().isMoving(*gear)) << "paused since the first run";
    st.tap("DownBtn");
    ASSERT_EQ(st.sends("TrailOn"), 3);
    EXPECT_TRUE(st.scene().tweens().isMoving(*gear));
    // One round: from the standing angle to -720 at 360 degrees a second; 6 degrees a frame.
    float last = gear->euler().z;
    int skips = 0;
    float after = NAN;
    for (int i = 0; i < 60 * 4; ++i) {
        st.step();
        const float now = gear->euler().z;
        if (angleGap(now, last - 6.0f) > 1.0f && std::isnan(after)) after = now;
        if (angleGap(now, last - 6.0f) > 1.0f) ++skips;
        last = now;
    }
    EXPECT_EQ(skips, 1) << "one round in four seconds";
    EXPECT_LT(angleGap(after, stood), 6.5f)
        << "stood at " << stood << ", the round began again at " << after;
}

// At the end the first robot button and its hint come back; a tap replays station 1's tweens to
// their end values and bodyChild(1), which flies no hammer in.
TEST(BodySeparatingStage, TapOnTheFirstRobotAtTheEndFliesNoHammerIn) {
    SeparatingStage st;
    playToTheEnd(st);
    ASSERT_TRUE(st.waitFor([&] { return st.position("nextBtn").y > -1.56f; }, 2))
        << "no next button";
    EXPECT_TRUE(st.buttonEnabled("ONBtn1"));
    EXPECT_TRUE(st.shown("HandPointing1"));
    const Vec3 hammerAt = st.position("hammer");
    const int flights = st.sends("Hamerdrag");
    ASSERT_EQ(flights, 3);

    // Back at the first station (the camera has left it), the child taps the robot again.
    st.object("CameraRig")->setPosition({-4.2f, 0, -10});
    st.forget();
    st.tap("ONBtn1");
    EXPECT_FALSE(st.buttonEnabled("ONBtn1"));
    EXPECT_EQ(st.sends("RoboatBtn"), 1);
    GameObject* lower = st.object("2ndpart1");
    st.wait(0.75);
    EXPECT_NEAR(lower->localPosition().y, -0.84f, 0.05f) << "the lift goes down again";
    ASSERT_TRUE(st.waitFor([&] { return st.sends("bodyChild") == 1; }, 4));
    st.wait(3.5);
    EXPECT_NEAR(lower->localPosition().y, -0.48f, 1e-4);
    EXPECT_NEAR(lower->localEuler().z, 15.15f, 1e-3);
    EXPECT_NEAR(st.object("LeftLayer1")->localEuler().z, 8.5f, 1e-3);
    EXPECT_NEAR(st.object("RightLayer1")->localEuler().z, 360 - 8.5f, 1e-3);
    EXPECT_EQ(st.object("Coldshpe1")->parent(), lower);
    st.wait(2);
    EXPECT_EQ(st.sends("Hamerdrag"), 0);
    EXPECT_EQ(st.handle(), nullptr);
    EXPECT_NEAR(st.position("hammer").x, hammerAt.x, 1e-4);
    EXPECT_NEAR(st.position("hammer").y, hammerAt.y, 1e-4);
    EXPECT_EQ(st.hammerCount(), 4);
    EXPECT_TRUE(st.buttonEnabled("nextBtn"));
    st.object("CameraRig")->setPosition({4.8f, 0, -10});
    st.tap("nextBtn");
    st.step();
    EXPECT_EQ(st.scene().name(), "Sceene-7");
}

}  // namespace
}  // namespace bw::test
