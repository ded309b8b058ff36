// The metal cooling stage on its real scene.
#include "stages/metal_cooling/metal_cooling.h"

#include <gtest/gtest.h>

#include "support/belt_stage.h"
#include "support/button_wiring.h"

namespace bw::test {
namespace {

S3MetalColling& stage(BeltStage& st) {
    return *st.component<S3MetalColling>("S3MetalColling");
}

TEST(MetalCoolingScene, HasEveryObjectTheStageUses) {
    BeltStage st("Sceene-5");
    EXPECT_EQ(st.scene().roots().front()->name(), "S3MetalColling")
        << "the controller starts first";
    auto& c = stage(st);
    EXPECT_EQ(c.OnBtn, "belt_switch_on");
    EXPECT_EQ(c.offBtn, "belt_switch_off");
    EXPECT_NE(st.component<Camera>("CameraRig"), nullptr);
    EXPECT_NE(st.component<Animation>("beltAnim"), nullptr);
    EXPECT_NE(st.object("BodyBoxes"), nullptr);
    for (const char* sound : {"Front1", "shape1", "Particle System4"})
        EXPECT_NE(st.component<SoundSource>(sound), nullptr) << sound;
    for (const char* fx : {"Particle System4", "Particle Systems1", "Particle Systems2"})
        EXPECT_NE(st.component<ParticleEmitter>(fx), nullptr) << fx;
    for (const char* hint :
         {"HandPointing", "HandPointing1", "HandPointing2", "HandPointing3", "HandPointing4"})
        EXPECT_NE(st.component<SpriteView>(hint), nullptr);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(st.component<SpriteView>(numbered("DownBtn", i)), nullptr);
        EXPECT_NE(st.component<Animation>(numbered("LoadingBar", i)), nullptr);
        EXPECT_NE(st.component<ParticleEmitter>(numbered("Particle System", i)), nullptr);
        EXPECT_NE(st.component<ParticleEmitter>(numbered("SprayPArticle", i)), nullptr);
        EXPECT_NE(st.component<SpriteView>(numbered("Coldshpe", i)), nullptr);
        EXPECT_NE(st.component<SpriteView>(numbered("ColdBody", i)), nullptr);
        EXPECT_NE(st.component<SoundSource>(numbered("S_", i)), nullptr);
    }
    for (int i = 1; i <= 19; ++i) EXPECT_NE(st.object(numbered("ghrari", i)), nullptr);

    // The stage sets the switch's and the showers' looks; their buttons change no sprite.
    expectWiring(st.scene(), "S3MetalColling",
                 {{"DownBtn", "TrailOn", 0, true},
                  {"DownBtn1", "ShowerBtn", 1, true},
                  {"DownBtn2", "ShowerBtn", 2, true},
                  {"DownBtn3", "ShowerBtn", 3, true},
                  {"nextBtn", "NextSceene", 0}});
}

TEST(MetalCoolingScene, StartState) {
    BeltStage st("Sceene-5");
    auto& c = stage(st);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.Counter1, 0);
    EXPECT_TRUE(st.shown("HandPointing"));
    EXPECT_TRUE(st.buttonEnabled("DownBtn"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(st.buttonEnabled(numbered("DownBtn", i)))
            << "the shower buttons start disabled";
        EXPECT_FALSE(st.shown(numbered("HandPointing", i)));
        EXPECT_FALSE(st.animating(numbered("LoadingBar", i)));
        EXPECT_EQ(st.alpha(numbered("Coldshpe", i)), 0.0f);
        EXPECT_EQ(st.alpha(numbered("ColdBody", i)), 0.0f);
    }
    EXPECT_FALSE(st.shown("HandPointing4"));
}

TEST(MetalCoolingScene, LayoutFitsTheCameraStations) {
    BeltStage st("Sceene-5");
    const float stations[3] = {st.position("CameraRig").x, 0.82f, 4.8f};
    auto viewAt = [&](float x, Vec3 p, float halfW = 0, float halfH = 0) {
        return std::fabs(p.x - x) + halfW <= 6.4f && std::fabs(p.y) + halfH <= 3.6f;
    };
    EXPECT_TRUE(viewAt(stations[0], st.position("DownBtn"), 0.5f, 0.55f));
    EXPECT_TRUE(viewAt(stations[2], {9.4f, -2.844671f, 0}, 0.5f, 0.55f));
    for (int i = 1; i <= 3; ++i) {
        Vec3 button = st.position(numbered("DownBtn", i));
        EXPECT_TRUE(viewAt(stations[i - 1], button, 0.5f, 0.55f)) << "shower button " << i;
        Vec3 tip = st.position(numbered("HandPointing", i));
        EXPECT_NEAR(tip.x, button.x, 0.05f);
        EXPECT_NEAR(tip.y, button.y + 0.425f, 0.05f);
        // Run 1 leaves each body under its shower; run 2 takes it out of view.
        Vec3 body = st.position(numbered("Body", i)), shower = st.position(numbered("Shower", i));
        float atShower = body.x + (19.59f - st.position("BodyBoxes").x);
        EXPECT_NEAR(atShower, shower.x, 1e-3) << "body " << i;
        EXPECT_FALSE(viewAt(stations[2], {atShower + 17.8f, body.y, 0}, -0.8f)) << "body " << i;
    }
    // beltStop shows both switch hints every time: each one is out of view while the switch is
    // at the other place.
    EXPECT_FALSE(viewAt(stations[2], st.position("HandPointing"), -0.6f));
    EXPECT_FALSE(viewAt(stations[0], st.position("HandPointing4"), -0.5f));
    EXPECT_FALSE(viewAt(stations[2], st.position("DownBtn1"), -0.5f));
}

// From alpha 0 the cold look comes in 143 steps of 0.007, one a frame, and ends just above 1;
// the shower button comes back 2 s later.
TEST(MetalCooling, FadeTakes143Steps) {
    BeltStage st("Sceene-5");
    auto& c = stage(st);
    c.startRoutine(c.coolingBodyClor(1));
    st.step(59);
    EXPECT_EQ(st.alpha("Coldshpe1"), 0.0f) << "the fade waits 1 s";
    int steps = 0;
    float last = 0;
    while (st.alpha("Coldshpe1") < 1 && steps < 400) {
        st.step();
        float now = st.alpha("Coldshpe1");
        if (now != last) ++steps;
        last = now;
    }
    EXPECT_EQ(steps, 143);
    EXPECT_GT(st.alpha("Coldshpe1"), 1.0f);
    EXPECT_LT(st.alpha("Coldshpe1"), 1.002f);
    EXPECT_FLOAT_EQ(st.alpha("ColdBody1"), st.alpha("Coldshpe1"));
    EXPECT_EQ(st.component<SpriteView>("ColdBody1")->color.r, 1.0f);
    st.wait(1.9);
    EXPECT_FALSE(st.buttonEnabled("DownBtn1"));
    st.wait(0.2);
    EXPECT_TRUE(st.buttonEnabled("DownBtn1"));
    EXPECT_TRUE(st.shown("HandPointing1"));
}

// Only the cold shape's alpha ends the fade: a shape already shown skips it, and the body
// stays as it is.
TEST(MetalCooling, ColdBodySkipsTheFade) {
    BeltStage st("Sceene-5");
    auto& c = stage(st);
    st.component<SpriteView>("Coldshpe2")->color = {1, 1, 1, 1};
    c.startRoutine(c.coolingBodyClor(2));
    st.wait(2.9);
    EXPECT_EQ(st.alpha("ColdBody2"), 0.0f);
    EXPECT_EQ(st.alpha("Coldshpe2"), 1.0f);
    EXPECT_FALSE(st.buttonEnabled("DownBtn2"));
    st.wait(0.2);
    EXPECT_TRUE(st.buttonEnabled("DownBtn2"));
    EXPECT_TRUE(st.shown("HandPointing2"));
}

// A scene without the cold shape has nothing to end the fade: the step is logged and skipped,
// and the shower button still comes back.
TEST(MetalCooling, MissingColdShapeSkipsTheFade) {
    BeltStage st("Sceene-5");
    auto& c = stage(st);
    st.object("Coldshpe3")->setActive(false);
    c.startRoutine(c.coolingBodyClor(3));
    st.wait(3.1);
    EXPECT_EQ(st.alpha("ColdBody3"), 0.0f);
    EXPECT_TRUE(st.buttonEnabled("DownBtn3"));
    auto errors = st.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Coldshpe3"), std::string::npos) << errors[0];
}

TEST(MetalCooling, ShowerRunsInTwoTaps) {
    BeltStage st("Sceene-5");
    auto& c = stage(st);
    playFirstRun(st);
    ASSERT_TRUE(st.buttonEnabled("DownBtn1"));
    st.tap("DownBtn1");
    EXPECT_EQ(c.ShowerCount, 1);
    EXPECT_FALSE(st.buttonEnabled("DownBtn1"));
    EXPECT_EQ(st.component<SpriteView>("DownBtn1")->sprite, "belt_switch_on");
    EXPECT_TRUE(st.component<SoundSource>("Front1")->playing());
    EXPECT_TRUE(st.animating("LoadingBar1"));
    EXPECT_TRUE(st.component<ParticleEmitter>("Particle System1")->emitting());
    EXPECT_TRUE(st.component<ParticleEmitter>("SprayPArticle1")->emitting());
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn1"); }, 6));
    st.tap("DownBtn1");
    EXPECT_EQ(c.Counter1, 1);
    EXPECT_EQ(c.ShowerCount, 0);
    EXPECT_FALSE(st.component<SoundSource>("Front1")->playing());
    EXPECT_EQ(st.component<SpriteView>("DownBtn1")->sprite, "belt_switch_off");
    EXPECT_FALSE(st.animating("LoadingBar1"));
    EXPECT_FALSE(st.component<ParticleEmitter>("Particle System1")->emitting());
    for (const char* fx : {"Particle Systems1", "Particle Systems2"}) {
        EXPECT_EQ(st.object(fx)->parent(), st.object("S_1")) << fx;
        EXPECT_NEAR(st.object(fx)->localPosition().y, 0.5f, 1e-5) << fx;
    }
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn2"); }, 2));
    EXPECT_EQ(c.ac, 2);
    EXPECT_NEAR(st.position("CameraRig").x, 0.82f, 1e-4);
}

// At the end the first shower is lit again. Its body is cold already, so the fade is skipped;
// the second tap repeats the sounds and sparkles, but no camera slide or belt stop follows and
// the button stays off. The next button still works.
TEST(MetalCooling, EndStateReplayOfShowerOne) {
    BeltStage st("Sceene-5");
    auto& c = stage(st);
    playFirstRun(st);
    playShowers(st);
    playLastRun(st);
    ASSERT_EQ(c.count, 4);
    ASSERT_EQ(c.Counter1, 3);
    EXPECT_TRUE(st.buttonEnabled("DownBtn1"));
    EXPECT_TRUE(st.shown("HandPointing1"));
    ASSERT_TRUE(st.waitFor([&] { return std::fabs(st.position("nextBtn").y + 1.55f) < 1e-3; }, 3));

    // The button is out of the child's view here; bring the camera back to it for the taps.
    st.object("CameraRig")->setPosition({-4.2f, 0, -10});
    const float cold = st.alpha("Coldshpe1");
    st.tap("DownBtn1");
    EXPECT_EQ(c.ShowerCount, 1);
    EXPECT_TRUE(st.component<SoundSource>("Front1")->playing());
    st.wait(2.8);
    EXPECT_EQ(st.alpha("Coldshpe1"), cold) << "a cold body skips the fade";
    EXPECT_FALSE(st.buttonEnabled("DownBtn1"));
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn1"); }, 0.5));

    st.forget();
    st.tap("DownBtn1");
    EXPECT_EQ(c.Counter1, 4);
    EXPECT_EQ(c.ShowerCount, 0);
    EXPECT_EQ(st.traced("sound", "shape1").size(), 1u);
    EXPECT_EQ(st.traced("particles", "Particle Systems1").size(), 1u);
    st.wait(3);
    EXPECT_NEAR(st.position("CameraRig").x, -4.2f, 1e-4) << "no camera slide";
    EXPECT_FALSE(st.buttonEnabled("DownBtn"));
    EXPECT_FALSE(st.buttonEnabled("DownBtn1"));
    EXPECT_FALSE(st.buttonEnabled("DownBtn2"));
    EXPECT_EQ(c.count, 4);

    st.object("CameraRig")->setPosition({4.8f, 0, -10});
    st.tap("nextBtn");
    st.step();
    EXPECT_EQ(st.scene().name(), "Sceene-4");
}

}  // namespace
}  // namespace bw::test
