// SDL events into the engine's input queue: through the letterbox, fingers as small numbers,
// no doubled mouse events from touches, Back, and full-screen ads taking the presses.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "desktop/input_router.h"
#include "platform/engine_host.h"
#include "platform/input.h"
#include "view/ad_control.h"

namespace bw::desktop {
using view::computeLayout;

namespace {

// Only one branch is filled because SDL_Event is a union: the type decides whether motion or
// button is the live member. Positions are window pixels with y downwards, and which is 0 for an
// ordinary mouse.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputRouterTest : public ::testing::Test {
  protected:
    // At 16:9 a height of 720 gives a view 1280 wide, and the remaining 320 pixels become two bars
    // of 160.
    InputRouterTest() {
        // A 1600 x 720 window: the view spans x 160..1440.
        router.setLayout(computeLayout(1600, 720, std::nullopt));
        // The window size is needed besides the layout because finger fractions have to become
        // pixels before the letterbox can be taken off.
        router.setWindowSize(1600, 720);
    }
    EngineHost engine;
    // A reference into engine, so engine has to be declared above it.
    Input& input = engine.input();
    InputRouter router;
};

TEST_F(InputRouterTest, AMousePressOnTheGameViewReachesTheGameOnTheDesignSurface) {
    // The left bar comes off the x: 800 - 160 = 640. Nothing shows in the input until beginFrame()
    // takes the queued events.
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 800, 360), input, nullptr);
    input.beginFrame();
    EXPECT_TRUE(input.mouseWentDown());
    EXPECT_FLOAT_EQ(input.mousePosition().x, 640);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 360);
    // The top right corner of the view becomes (1280, 720), which shows that y runs upwards on the
    // design surface while the window's runs downwards.
    router.handle(mouse(SDL_MOUSEMOTION, 1440, 0), input, nullptr);
    router.handle(mouse(SDL_MOUSEBUTTONUP, 1440, 0), input, nullptr);
    input.beginFrame();
    EXPECT_TRUE(input.mouseWentUp());
    EXPECT_FLOAT_EQ(input.mousePosition().x, 1280);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 720);
}

TEST_F(InputRouterTest, APressOnTheBarsOrTheBannerStripReachesNobody) {
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 40, 360), input, nullptr);  // the left bar
    // The release is dropped along with its press; a release alone would tell the game of a press
    // it never saw.
    router.handle(mouse(SDL_MOUSEBUTTONUP, 40, 360), input, nullptr);
    EXPECT_EQ(input.queued(), 0u);
    router.setLayout(computeLayout(1280, 720, AdPosition::Bottom));
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 640, 700), input, nullptr);  // on the strip
    router.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.97f), input, nullptr);
    router.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.97f), input, nullptr);
    EXPECT_EQ(input.queued(), 0u);
}

TEST_F(InputRouterTest, MouseEventsMadeUpFromTouchesAreDropped) {
    // SDL can report a touch a second time as a mouse event marked SDL_TOUCH_MOUSEID. Taking both
    // would make one tap count twice.
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 800, 360, SDL_TOUCH_MOUSEID), input, nullptr);
    router.handle(mouse(SDL_MOUSEMOTION, 810, 360, SDL_TOUCH_MOUSEID), input, nullptr);
    router.handle(mouse(SDL_MOUSEBUTTONUP, 810, 360, SDL_TOUCH_MOUSEID), input, nullptr);
    EXPECT_EQ(input.queued(), 0u);
}

TEST_F(InputRouterTest, FingersGetSmallNumbersThatAreReusedWhenFreed) {
    // SDL's finger ids can be any large number; the game sees the lowest free one, so 987654321
    // becomes 0 and 42 becomes 1.
    router.handle(finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.5f), input, nullptr);
    router.handle(finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f), input, nullptr);
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_FLOAT_EQ(input.touches()[0].position.x, 640);
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_FLOAT_EQ(input.touches()[1].position.x,
                    240);  // a quarter of 1600 is 400, 240 into the view
    router.handle(finger(SDL_FINGERUP, 987654321, 0.5f, 0.5f), input, nullptr);
    input.beginFrame();
    router.handle(finger(SDL_FINGERDOWN, 5, 0.75f, 0.25f), input, nullptr);
    input.beginFrame();
    EXPECT_EQ(router.fingersDown(), 2);
    bool found = false;
    // The phase is checked as well as the number, so a leftover touch of the lifted finger 0
    // cannot pass for the new one.
    for (const Touch& t : input.touches())
        if (t.fingerId == 0 && t.phase == TouchPhase::Began) found = true;
    EXPECT_TRUE(found) << "the new finger takes the freed number 0";
}

TEST_F(InputRouterTest, EscapeAndTheBackButtonAreTheBackKeyWithoutRepeats) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        // The return value tells whether the router used the event: true for a Back key, false for
        // the space bar below.
        EXPECT_TRUE(router.handle(key(SDL_KEYDOWN, k), input, nullptr));
        router.handle(key(SDL_KEYDOWN, k, true), input, nullptr);
        input.beginFrame();
        EXPECT_TRUE(input.backHeld()) << k;
        router.handle(key(SDL_KEYUP, k), input, nullptr);
        input.beginFrame();
        EXPECT_FALSE(input.backHeld()) << k;
    }
    EXPECT_FALSE(router.handle(key(SDL_KEYDOWN, SDLK_SPACE), input, nullptr));
    EXPECT_EQ(input.queued(), 0u);
}

TEST_F(InputRouterTest, AFullScreenAdTakesNewPressesAndBackClosesIt) {
    AdControl ads(engine, true);
    engine.ads().showFullScreen(FullScreenAd::Interstitial);
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 800, 360), input, &ads);
    // A press on the ad neither reaches the queue nor closes the ad; only Back does that here.
    router.handle(mouse(SDL_MOUSEBUTTONUP, 800, 360), input, &ads);
    router.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input, &ads);
    EXPECT_EQ(input.queued(), 0u);
    EXPECT_EQ(engine.ads().fullScreen(), FullScreenAd::Interstitial);
    router.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), input, &ads);
    router.handle(key(SDL_KEYUP, SDLK_ESCAPE), input, &ads);
    EXPECT_EQ(engine.ads().fullScreen(), FullScreenAd::None);
    EXPECT_EQ(input.queued(), 0u) << "the Back that closed the ad is not the game's";
}

TEST_F(InputRouterTest, APressHeldWhenAnAdOpensIsStillReleasedInTheGame) {
    AdControl ads(engine, true);
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 800, 360), input, &ads);
    engine.ads().showFullScreen(FullScreenAd::Video);
    // The game saw this press begin, so it must get the release too, or its button would stay held
    // behind the ad.
    router.handle(mouse(SDL_MOUSEBUTTONUP, 800, 360), input, &ads);
    // Press and release are both queued by now, yet they come out over two frames, so a quick
    // click is not lost within one.
    input.beginFrame();
    EXPECT_TRUE(input.mouseWentDown());
    input.beginFrame();
    EXPECT_TRUE(input.mouseWentUp());
}

TEST_F(InputRouterTest, ReleaseAllEndsEveryPressTheGameHolds) {
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 800, 360), input, nullptr);
    router.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), input, nullptr);
    router.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), input, nullptr);
    input.beginFrame();
    // The releases go through the queue like other events, so the game sees them after the next
    // beginFrame(). The touch is still listed for that frame, as Canceled and not as an ordinary
    // lift.
    router.releaseAll(input);
    input.beginFrame();
    EXPECT_FALSE(input.mouseHeld());
    EXPECT_FALSE(input.backHeld());
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(router.fingersDown(), 0);
}

}  // namespace
}  // namespace bw::desktop
