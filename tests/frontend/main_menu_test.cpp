// The main menu on its real scene: buttons, lights, privacy panel, exit dialog, loading.
#include "frontend/main_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ads/ads_manager.h"
#include "core/tap_button.h"
#include "frontend/frontend_fixture.h"
#include "platform/sound_source.h"
#include "platform/sprite_catalogue.h"
#include "platform/sprite_view.h"
#include "platform/ui_button.h"
#include "support/button_wiring.h"

namespace bw::test {
namespace {

const Vec3 kDialogAway{-8.28f, 0, 0};

class MainMenu : public ::testing::Test, public Frontend {
  protected:
    void SetUp() override { load("MainMenu"); }

    // Play and rate us have flown in and the lights blink.
    void settle() { seconds(4.5); }
    void runTo(double t) {
        while (now() < t - 1e-9) frames(1);
    }
    Vec3 dialog() { return object("to-exit--")->position(); }
    bool buttonsEnabled() {
        return component<TapButton>("playBtn")->enabled() &&
               component<TapButton>("RateUsBtn")->enabled() &&
               component<UiButton>("PrivacyPolicies")->enabled();
    }
    bool policyOpen() { return object("Policy")->activeInHierarchy(); }
};

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01) << what;
    EXPECT_NEAR(a.y, b.y, 0.01) << what;
}

TEST_F(MainMenu, HasEveryObjectTheMenuUses) {
    EXPECT_EQ(scene().roots().front()->name(), "MAinScript") << "the controller starts first";
    auto* menu = component<MAinScript>("MAinScript");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Policy.get(), object("Policy"));
    EXPECT_EQ(menu->CloseBtns.get(), object("CloseBtns"));
    EXPECT_EQ(menu->FillingBar.get(), object("FillingBar"));
    EXPECT_EQ(menu->LoadingBg.get(), object("LoadingBg"));
    EXPECT_NE(component<AdsManager>("AdsManager"), nullptr);
    ASSERT_NE(component<Camera>("CameraRig"), nullptr);
    EXPECT_FLOAT_EQ(object("CameraRig")->position().z, -10);

    // Start states the menu assumes: panel, close button and loading screen hidden, lights off.
    for (const char* hidden : {"Policy", "CloseBtns", "LoadingBg"})
        EXPECT_FALSE(object(hidden)->activeSelf()) << hidden;
    for (int i = 1; i <= 4; ++i) {
        auto* light = component<SpriteView>("Light" + std::to_string(i));
        ASSERT_NE(light, nullptr) << i;
        EXPECT_FALSE(light->enabled()) << "Light" << i;
    }

    expectWiring(scene(), "MAinScript",
                 {{"playBtn", "PlayBtn"},
                  {"RateUsBtn", "Rateus"},
                  {"CloseBtns", "CloseBtn"},
                  {"yes", "yes"},
                  {"no", "No"}});
    auto* privacy = component<UiButton>("PrivacyPolicies");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(component<TapButton>("PrivacyPolicies"), nullptr)
        << "the privacy button is the engine's UI button";
    EXPECT_EQ(privacy->target.get(), object("MAinScript"));
    EXPECT_EQ(privacy->onClick, "PrivacyPolicy");

    // The exit dialog waits wholly out of view, where No sends it back.
    GameObject* exitDialog = object("to-exit--");
    expectNear(exitDialog->position(), kDialogAway, "to-exit--");
    float width = component<SpriteView>("to-exit--")->size().x * exitDialog->localScale().x;
    EXPECT_LE(width, 3.7f);
    EXPECT_LT(kDialogAway.x + width / 2, -6.4f);

    // The bar grows from its left end, from nothing to exactly the frame's trough.
    auto* bar = component<SpriteView>("FillingBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->size().x, 0);
    EXPECT_FLOAT_EQ(bar->pivot().x, 0);
    EXPECT_NEAR(object("FillingBar")->position().x, object("LoadBarFrame")->position().x - 4.8f,
                1e-4);
    EXPECT_NE(component<SoundSource>("Music"), nullptr);
}

TEST_F(MainMenu, ButtonsFlyInAndTheLightsBlinkOnceRateUsHasArrived) {
    frames(1);
    expectNear(object("playBtn")->position(), {8, -1.5f, 0}, "playBtn waits out of view");
    // Rate us lands at 4 s; the lights go on 0.3 s later, for 0.5 s, and off for 0.4 s. It swings
    // to 1080 degrees, which from 0 is 720, in 3 s with ease-out-expo, its first step in the frame
    // in which it lands: 720 (1 - 2^(-10 s / 3)) with s = t - 4 + 1/60, read in 0..360, sampled
    // where the curve has slowed down.
    struct Sample {
        double t;
        bool lit;
        std::optional<float> rateUsAngle;
    };
    for (const Sample& s : {Sample{4.25, false, {}}, Sample{4.35, true, {}}, Sample{4.75, true, {}},
                            Sample{4.85, false, {}}, Sample{5.15, false, 311.4f},
                            Sample{5.25, true, 321.4f}, Sample{5.75, false, 347.8f}}) {
        runTo(s.t);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(component<SpriteView>("Light" + std::to_string(i))->enabled(), s.lit)
                << "Light" << i << " at " << s.t << " s";
        if (s.rateUsAngle) {
            EXPECT_NEAR(object("RateUsBtn")->localEuler().z, *s.rateUsAngle, 0.5f)
                << "rate us at " << s.t << " s";
        }
    }
    expectNear(object("playBtn")->position(), {2.8f, -1.5f, 0}, "playBtn");
    expectNear(object("RateUsBtn")->position(), {1.37f, -2.41f, 0}, "RateUsBtn");
}

TEST_F(MainMenu, PlayLoadsTheFirstStageAboutSixPointFourSecondsLater) {
    settle();
    tap("playBtn");
    auto play = traced("send");
    ASSERT_FALSE(play.empty());
    double pressed = play.back()["t"].get<double>();
    EXPECT_EQ(play.back()["op"], "PlayBtn");
    EXPECT_TRUE(object("LoadingBg")->activeInHierarchy());
    EXPECT_FALSE(buttonsEnabled());

    runTo(pressed + 3);
    EXPECT_NEAR(component<SpriteView>("FillingBar")->size().x, 4.5f, 0.05f) << "1.5 units a second";
    while (sceneName() == "MainMenu" && now() < pressed + 10) frames(1);
    ASSERT_EQ(sceneName(), "Sceene-1");
    EXPECT_NEAR(now() - pressed, 6.4, 0.1);
}

// Back does nothing while the menu is loading, showing its privacy panel or its exit dialog.
TEST_F(MainMenu, BackIsIgnoredOutsideTheIdleMenu) {
    struct Case {
        const char* name;
        std::function<void(MainMenu&)> open;
        Vec3 dialogAt;
    };
    const Case cases[] = {
        {"loading", [](MainMenu& m) { m.tap("playBtn"); }, kDialogAway},
        {"privacy panel", [](MainMenu& m) { m.tap("PrivacyPolicies"); }, kDialogAway},
        {"exit dialog",
         [](MainMenu& m) {
             m.back();
             m.seconds(1.2);
         },
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("MainMenu");
        settle();
        c.open(*this);
        forget();
        back();
        seconds(1.2);
        EXPECT_EQ(count("ad", "videoReady"), 0) << "no video asked for";
        expectNear(dialog(), c.dialogAt, "to-exit--");
        EXPECT_FALSE(scene().tweens().isMoving(*object("to-exit--")));
    }
}

// A press on "no" or on the privacy panel's close button that began before loading and ends after
// it (a second finger, or quick taps) leaves the loading menu as it is: no button and no Back.
TEST_F(MainMenu, AnswersThatEndAfterLoadingBeganReArmNothing) {
    for (const char* op : {"No", "CloseBtn"}) {
        SCOPED_TRACE(op);
        load("MainMenu");
        settle();
        tap("playBtn");
        ASSERT_TRUE(object("LoadingBg")->activeInHierarchy());
        engine.invoke(object("MAinScript")->ref(), op);
        forget();
        frames(1);
        EXPECT_FALSE(buttonsEnabled());
        EXPECT_FALSE(component<MAinScript>("MAinScript")->check);
        back();
        seconds(1.2);
        EXPECT_EQ(count("ad", "videoReady"), 0) << "no video asked for";
        expectNear(dialog(), kDialogAway, "to-exit--");
    }
}

TEST_F(MainMenu, DisabledPrivacyButtonOpensNoPanel) {
    struct Case {
        const char* name;
        std::function<void(MainMenu&)> open;
    };
    const Case cases[] = {
        {"while loading", [](MainMenu& m) { m.tap("playBtn"); }},
        {"under the exit dialog",
         [](MainMenu& m) {
             m.back();
             m.seconds(1.2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("MainMenu");
        settle();
        c.open(*this);
        tap("PrivacyPolicies");
        EXPECT_FALSE(policyOpen());
        EXPECT_FALSE(object("CloseBtns")->activeInHierarchy());
    }
}

TEST_F(MainMenu, PrivacyPanelOpensAndCloses) {
    settle();
    tap("PrivacyPolicies");
    EXPECT_TRUE(policyOpen());
    EXPECT_TRUE(object("CloseBtns")->activeInHierarchy());
    EXPECT_FALSE(buttonsEnabled());
    tap("CloseBtns");
    EXPECT_FALSE(policyOpen());
    EXPECT_FALSE(object("CloseBtns")->activeInHierarchy());
    EXPECT_TRUE(buttonsEnabled());
    // Back is armed again.
    back();
    EXPECT_TRUE(scene().tweens().isMoving(*object("to-exit--")));
}

TEST_F(MainMenu, BackAsksForTheVideoAndMovesTheDialogInTheSameFrame) {
    settle();
    forget();
    engine.input().push({InputEvent::Type::BackDown, 0, {}});
    frames(1);
    auto asked = traced("ad", "videoReady");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["frame"].get<int64_t>(), engine.frameCount());
    EXPECT_TRUE(scene().tweens().isMoving(*object("to-exit--")));
    EXPECT_FALSE(buttonsEnabled());
    // One hold opens it once: holding on asks for nothing more.
    seconds(1.2);
    EXPECT_EQ(count("ad", "videoReady"), 1);
    expectNear(dialog(), {0, 0, 0}, "the dialog arrives without waiting for the ad");
}

TEST_F(MainMenu, NoThenBackOpensTheDialogAgainWithAnotherVideo) {
    settle();
    back();
    seconds(1.2);
    tap("no");
    seconds(1);
    expectNear(dialog(), kDialogAway, "No sends it back");
    EXPECT_TRUE(buttonsEnabled());
    back();
    seconds(1.2);
    expectNear(dialog(), {0, 0, 0}, "Back brings it again");
    EXPECT_EQ(count("ad", "videoReady"), 2);
}

TEST_F(MainMenu, YesQuits) {
    settle();
    back();
    seconds(1.2);
    tap("yes");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenu, FullScreenOffAndLandscapeLeft) {
    frames(2);
    EXPECT_FALSE(engine.app().fullScreenRequested());
    EXPECT_EQ(engine.app().orientation(), "landscape-left");
}

// A menu whose scene lacks the bar still goes on to the first stage instead of waiting for ever.
TEST(MainMenuWithoutABar, PlayStillLoadsTheFirstStage) {
    Frontend f;
    auto file = nlohmann::json::parse(R"({"objects": [
        {"name": "MAinScript", "components": [{"type": "MAinScript"}]},
        {"name": "CameraRig", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})");
    ASSERT_EQ(f.engine.loadSceneFromJson("MainMenu", file, "bare menu"), "");
    f.frames(1);
    f.engine.invoke(f.object("MAinScript")->ref(), "PlayBtn");
    f.frames(3);
    EXPECT_EQ(f.sceneName(), "Sceene-1");
}

}  // namespace
}  // namespace bw::test
