// The colouring stage: its scene, and the rules a walkthrough does not show.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/tap_button.h"
#include "platform/box_collider.h"
#include "platform/particle_emitter.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/bike_colouring/bike_colouring.h"
#include "stages/bike_colouring/sprayer_drag.h"
#include "support/real_scene.h"

namespace bw {
namespace {

using test::RealScene;

// Picks colour n and waits until the sprayer rests at its start place.
void pick(RealScene& s, int n) {
    // Goes straight to the stage with the number, so no tap is played and the panel's buttons take
    // no part.
    s.component<S9BikeColoring>("BikeColoring")->coloringBtn(n);
    s.wait(1.1);
}

// The collider is dereferenced unchecked, so the sprayer must have one by now; the tests call this
// after pick(). The centre is a world position and goes stale once the sprayer moves.
Vec3 grabPoint(RealScene& s) {
    return s.object("SprayerWire")->get<BoxCollider>()->worldCenter();
}

// Where to hold the pointer so that the sprayer's foot stands at `foot`.
Vec3 pointerFor(RealScene& s, Vec3 foot, Vec3 grab) {
    // The sprayer's position is read at the call, so the offset is right while the sprayer still
    // stands where `grab` was measured. With the sprayer at (1, 2) and the grab at (2, 6) the
    // offset is (1, 4), and a foot at (-4.67, -3.475) gives a pointer at (-3.67, 0.525).
    return foot + (grab - s.object("SprayerWire")->position());
}

TEST(BikeColouringScene, HasEveryObjectTheStageUses) {
    RealScene s("Seeen-9");
    EXPECT_EQ(s.scene().roots().front()->name(), "BikeColoring");
    for (int n = 1; n <= 6; ++n) {
        std::string k = std::to_string(n);
        for (const char* layer : {"Shape", "BackRim", "FrontRim"}) {
            auto* v = s.component<SpriteView>(layer + k);
            ASSERT_NE(v, nullptr) << layer << n;
            // Painting raises a layer's alpha, so a layer that started at 1 would leave nothing to
            // paint.
            EXPECT_LT(v->color.a, 1.0f) << layer << n;
        }
        EXPECT_NE(s.component<ParticleEmitter>("Particle System" + k), nullptr) << n;
        auto* button = s.component<TapButton>("colour" + k);
        ASSERT_NE(button, nullptr) << n;
        EXPECT_EQ(button->ObjectNumber, n);
        EXPECT_EQ(button->TouchUp, "coloringBtn");
        EXPECT_EQ(button->TouchDown, "");
    }
    for (int p = 0; p <= 2; ++p)
        EXPECT_NE(s.component<SpriteView>("HandPointing" + std::to_string(p)), nullptr);
    EXPECT_NE(s.component<SoundSource>("SprayerWire"), nullptr);
    EXPECT_NE(s.component<SoundSource>("bg 1"), nullptr);
    EXPECT_NE(s.object("Buttons"), nullptr);
    // The message after << is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

TEST(BikeColouring, TheColourStoredIsTheOneOfTheGrabThatFinishedThePart) {
    auto& game = GameManager::Instance();
    RealScene s("Seeen-9");
    Vec3 tank{-4.67f, -3.475f, 0};
    pick(s, 1);
    Vec3 grab = grabPoint(s);
    s.press(grab);
    s.step();
    s.moveTo(pointerFor(s, tank, grab));
    s.wait(1);  // some red
    // The colour number is stored while the tank is still being painted, not just when it is
    // finished.
    EXPECT_EQ(game.tankcolor, 1);
    float red = s.component<SpriteView>("Shape1")->color.a;
    EXPECT_GT(red, 0.1f);
    s.release(pointerFor(s, tank, grab));
    s.step();
    // A release clears onetime: the sound waits for the sprayer to leave the region first.
    pick(s, 4);
    // The second pick has brought the sprayer back to its start place, so the grab point is
    // measured afresh.
    grab = grabPoint(s);
    s.press(grab);
    s.step();
    s.moveTo(pointerFor(s, tank, grab));
    ASSERT_TRUE(s.waitFor([] { return S9BikeColoring::SprayCount == 1; }, 6));
    EXPECT_EQ(game.tankcolor, 4);
    EXPECT_FALSE(game.Rect1);
    // The unfinished red layer stays as the first grab left it: finishing in colour 4 neither
    // fades nor completes it.
    EXPECT_NEAR(s.component<SpriteView>("Shape1")->color.a, red, 1e-6f);
}

TEST(BikeColouring, TheBackRimPaintsAtOnceWhenTheSprayerIsGrabbedAtItsRestPlace) {
    auto& game = GameManager::Instance();
    RealScene s("Seeen-9");
    // Set after the scene is built, since entering puts the count back to 0. A count of 1 means
    // the tank is done and the back rim is next.
    S9BikeColoring::SprayCount = 1;
    pick(s, 3);
    s.press(grabPoint(s));
    // No pointer move follows the press: the rest place itself must already count as on the back
    // rim.
    s.step(2);
    EXPECT_EQ(game.backRim, 3);
    EXPECT_GT(s.component<SpriteView>("BackRim3")->color.a, 0.0f);
}

TEST(BikeColouring, EachPickAttachesAHandleAndStartsThePulseAgain) {
    RealScene s("Seeen-9");
    pick(s, 2);
    GameObject* sprayer = s.object("SprayerWire");
    s.press(grabPoint(s));
    s.step(2);
    EXPECT_FALSE(s.scene().tweens().isMoving(*sprayer));  // the grab paused the pulse
    pick(s, 5);
    EXPECT_TRUE(s.scene().tweens().isMoving(*sprayer));
    // The second pick adds its handle beside the first, which is still attached, hence two.
    EXPECT_EQ(sprayer->getAll<SprayerDrag>().size(), 2u);
    EXPECT_EQ(S9BikeColoring::btnCount, 5);
}

TEST(BikeColouring, EnteringAgainResetsTheStageButKeepsThePreviousColours) {
    auto& game = GameManager::Instance();
    // These values outlive a scene, so they are spoiled before the scene is built to show which
    // ones its start resets.
    game.tankcolor = 2;
    game.backRim = 3;
    game.FrontRim = 6;
    game.Rect1 = game.Rect2 = game.Rect3 = false;
    S9BikeColoring::SprayCount = 3;
    RealScene s("Seeen-9");
    EXPECT_EQ(S9BikeColoring::SprayCount, 0);
    EXPECT_TRUE(game.Rect1 && game.Rect2 && game.Rect3);
    EXPECT_EQ(game.tankcolor, 2);
    EXPECT_EQ(game.backRim, 3);
    EXPECT_EQ(game.FrontRim, 6);
}

}  // namespace
}  // namespace bw
