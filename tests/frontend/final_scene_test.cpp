// The final showcase on its real scene: the chosen colours, the pan, the buttons and the ad.
#include "frontend/final_scene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/game_manager.h"
#include "core/tap_button.h"
#include "frontend/frontend_fixture.h"
#include "platform/particle_emitter.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "support/button_wiring.h"

namespace bw::test {
namespace {

// Brace lists fill this in the order tank, back rim, front rim, so {1, 4, 5} means tank 1, back 4
// and front 5. The numbers are not checked here, which lets tests pass values such as -1 or 42.
struct Colours {
    int tank, back, front;
};

class Showcase : public ::testing::Test, public Frontend {
  protected:
    // The numbers go into the GameManager singleton, not into the scene, so they survive a load.
    // Call this before the frame that runs the scene's start hooks, because the colours are read
    // there.
    void paint(Colours c) {
        GameManager& state = GameManager::Instance();
        state.tankcolor = c.tank;
        state.backRim = c.back;
        state.FrontRim = c.front;
    }
    // The part must be in the loaded scene and carry a SpriteView, as the looked-up pointer is
    // used unchecked.
    std::string spriteOf(const std::string& name) { return component<SpriteView>(name)->sprite; }
    // Steps whole frames until the engine clock reaches t. The 1e-9 keeps a rounding error in the
    // summed steps from costing one frame too many. Time only goes forward, so a t already passed
    // runs nothing.
    void runTo(double t) {
        while (now() < t - 1e-9) frames(1);
    }
};

TEST_F(Showcase, HasEveryObjectTheShowcaseUses) {
    load("Final Scene");
    EXPECT_EQ(scene().roots().front()->name(), "FinalScene") << "the controller starts first";
    auto* showcase = component<FinalScene>("FinalScene");
    ASSERT_NE(showcase, nullptr);
    // Every colour number 0..6 has its own sprite in each list.
    for (const auto* list : {&showcase->backrim, &showcase->Frontkrim, &showcase->tank}) {
        EXPECT_EQ(list->size(), 7u);
        // The set drops repeats, so equal sizes mean that no sprite is listed twice.
        EXPECT_EQ(std::set<std::string>(list->begin(), list->end()).size(), list->size())
            << "one sprite a colour";
    }
    for (const char* part : {"BackRim", "Frontrim", "Body2"})
        EXPECT_NE(component<SpriteView>(part), nullptr) << part;
    for (const char* tire : {"Tire_1", "Tire_2"}) EXPECT_NE(object(tire), nullptr) << tire;
    EXPECT_NE(object("Bike"), nullptr);
    ASSERT_NE(component<Camera>("CameraRig"), nullptr);
    EXPECT_FLOAT_EQ(object("CameraRig")->position().z, -10);
    expectWiring(scene(), "FinalScene",
                 {{"home", "home"}, {"replay", "reply"}, {"rate us", "RateUs"}});
    // They wait out of view, above it, until the pan ends.
    for (const char* button : {"home", "replay", "rate us"}) {
        GameObject* o = object(button);
        ASSERT_NE(o, nullptr) << button;
        // For home, which waits at y 4.5, this is 3.9 against 3.6.
        EXPECT_GT(o->position().y - 0.6f, 3.6f) << button;
    }
    EXPECT_NE(component<ParticleEmitter>("endtask"), nullptr);
    EXPECT_NE(component<SoundSource>("endtask"), nullptr);
    EXPECT_NE(component<ParticleEmitter>("task"), nullptr);
}

TEST_F(Showcase, EachPartShowsItsOwnChosenColour) {
    // The cases reach both ends of the seven sprites, 0 and 6. Where the three numbers differ, a
    // part that read another part's number would show the wrong sprite.
    const Colours cases[] = {{1, 4, 5}, {6, 0, 3}, {2, 5, 1}, {0, 0, 0}};
    for (const Colours& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tank " << c.tank << ", back " << c.back << ", front " << c.front);
        paint(c);
        load("Final Scene");
        // Loading alone leaves the scene's own sprites in place; the chosen ones appear once the
        // start hooks run in this frame.
        frames(1);
        auto* showcase = component<FinalScene>("FinalScene");
        EXPECT_EQ(spriteOf("Body2"), showcase->tank[static_cast<size_t>(c.tank)]);
        EXPECT_EQ(spriteOf("BackRim"), showcase->backrim[static_cast<size_t>(c.back)]);
        EXPECT_EQ(spriteOf("Frontrim"), showcase->Frontkrim[static_cast<size_t>(c.front)]);
    }
    // Three different numbers, three different pictures.
    paint({1, 4, 5});
    load("Final Scene");
    frames(1);
    // The loop above compares against the lists themselves and would pass if a list were in the
    // wrong order. These literal names tie each number to its picture.
    EXPECT_EQ(spriteOf("Body2"), "bike_tank_1");
    EXPECT_EQ(spriteOf("BackRim"), "bike_backrim_4");
    EXPECT_EQ(spriteOf("Frontrim"), "bike_frontrim_5");
}

TEST_F(Showcase, WritesTheThreeColourNumbersToTheLogInOrder) {
    paint({3, 2, 6});
    load("Final Scene");
    frames(1);
    auto logged = lines("log");
    // An assertion that stops the test here, since the lines below index the first three entries.
    // Further log lines are allowed.
    ASSERT_GE(logged.size(), 3u);
    EXPECT_EQ(logged[0], "3");
    EXPECT_EQ(logged[1], "2");
    EXPECT_EQ(logged[2], "6");
}

// A colour number that a list does not cover keeps the scene's own sprite and logs one line.
TEST_F(Showcase, AColourOutsideItsListKeepsTheScenesSprite) {
    struct Case {
        const char* part;
        Colours colours;
    };
    // In each case just one number is out of range, so a single part should complain. 7 is the
    // first index past the seven sprites, 42 lies far beyond, and the negative ones test the lower
    // end.
    const Case cases[] = {{"Body2", {7, 1, 1}},
                          {"Body2", {-1, 1, 1}},
                          {"BackRim", {1, 42, 1}},
                          {"Frontrim", {1, 1, -3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        paint(c.colours);
        load("Final Scene");
        // Read before the first frame, while the sprite is still the one from the scene file. The
        // trace is then cleared so that only lines logged by the start hooks are counted.
        std::string own = spriteOf(c.part);
        forget();
        frames(1);
        EXPECT_EQ(spriteOf(c.part), own);
        int mentions = 0;
        for (const std::string& line : lines("log"))
            if (line.find(c.part) != std::string::npos) ++mentions;
        EXPECT_EQ(mentions, 1);
        EXPECT_TRUE(lines("error").empty());
        // The rest of the showcase goes on.
        EXPECT_TRUE(scene().tweens().isMoving(*object("CameraRig")));
    }
}

// Where the showcase's moving parts stand on its clock: the wheels turn at 160 degrees a second
// (from 0 the target -2080 is -1720, 10.75 s a round), the motorcycle moves for 3 s, the camera
// pans from 3 s to 8 s, and the buttons wait above the view until then.
TEST_F(Showcase, ItsPartsMoveOnTheShowcasesClock) {
    enum class What { Angle, X, Y };
    struct Sample {
        double t;
        const char* object;
        What what;
        float value;
        float tolerance;
        const char* why;
    };
    // Keep these in ascending time, because runTo cannot go back. Angles are compared within
    // 0..360: after 5.5 s the wheel has turned 5.5 * 160 = 880 degrees backwards, and -880 + 3 *
    // 360 = 200. One frame of 1/60 s turns it about 2.7 degrees, so a tolerance of 1 still catches
    // a slip of one frame.
    const Sample samples[] = {
        {0.1, "Tire_1", What::Angle, 344, 1, "-16 degrees"},
        {0.1, "Tire_2", What::Angle, 344, 1, "-16 degrees"},
        {1.5, "Bike", What::X, -0.65f, 0.01f, "half way from -1"},
        {1.5, "Bike", What::Y, -0.165f, 0.01f, "half way from 0"},
        {2.0, "Tire_1", What::Angle, 40, 1, "-320 degrees"},
        {3.0, "Bike", What::X, -0.3f, 1e-4f, "arrived"},
        {3.0, "Bike", What::Y, -0.33f, 1e-4f, "arrived"},
        {3.0, "CameraRig", What::X, 0, 1e-4f, "the pan waits 3 s"},
        {5.5, "CameraRig", What::X, 2.4f, 0.01f, "half way"},
        {5.5, "Tire_2", What::Angle, 200, 1, "-880 degrees"},
        {7.9, "home", What::Y, 4.5f, 1e-4f, "the buttons wait for the pan"},
        {8.0, "CameraRig", What::X, 4.8f, 1e-4f, "the pan ends"},
        {10.1, "home", What::X, 3, 1e-4f, "in after 2 s"},
        {10.1, "home", What::Y, 1, 1e-4f, "in after 2 s"},
        {10.1, "rate us", What::X, 7, 1e-4f, "in after 2 s"},
    };
    load("Final Scene");
    for (const Sample& s : samples) {
        runTo(s.t);
        GameObject* o = object(s.object);
        float got = s.what == What::Angle ? o->localEuler().z
                    : s.what == What::X   ? o->localPosition().x
                                          : o->localPosition().y;
        EXPECT_NEAR(got, s.value, s.tolerance) << s.object << " at " << s.t << " s: " << s.why;
    }
}

TEST_F(Showcase, AsksForTheInterstitialOnlyWhenThePanEnds) {
    load("Final Scene");
    // 7.95 s and 8.05 s lie on either side of the pan's end at 8 s, so the call has to fall
    // between them.
    runTo(7.95);
    EXPECT_EQ(count("ad", "showInterstitial"), 0);
    EXPECT_NEAR(object("home")->position().y, 4.5f, 1e-4) << "the buttons wait for the pan";
    runTo(8.05);
    auto shown = traced("ad", "showInterstitial");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0]["t"].get<double>(), 8.0, 1.0 / 60);
    // A fresh one is requested right after the show.
    auto made = traced("ad", "createInterstitial");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["frame"], shown[0]["frame"]);
    // Gathers the ad calls since the load in trace order. Comparing the whole list checks the
    // order and also that the showcase made no other ad call up to now.
    std::vector<std::string> order;
    for (auto& e : events)
        if (e["ev"] == "ad") order.push_back(e["call"]);
    EXPECT_EQ(order, (std::vector<std::string>{"showInterstitial", "createInterstitial",
                                               "loadInterstitial"}))
        << "shown first: the one requested after it is for the next show";
    EXPECT_NEAR(object("CameraRig")->position().x, 4.8f, 1e-4);
    EXPECT_FALSE(scene().tweens().isMoving(*object("Tire_1"))) << "the wheels stop";
    EXPECT_FALSE(scene().tweens().isMoving(*object("Tire_2")));
    // With the buttons come the success effects and the fanfare.
    std::set<std::string> played;
    // Only plays from the frame of the ad show count, so an effect that starts a frame early or
    // late fails the comparison. The set shows which objects played, not how often.
    for (auto& e : events)
        if ((e["ev"] == "particles" || e["ev"] == "sound") && e["frame"] == shown[0]["frame"] &&
            e["action"] == "play")
            played.insert(e["ev"].get<std::string>() + " " + e["object"].get<std::string>());
    EXPECT_EQ(played,
              (std::set<std::string>{"particles endtask", "particles task", "sound endtask"}));
}

TEST_F(Showcase, HomeAndReplyLoadTheirScenesLeavingTheGameStateAlone) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"home", "MainMenu"}, Case{"replay", "Sceene-1"}}) {
        SCOPED_TRACE(c.button);
        // Three different numbers, none of them 0, so that a reset to 0 or a mix-up during the
        // scene change would show in the checks below.
        paint({3, 2, 6});
        load("Final Scene");
        // The pan ends at 8 s and the buttons take 2 s to come in, so by 10.5 s they stand still
        // where tap aims.
        seconds(10.5);
        tap(c.button);
        frames(2);
        EXPECT_EQ(sceneName(), c.scene);
        const GameManager& state = GameManager::Instance();
        EXPECT_EQ(state.tankcolor, 3);
        EXPECT_EQ(state.backRim, 2);
        EXPECT_EQ(state.FrontRim, 6);
    }
}

}  // namespace
}  // namespace bw::test
