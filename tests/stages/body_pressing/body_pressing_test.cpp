// The body pressing stage on its real scene.
#include "stages/body_pressing/body_pressing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/belt_stage.h"
#include "support/button_wiring.h"

namespace bw::test {
namespace {

S2BodyMaking& stage(BeltStage& st) {
    return *st.component<S2BodyMaking>("S2BodyMaking");
}

TEST(BodyPressingScene, HasEveryObjectTheStageUses) {
    BeltStage st("Sceene-2");
    EXPECT_EQ(st.scene().roots().front()->name(), "S2BodyMaking") << "the controller starts first";
    auto& c = stage(st);
    EXPECT_EQ(c.OnBtn, "belt_switch_on");
    EXPECT_EQ(c.offBtn, "belt_switch_off");
    EXPECT_NE(st.component<Camera>("CameraRig"), nullptr);
    EXPECT_NE(st.component<Animation>("beltAnim"), nullptr);
    EXPECT_NE(st.object("BodyBoxes"), nullptr);
    EXPECT_NE(st.component<SoundSource>("shape1"), nullptr);
    EXPECT_NE(st.component<ParticleEmitter>("Particle System4"), nullptr);
    EXPECT_NE(st.component<SoundSource>("Particle System4"), nullptr);
    for (const char* hint :
         {"HandPointing", "HandPointing1", "HandPointing2", "HandPointing3", "HandPointing4"})
        EXPECT_NE(st.component<SpriteView>(hint), nullptr);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(st.component<SpriteView>(numbered("wheel", i)), nullptr);
        EXPECT_NE(st.object(numbered("nedeel", i)), nullptr);
        EXPECT_NE(st.object(numbered("lowneddel", i)), nullptr);
        EXPECT_NE(st.component<ParticleEmitter>(numbered("RawMetalAnim", i)), nullptr);
        EXPECT_NE(st.component<SoundSource>(numbered("RawMetalAnim", i)), nullptr);
        EXPECT_NE(st.object(numbered("DepthMask", i)), nullptr);
        EXPECT_NE(st.component<SoundSource>(numbered("S_", i)), nullptr);
        EXPECT_NE(st.component<ParticleEmitter>(numbered("Particle System", i)), nullptr);
    }
    for (int i = 1; i <= 19; ++i) EXPECT_NE(st.object(numbered("ghrari", i)), nullptr);
    for (int i = 1; i <= 6; ++i)
        EXPECT_NE(st.component<SpriteView>(numbered("green_", i)), nullptr);

    // Buttons: one operation each, on release, sent to the controller. The switch's look is the
    // stage's, so its tap button changes no sprite.
    expectWiring(st.scene(), "S2BodyMaking",
                 {{"DownBtn", "TrailOn", 0, true},
                  {"wheel1", "WheelBtn", 1},
                  {"wheel2", "WheelBtn", 2},
                  {"wheel3", "WheelBtn", 3},
                  {"nextBtn", "NextSceene", 0}});
}

TEST(BodyPressingScene, StartState) {
    BeltStage st("Sceene-2");
    auto& c = stage(st);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.wheelCount, 0);
    EXPECT_TRUE(st.shown("HandPointing"));
    for (const char* hint : {"HandPointing1", "HandPointing2", "HandPointing3", "HandPointing4"})
        EXPECT_FALSE(st.shown(hint)) << hint;
    EXPECT_TRUE(st.buttonEnabled("DownBtn"));
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(st.buttonEnabled(numbered("wheel", i)));
    EXPECT_FALSE(st.animating("beltAnim"));
    // The lamps light 0.1 s in, stay 0.5 s and go dark for 0.2 s, over and over.
    EXPECT_FALSE(st.shown("green_1"));
    st.wait(0.1);
    EXPECT_TRUE(st.shown("green_1"));
    EXPECT_TRUE(st.shown("green_6"));
    st.wait(0.5);
    EXPECT_FALSE(st.shown("green_1"));
    st.wait(0.2);
    EXPECT_TRUE(st.shown("green_6"));
}

// What the child must see or touch is in view at the camera's place of that moment; what the
// stage sends away is out of it.
TEST(BodyPressingScene, LayoutFitsTheCameraStations) {
    BeltStage st("Sceene-2");
    GameObject* cam = st.object("CameraRig");
    const float stations[3] = {cam->position().x, 0.82f, 4.8f};
    ASSERT_LT(stations[0], 0.82f);
    auto viewAt = [&](float x, Vec3 p, float halfW = 0, float halfH = 0) {
        return std::fabs(p.x - x) + halfW <= 6.4f && std::fabs(p.y) + halfH <= 3.6f;
    };
    EXPECT_TRUE(viewAt(stations[0], st.position("DownBtn"), 0.5f, 0.55f));
    EXPECT_TRUE(viewAt(stations[2], {9.4f, -2.844671f, 0}, 0.5f, 0.55f));
    EXPECT_TRUE(viewAt(stations[2], {8.55f, -1.55f, 0}, 0.81f, 0.81f));
    EXPECT_GT(std::fabs(st.position("nextBtn").y) - 0.81f, 3.6f)
        << "the next button starts out of view";
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(viewAt(stations[i - 1], st.position(numbered("wheel", i)), 0.6f, 0.6f))
            << "wheel " << i;
        // The wheel's hint points at the top of its wheel.
        Vec3 tip = st.position(numbered("HandPointing", i)),
             wheel = st.position(numbered("wheel", i));
        EXPECT_NEAR(tip.x, wheel.x, 0.05f);
        EXPECT_NEAR(tip.y, wheel.y + 0.56f, 0.05f);
        // Run 1 leaves each body under its press; run 2 takes it out of view.
        Vec3 body = st.position(numbered("Body", i)), press = st.position(numbered("Press", i));
        float atPress = body.x + (19.18f - st.position("BodyBoxes").x);
        EXPECT_NEAR(atPress, press.x, 1e-3) << "body " << i;
        EXPECT_FALSE(viewAt(stations[2], {atPress + 18.2f, body.y, 0}, -0.8f)) << "body " << i;
        // Slid away by the stage, the mask is hidden in the press head.
        Vec3 head = st.position(numbered("PressHead", i));
        float maskTop = body.y + 1.2f + 0.475f, maskBottom = body.y + 1.2f - 0.475f;
        EXPECT_LT(maskTop, head.y + 0.68f);
        EXPECT_GT(maskBottom, head.y - 0.62f);
    }
    // The first press's controls are out of view at the end, where the stage lights them again.
    EXPECT_FALSE(viewAt(stations[2], st.position("wheel1"), -0.6f));
}

TEST(BodyPressing, WheelWorksItsPressInTwoTaps) {
    BeltStage st("Sceene-2");
    auto& c = stage(st);
    playFirstRun(st);
    ASSERT_EQ(c.count, 2);
    st.tap("wheel1");
    EXPECT_EQ(c.wheelCount, 1);
    EXPECT_FALSE(st.buttonEnabled("wheel1"));
    EXPECT_TRUE(st.component<ParticleEmitter>("RawMetalAnim1")->emitting());
    EXPECT_TRUE(st.component<SoundSource>("RawMetalAnim1")->playing());
    st.wait(2);
    EXPECT_LT(angleGap(st.angle("nedeel1"), -70), 0.5f);
    EXPECT_LT(angleGap(st.angle("lowneddel1"), -70), 0.5f);
    ASSERT_TRUE(st.waitFor([&] { return !st.object("DepthMask1")->activeSelf(); }, 3.5));
    EXPECT_TRUE(st.buttonEnabled("wheel1"));
    EXPECT_FALSE(st.buttonEnabled("wheel2"));
    EXPECT_TRUE(st.shown("HandPointing1"));

    st.tap("wheel1");
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.wheelCount, 0);
    EXPECT_FALSE(st.buttonEnabled("wheel1"));
    EXPECT_FALSE(st.component<ParticleEmitter>("RawMetalAnim1")->emitting());
    EXPECT_FALSE(st.component<SoundSource>("RawMetalAnim1")->playing());
    for (const char* fx : {"Particle System1", "Particle System2", "Particle System3"})
        EXPECT_EQ(st.object(fx)->parent(), st.object("S_1")) << fx;
    EXPECT_EQ(st.traced("sound", "shape1").size(), 1u);
    st.wait(1);
    EXPECT_LT(angleGap(st.angle("nedeel1"), 30), 0.5f);
    EXPECT_LT(angleGap(st.angle("lowneddel1"), 63), 0.5f);
    EXPECT_FALSE(st.buttonEnabled("wheel2")) << "wheel 2 waits for the camera";
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("wheel2"); }, 1));
    EXPECT_NEAR(st.position("CameraRig").x, 0.82f, 1e-4);
    EXPECT_TRUE(st.shown("HandPointing2"));
}

// At the end the first wheel is lit again, as after the first belt stop. Its press has no mask
// left: the tap runs the first-tap steps, the missing mask is logged and skipped, and nothing
// brings the wheel back. The next button still works.
TEST(BodyPressing, EndStateTapOnWheelOne) {
    BeltStage st("Sceene-2");
    auto& c = stage(st);
    playFirstRun(st);
    playPresses(st);
    playLastRun(st);
    ASSERT_EQ(c.count, 7);
    EXPECT_TRUE(st.buttonEnabled("wheel1"));
    EXPECT_TRUE(st.shown("HandPointing1"));
    ASSERT_TRUE(st.waitFor([&] { return std::fabs(st.position("nextBtn").y + 1.55f) < 1e-3; }, 3));

    // The wheel is out of the child's view here; bring the camera back to it for the tap.
    st.object("CameraRig")->setPosition({-4.2f, 0, -10});
    st.forget();
    st.tap("wheel1");
    EXPECT_EQ(c.wheelCount, 1);
    EXPECT_FALSE(st.buttonEnabled("wheel1"));
    EXPECT_TRUE(st.component<ParticleEmitter>("RawMetalAnim1")->emitting());
    EXPECT_TRUE(st.component<SoundSource>("RawMetalAnim1")->playing());
    EXPECT_TRUE(st.scene().tweens().isMoving(*st.object("wheel1")));
    EXPECT_TRUE(st.scene().tweens().isMoving(*st.object("nedeel1")));
    auto errors = st.errors();
    EXPECT_EQ(std::count_if(
                  errors.begin(), errors.end(),
                  [](const std::string& e) { return e.find("DepthMask1") != std::string::npos; }),
              1);
    st.wait(6);
    for (auto& e : st.traced("send", "S2BodyMaking")) EXPECT_NE(e["op"], "WheelOff");
    EXPECT_FALSE(st.buttonEnabled("wheel1"));
    EXPECT_FALSE(st.shown("HandPointing1"));

    st.object("CameraRig")->setPosition({4.8f, 0, -10});
    st.tap("nextBtn");
    st.step();
    EXPECT_EQ(st.scene().name(), "Sceene-5");
}

}  // namespace
}  // namespace bw::test
