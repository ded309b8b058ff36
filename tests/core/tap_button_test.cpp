/*
 * Drives a tap button with simulated fingers and a mouse, frame by frame, and checks what it
 * calls, plays and shows. The fixture builds a camera, a button and a Handler as the button's
 * target; a test changes the button's fields, calls begin() to run set-up in frame 1, then feeds
 * input and steps the world. Handler stamps each call with its frame number, so one comparison
 * covers which calls came, in what order and when. The frame numbers rest on 60 frames a second:
 * the default scale animation of 0.05 s takes 3 frames and the pressed wait of 0.3 s takes 18.
 * Input given right after begin() is handled in frame 2.
 */
#include "core/tap_button.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sound_source.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

// The button's target: notes each call with the frame it came in.
class Handler : public Component {
    BW_COMPONENT(Handler)
  public:
    std::vector<std::string> calls;  // "Down@12", "UpN 3@15"
    // Runs inside TouchUp, after the call is noted, so a test can change the scene while the
    // button is still in the middle of its press.
    std::function<void()> onUp;
    void Down() { note("Down"); }
    void Up() {
        note("Up");
        if (onUp) onUp();
    }
    // The argument becomes part of the noted text, so a comparison also shows that the right
    // number arrived.
    void DownN(int n) { note("DownN " + std::to_string(n)); }
    void UpN(int n) { note("UpN " + std::to_string(n)); }

  private:
    void note(const std::string& what) {
        calls.push_back(what + "@" + std::to_string(engine().frameCount()));
    }
};

BW_REGISTER_COMPONENT(Handler, "Handler")
void Handler::describe(TypeBuilder<Handler>& t) {
    // The button finds its operations by these strings, so TouchDown and TouchUp must name one of
    // them exactly. The two ending in N take an int and fit just a button whose number is not
    // zero.
    t.op<&Handler::Down>("Down");
    t.op<&Handler::Up>("Up");
    t.op<&Handler::DownN>("DownN");
    t.op<&Handler::UpN>("UpN");
}

// Set-up has not run yet when a test body starts. Fields that set-up reads, such as sprite names,
// sounds and colliders, must be changed before begin().
class TapButtonTest : public ::testing::Test {
  protected:
    World w;
    Handler* handler = nullptr;
    GameObject* button = nullptr;
    TapButton* tap = nullptr;
    const Vec3 on{0, 0, 0};   // over the button
    const Vec3 off{4, 2, 0};  // well away from it
    // Still on the button, which is drawn 1 wide and so reaches 0.5 from its centre, yet a
    // different point from `on`.
    const Vec3 edge{0.45f, 0, 0};

    void SetUp() override {
        w.camera();
        handler = w.object("Controller").add<Handler>();
        button = &w.object("upBtn", on);
        // A scale other than 1, so that going back to the button's own scale cannot be mistaken
        // for being reset to 1.
        button->setLocalScale({2, 2, 1});
        auto* view = button->add<SpriteView>();
        view->sprite = "up";
        view->setSize({0.5f, 0.5f});  // drawn 1 x 1 at the button's scale
        tap = button->add<TapButton>();
        tap->targetObject = handler->object().ref();
        tap->TouchDown = "Down";
        tap->TouchUp = "Up";
    }
    // Called once by a test, after its changes to the fields. Log lines from set-up are dropped
    // here, so later checks of w.lines() see just what the presses wrote.
    void begin() {
        w.finish();
        w.step();  // frame 1: the button's set-up
        w.forget();
    }
    std::vector<std::string>& calls() { return handler->calls; }
    std::string at(const std::string& call, int64_t frame) {
        return call + "@" + std::to_string(frame);
    }
    // The one-shot clips the button played, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        // Keeps the one-shot entries and passes over other sound actions in the trace, so starting
        // or stopping a source does not count as a click.
        for (auto& e : w.traced("sound"))
            if (e["action"] == "oneshot") out.push_back(e["clip"]);
        return out;
    }
    SpriteView* view() const { return button->get<SpriteView>(); }
};

// ---------------------------------------------------------------------------------------------
// Set-up.

TEST_F(TapButtonTest, SetUpAddsABoxColliderOfTheSpritesSizeWithDepth0Point2) {
    begin();
    auto* box = button->get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The size is the sprite's own 0.5, not the 1 it is drawn at: the object's scale of 2 applies
    // to the collider as well.
    EXPECT_EQ(box->size, (Vec3{0.5f, 0.5f, 0.2f}));
    EXPECT_EQ(tap->viewCamera.get(), w.scene->mainCamera());
}

TEST_F(TapButtonTest, SetUpKeepsAColliderTheObjectHas) {
    auto* box = button->add<BoxCollider>();
    box->size = {3, 3, 0};
    begin();
    // The count shows that no second collider was put beside the existing one; the flat depth of 0
    // must be left alone too.
    EXPECT_EQ(button->getAll<BoxCollider>().size(), 1u);
    EXPECT_EQ(box->size, (Vec3{3, 3, 0}));
}

TEST_F(TapButtonTest, SetUpAddsNoSoundSourceWithoutAClip) {
    begin();
    EXPECT_EQ(button->get<SoundSource>(), nullptr);
}

TEST_F(TapButtonTest, SetUpAddsASoundSourceThatDoesNotPlayOnStartWhenAClipIsSet) {
    // One clip is enough to ask for a source, here the pressed sound with the down and up sounds
    // left empty.
    tap->buttonPressedSound = "click_done";
    begin();
    auto* source = button->get<SoundSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->playOnStart);
}

TEST_F(TapButtonTest, SetUpResolvesTheSpriteNamesToIdsAndAnUnknownNameToMinusOneWithALogLine) {
    tap->buttonDownSprite = "down";
    tap->buttonPressedSprite = "s1_missing";
    begin();
    EXPECT_EQ(tap->buttonDownSpriteId, w.engine.sprites().idOf("down"));
    EXPECT_EQ(tap->buttonUpSpriteId, -1) << "an empty name";
    EXPECT_EQ(tap->buttonPressedSpriteId, -1);
    EXPECT_EQ(w.lines().size(), 0u) << "forgotten by begin(); set-up ran in frame 1";
    tap->buttonUpSprite = "up";
    // Looks the three names up again, by operation name and outside set-up. The up sprite is found
    // now, so the one line left is for the pressed sprite.
    w.engine.invoke(button->ref(), "UpdateSpriteIds");
    EXPECT_EQ(tap->buttonUpSpriteId, w.engine.sprites().idOf("up"));
    EXPECT_EQ(w.lines().size(), 1u) << "the unknown pressed sprite, looked up again";
}

TEST_F(TapButtonTest, TheViewCameraIsTheFirstCameraUpThroughTheParents) {
    // A second camera with the button under it, looking elsewhere: presses go through it.
    GameObject& ui = w.object("UiCamera", {20, 0, -10});
    ui.add<Camera>();
    button->setParent(&ui, false);
    button->setLocalPosition({0, 0, 10});
    begin();
    EXPECT_EQ(tap->viewCamera.get(), ui.get<Camera>());
    Camera* cam = ui.get<Camera>();
    // The screen point is worked out through this camera, so the press lands only if the button
    // looks through the same one.
    w.engine.input().push({InputEvent::Type::TouchDown, 1, cam->worldToScreen(button->position())});
    w.step();
    w.engine.input().push({InputEvent::Type::TouchUp, 1, cam->worldToScreen(button->position())});
    w.step(10);
    EXPECT_EQ(calls().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Timing.

struct Timing {
    const char* name;
    float scaleTime;
    float targetScale;
    bool mouse;
    // Both counts are scaleTime * 60: 3 frames for 0.05 s and 6 for 0.1 s. They are 0 when there
    // is nothing to animate, either because targetScale is 1 or because the time is 0.
    int downAfter;  // frames from the touch to TouchDown
    int upAfter;    // frames from the release to TouchUp
    friend void PrintTo(const Timing& t, std::ostream* os) { *os << t.name; }
};

class TapTiming : public TapButtonTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(TapTiming, TouchDownAndTouchUpComeTheScaleAnimationsLengthAfterTheTouchAndTheRelease) {
    auto c = GetParam();
    tap->scaleTime = c.scaleTime;
    tap->targetScale = c.targetScale;
    begin();
    // A few idle frames first, so the touch does not fall in the frame right after set-up.
    w.step(3);
    if (c.mouse)
        w.mouseDown(on);
    else
        w.touchDown(0, on);
    w.step();
    // Read after the step, so this is the frame in which the button saw the touch; the expected
    // delays count from it.
    const int64_t touched = w.frame();
    // Longer than the slowest animation in the table, 6 frames, so the button is fully scaled up
    // when the release comes.
    w.step(20);
    if (c.mouse)
        w.mouseUp(on);
    else
        w.touchUp(0, on);
    w.step();
    const int64_t released = w.frame();
    // Covers the slowest scale back of 6 frames plus the pressed wait of 18, after which the
    // button must be free again.
    w.step(40);
    EXPECT_EQ(calls(), (std::vector<std::string>{at("Down", touched + c.downAfter),
                                                 at("Up", released + c.upAfter)}));
    EXPECT_EQ(button->localScale(), (Vec3{2, 2, 1}));
    EXPECT_FALSE(tap->buttonDown);
}

INSTANTIATE_TEST_SUITE_P(Table, TapTiming,
                         ::testing::Values(Timing{"default_finger", 0.05f, 1.1f, false, 3, 3},
                                           Timing{"default_mouse", 0.05f, 1.1f, true, 3, 3},
                                           Timing{"no_scale_finger", 0.05f, 1.0f, false, 0, 0},
                                           Timing{"no_scale_mouse", 0.05f, 1.0f, true, 0, 0},
                                           Timing{"slow", 0.1f, 1.2f, false, 6, 6},
                                           Timing{"zero_time", 0.0f, 1.1f, false, 0, 0}),
                         [](const ::testing::TestParamInfo<Timing>& p) {
                             // The name becomes part of the test's name, where gtest takes only
                             // letters, digits and underscores.
                             return std::string(p.param.name);
                         });

TEST_F(TapButtonTest, TheButtonScalesUpLinearlyOnRealTimeWhileHeldAndBack) {
    begin();
    w.touchDown(0, on);
    w.step();  // s = 0
    EXPECT_FLOAT_EQ(button->localScale().x, 2.0f);
    w.step();
    // One frame is 1/60 s, a third of the 0.05 s, so a third of the extra 10 percent has been
    // added: 2 * (1 + 0.1 / 3), about 2.067.
    EXPECT_NEAR(button->localScale().x, 2.0f * (1 + 0.1f / 3), 1e-5);
    w.step(2);
    EXPECT_FLOAT_EQ(button->localScale().x, 2.2f);
    // Depth grows by the same factor, from 1 to 1.1.
    EXPECT_FLOAT_EQ(button->localScale().z, 1.1f);
    w.step(5);
    EXPECT_FLOAT_EQ(button->localScale().x, 2.2f);
    w.touchUp(0, on);
    // The first of the four frames handles the release with the button still at full size; the
    // other three scale it back.
    w.step(4);
    EXPECT_FLOAT_EQ(button->localScale().x, 2.0f);
}

TEST_F(TapButtonTest, ThePressedSpriteStaysForThePressedWaitTimeThenTheUpSprite) {
    tap->buttonDownSprite = "down";
    tap->buttonUpSprite = "up";
    tap->buttonPressedSprite = "pressed";
    // Without a scale animation the sprite changes in the very frame of the touch or the release,
    // which leaves the pressed wait as the one delay to count.
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.step();
    EXPECT_EQ(view()->sprite, "down");
    w.touchUp(0, on);
    w.step();
    EXPECT_EQ(view()->sprite, "pressed");
    // The button stays busy through the pressed wait and is free again when the up sprite returns.
    EXPECT_TRUE(tap->buttonDown);
    // One frame short of the 18, so this step and the next pin the end of the wait to a single
    // frame.
    w.step(17);
    EXPECT_EQ(view()->sprite, "pressed");
    w.step();  // 0.3 s of real time: 18 frames
    EXPECT_EQ(view()->sprite, "up");
    EXPECT_FALSE(tap->buttonDown);
}

TEST_F(TapButtonTest, SoundsAndEventsComeInTheirOrder) {
    tap->buttonDownSound = "click_down";
    tap->buttonUpSound = "click_up";
    tap->buttonPressedSound = "click_done";
    std::vector<std::string> events;
    tap->ButtonDownEvent.add([&](TapButton&) { events.push_back("down"); });
    tap->ButtonUpEvent.add([&](TapButton&) { events.push_back("up"); });
    tap->ButtonPressedEvent.add([&](TapButton&) { events.push_back("pressed"); });
    int autofire = tap->ButtonAutoFireEvent.add([&](TapButton&) { events.push_back("auto"); });
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.step(3);
    // The event fires in each held frame, the touch's own included, so three steps give three.
    // Removing the listener here keeps the release frame out of the count.
    tap->ButtonAutoFireEvent.remove(autofire);
    w.touchUp(0, on);
    w.step();
    // A release over the button plays the pressed sound and not the up sound, although the up
    // event still fires before the pressed one.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"click_down", "click_done"}));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "auto", "auto", "auto", "up", "pressed"}));
}

// ---------------------------------------------------------------------------------------------
// Numbers and receivers.

TEST_F(TapButtonTest, ANumberOtherThanZeroGoesWithTheCalls) {
    tap->ObjectNumber = 3;
    tap->TouchDown = "DownN";
    tap->TouchUp = "UpN";
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.step();
    w.touchUp(0, on);
    w.step();
    // Set-up took frame 1, so the touch is handled in frame 2 and the release in frame 3, with no
    // animation to delay either call.
    EXPECT_EQ(calls(), (std::vector<std::string>{at("DownN 3", 2), at("UpN 3", 3)}));
}

TEST_F(TapButtonTest, AnOperationThatDoesNotFitOrIsMissingWritesAnErrorLineAndTheButtonGoesOn) {
    tap->TouchDown = "UpN";     // takes an int, the button's number is 0
    tap->TouchUp = "WheelBtn";  // no such operation
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.step();
    w.touchUp(0, on);
    // Long enough for the 18 frames of the pressed wait, so the flag checked below shows that the
    // failed calls did not leave the button busy.
    w.step(30);
    EXPECT_TRUE(calls().empty());
    // One line for the call that does not fit and one for the operation that does not exist.
    EXPECT_EQ(w.lines().size(), 2u);
    EXPECT_FALSE(tap->buttonDown);
}

TEST_F(TapButtonTest, EmptyOperationNamesAndNoTargetSkipTheirSteps) {
    tap->TouchDown = "";
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.step();
    // Cleared in the middle of the press: TouchDown was skipped for its empty name, and TouchUp
    // has a name but nobody to call. Neither may write a line, unlike a wrong name.
    tap->targetObject = {};
    w.touchUp(0, on);
    w.step(30);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(w.lines().empty());
}

// ---------------------------------------------------------------------------------------------
// Sliding off and on.

TEST_F(TapButtonTest, SlidingOffPlaysTheUpSoundAndReleasingOutsideCallsNoTouchUp) {
    tap->buttonDownSound = "click_down";
    tap->buttonUpSound = "click_up";
    tap->buttonPressedSound = "click_done";
    tap->buttonUpSprite = "up";
    tap->buttonDownSprite = "down";
    begin();
    w.touchDown(0, on);
    w.step(5);
    EXPECT_EQ(view()->sprite, "down");
    w.touchMove(0, off);
    // Frame 7 sees the finger leave and starts the scale down. The up sound waits for the end of
    // that animation, so it is not there yet.
    w.step();
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_down"});
    w.step(3);  // the scale animation down, then the up sound and sprite
    EXPECT_EQ(sounds(), (std::vector<std::string>{"click_down", "click_up"}));
    EXPECT_EQ(view()->sprite, "up");
    EXPECT_FALSE(tap->buttonDown) << "cleared after a slide-off with scaling";
    w.touchUp(0, off);
    w.step(30);
    // The touch came in frame 2 and the animation took 3, hence frame 5. The release outside adds
    // no TouchUp and no pressed sound.
    EXPECT_EQ(calls(), std::vector<std::string>{at("Down", 5)});
    EXPECT_EQ(sounds(), (std::vector<std::string>{"click_down", "click_up"}));
    EXPECT_FALSE(tap->buttonDown);
}

TEST_F(TapButtonTest, SlidingOffAndBackOnPlaysTheDownSoundAgainButCallsTouchDownOnce) {
    tap->buttonDownSound = "click_down";
    tap->buttonUpSound = "click_up";
    tap->buttonPressedSound = "click_done";
    begin();
    w.touchDown(0, on);
    w.step(5);
    w.touchMove(0, off);
    w.step(5);
    w.touchMove(0, edge);
    w.step(5);
    // Back at full size, so the return to the button ran the scale animation again and not just
    // the sound.
    EXPECT_FLOAT_EQ(button->localScale().x, 2.2f);
    w.touchUp(0, edge);
    w.step(10);
    // The slide off gives the up sound and the final release the pressed sound; the return repeats
    // the down sound without a second TouchDown.
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"click_down", "click_up", "click_down", "click_done"}));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0], at("Down", 5));
    EXPECT_EQ(calls()[1].substr(0, 3), "Up@");
}

TEST_F(TapButtonTest, WithoutScalingASlideOffKeepsTheButtonBusy) {
    // With no animation to play, sliding off does not clear the busy flag, and the checks below
    // rest on that.
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.step();
    w.touchMove(0, off);
    w.step();
    EXPECT_TRUE(tap->buttonDown);
    w.touchDown(1, on);  // a second finger cannot start a press of this button now
    w.step();
    w.touchUp(1, on);
    w.touchUp(0, off);
    w.step(30);
    EXPECT_EQ(calls(), std::vector<std::string>{at("Down", 2)});
}

// The mend: after a slide-off with scaling a new press may start while the first routine still
// follows its finger; the new press ends the old routine, so the button calls TouchUp once.
TEST_F(TapButtonTest, ANewPressAfterASlideOffEndsTheOldRoutineWithoutItsTouchUp) {
    begin();
    w.touchDown(0, on);
    w.step(5);
    w.touchMove(0, off);  // finger 0 slides off and stays down
    w.step(5);
    // The rest of the test depends on this: with the flag still set, finger 1 could not start a
    // press.
    ASSERT_FALSE(tap->buttonDown);
    w.touchDown(1, on);  // finger 1 presses the same button
    w.step(5);
    w.touchUp(1, on);
    w.step(5);
    // By now finger 0's routine has been ended by finger 1's press, so coming back and lifting
    // over the button must do nothing.
    w.touchMove(0, on);  // finger 0 comes back and lifts over the button
    w.step(5);
    w.touchUp(0, on);
    w.step(30);
    int ups = 0;
    // rfind with position 0 matches only at the start of the text, so this adds one for each entry
    // that begins with "Up@".
    for (auto& c : calls()) ups += c.rfind("Up@", 0) == 0;
    EXPECT_EQ(ups, 1) << "one press, one TouchUp";
    EXPECT_EQ(calls().size(), 3u);  // Down (finger 0), Down (finger 1), Up (finger 1)
    EXPECT_FALSE(tap->buttonDown);
    EXPECT_EQ(button->localScale(), (Vec3{2, 2, 1}));
}

// One gesture of finger 0 that slides off and back on, and a tap of finger 1 at a given frame.
// A press that came back is the button's press again: only while finger 0 is off the button, its
// press scaled down, may another press start, and then it takes over from finger 0's.
struct SecondTap {
    const char* name;
    int64_t frame;  // finger 1 goes down in this frame and up in the next
    std::vector<std::string> calls;
    friend void PrintTo(const SecondTap& c, std::ostream* os) { *os << c.name; }
};

class TapSecondTap : public TapButtonTest, public ::testing::WithParamInterface<SecondTap> {};

TEST_P(TapSecondTap, OneGestureIsOneTouchUpAndAnOvertakenPressCallsNothing) {
    const SecondTap& c = GetParam();
    begin();
    // Finger 0: down in frame 2, off in 7 (scaled down by 10), back in 13 (scaled up by 16),
    // up in 20 (scaled down by 23, then the pressed wait of 18 frames).
    for (int64_t f = 2; f <= 70; ++f) {
        if (f == 2) w.touchDown(0, on);
        if (f == 7) w.touchMove(0, off);
        if (f == 13) w.touchMove(0, edge);
        if (f == 20) w.touchUp(0, edge);
        if (f == c.frame) w.touchDown(1, on);
        if (f == c.frame + 1) w.touchUp(1, on);
        w.step();
    }
    EXPECT_EQ(calls(), c.calls);
    EXPECT_FALSE(tap->buttonDown);
    // Whichever press wins, the button must end at its own scale, even where the second tap falls
    // in the middle of an animation.
    EXPECT_EQ(button->localScale(), (Vec3{2, 2, 1}));
}

// While finger 0 is off, finger 1's touch in 11 gives Down at 14; its release in 12 waits for the
// scaling up to finish, so Up follows at 17, and finger 0's later release calls nothing. In the
// next four rows the second tap is ignored and finger 0's release in 20 gives Up at 23. That
// press's wait ends at 23 + 18 = 41, so a tap in 45 is a press of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, TapSecondTap,
    ::testing::Values(
        // Finger 0 is off and its press scaled down: finger 1's press takes over.
        SecondTap{"while_off", 11, {"Down@5", "Down@14", "Up@17"}},
        SecondTap{"while_scaling_back_up", 14, {"Down@5", "Up@23"}},
        SecondTap{"while_back_on", 17, {"Down@5", "Up@23"}},
        SecondTap{"while_scaling_down_after_the_release", 21, {"Down@5", "Up@23"}},
        SecondTap{"in_the_pressed_wait", 30, {"Down@5", "Up@23"}},
        SecondTap{"after_the_press", 45, {"Down@5", "Up@23", "Down@48", "Up@51"}}),
    [](const ::testing::TestParamInfo<SecondTap>& p) { return std::string(p.param.name); });

// A button enabled again in the middle of a press is free to start another (enabling clears its
// busy flag); the older press then ends without a further call, sprite or change of the flag.
struct EnabledAgain {
    const char* name;
    // With 1, the older press is overtaken while it scales down, before its TouchUp. With 5, that
    // call has been made and the press is in its wait.
    int framesAfterRelease;          // when the button is disabled and enabled again
    std::vector<std::string> calls;  // up to finger 1's release
    friend void PrintTo(const EnabledAgain& c, std::ostream* os) { *os << c.name; }
};

class TapEnabledAgain : public TapButtonTest, public ::testing::WithParamInterface<EnabledAgain> {};

TEST_P(TapEnabledAgain, AnOvertakenPressTouchesNothing) {
    const EnabledAgain& c = GetParam();
    tap->buttonDownSprite = "down";
    tap->buttonUpSprite = "up";
    tap->buttonPressedSprite = "pressed";
    begin();
    w.touchDown(0, on);
    w.step(5);
    w.touchUp(0, on);  // frame 7: finger 0's press scales down and calls Up in frame 10
    w.step(c.framesAfterRelease);
    // Switching off does not end the running press; it is switching on again that clears the busy
    // flag and lets finger 1 in.
    tap->setEnabled(false);
    tap->setEnabled(true);
    w.touchDown(1, on);
    w.step(30);  // finger 1 holds well past the end of finger 0's pressed wait
    // Had the older press finished its own wait as usual, it would have cleared this flag and put
    // the up sprite back under finger 1.
    EXPECT_TRUE(tap->buttonDown) << "finger 1's press is still held";
    EXPECT_EQ(view()->sprite, "down");
    // Checks by behaviour what the flag says: a button wrongly free would add another Down to the
    // calls.
    w.touchDown(2, on);  // so a third finger starts nothing
    w.step();
    w.touchUp(2, on);
    w.step(3);
    w.touchUp(1, on);
    w.step(30);
    EXPECT_EQ(calls(), c.calls);
    EXPECT_FALSE(tap->buttonDown);
    EXPECT_EQ(view()->sprite, "up");
    EXPECT_EQ(button->localScale(), (Vec3{2, 2, 1}));
}

// In the first row the button is enabled again after frame 7, so finger 1 is down in 8 and calls
// Down at 11; finger 0's Up is lost. Finger 1 lifts in frame 42, after 30 + 1 + 3 more frames,
// which gives Up at 45. The second row runs 4 frames later throughout, and finger 0's Up at 10 has
// already been made.
INSTANTIATE_TEST_SUITE_P(
    Table, TapEnabledAgain,
    ::testing::Values(EnabledAgain{"while_scaling_down", 1, {"Down@5", "Down@11", "Up@45"}},
                      EnabledAgain{
                          "in_the_pressed_wait", 5, {"Down@5", "Up@10", "Down@15", "Up@49"}}),
    [](const ::testing::TestParamInfo<EnabledAgain>& p) { return std::string(p.param.name); });

TEST_F(TapButtonTest, ANewPressWhileTheOldOneScalesBackUpKeepsTheButtonsOwnScale) {
    begin();
    w.touchDown(0, on);
    w.step(5);
    w.touchMove(0, off);
    w.step(5);
    w.touchMove(0, on);  // finger 0 slides back on: its routine scales the button up again
    w.step(2);
    // Makes sure the second finger really comes in mid-animation. A press that took the scale of
    // this moment for the button's own would leave it too large for good.
    ASSERT_GT(button->localScale().x, 2.0f);
    w.touchDown(1, on);  // and finger 1 presses in the middle of that animation
    w.step(5);
    w.touchUp(1, on);
    w.step(30);
    w.touchUp(0, on);
    w.step(30);
    EXPECT_EQ(button->localScale(), (Vec3{2, 2, 1}))
        << "the button must not keep a scale from the animation";
    // A further press must again peak at 2 * 1.1 = 2.2, which shows that the scale the button
    // works from has not drifted either.
    w.touchDown(0, on);
    w.step(5);
    EXPECT_FLOAT_EQ(button->localScale().x, 2.2f);
}

// ---------------------------------------------------------------------------------------------
// What starts a press.

TEST_F(TapButtonTest, AColliderInFrontBlocksAPressAndATriggerInFrontDoesNot) {
    // Same place on screen as the button but nearer the camera, so its collider is the first thing
    // a touch meets.
    GameObject& cover = w.sprite("Cover", {0, 0, -1});
    begin();
    w.touchDown(0, on);
    w.step(10);
    w.touchUp(0, on);
    w.step(10);
    EXPECT_TRUE(calls().empty()) << "a collider lies in front of the button";
    // The same object in the same place, now a trigger: the two halves of the test differ in
    // nothing else.
    cover.get<BoxCollider>()->isTrigger = true;
    w.touchDown(0, on);
    w.step(10);
    w.touchUp(0, on);
    w.step(10);
    EXPECT_EQ(calls().size(), 2u) << "a trigger senses bodies, not fingers";
}

TEST_F(TapButtonTest, AColliderBehindOrBesideTheButtonDoesNotBlock) {
    w.sprite("Behind", {0, 0, 3});
    // Nearer the camera than the button but 1.5 to the side, so it is depth together with overlap
    // that blocks, not depth alone.
    w.sprite("Beside", {1.5f, 0, -1});
    begin();
    w.touchDown(0, on);
    w.step(10);
    w.touchUp(0, on);
    w.step(10);
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(TapButtonTest, ATouchThatBeganBeforeAndSlidesOntoTheButtonStartsNothing) {
    begin();
    // The touch begins beside the button. A press starts from where a finger goes down, so the
    // later move onto it comes too late.
    w.touchDown(0, off);
    w.step(2);
    w.touchMove(0, on);
    w.step(2);
    w.touchUp(0, on);
    w.step(10);
    EXPECT_TRUE(calls().empty());
}

TEST_F(TapButtonTest, ASecondFingerIsIgnoredWhileThePressIsHeld) {
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.step();
    w.touchDown(1, on);
    w.step();
    w.touchUp(1, on);
    w.step(3);
    // Finger 1's release in frame 4 must not end a press that belongs to finger 0, which is still
    // down until frame 7.
    EXPECT_EQ(calls(), std::vector<std::string>{at("Down", 2)}) << "the other finger's release";
    w.touchUp(0, on);
    w.step();
    EXPECT_EQ(calls(), (std::vector<std::string>{at("Down", 2), at("Up", 7)}));
}

TEST_F(TapButtonTest, TwoFingersDownInOneFramePressOnce) {
    tap->targetScale = 1;
    begin();
    // The higher finger number is given first, so following the first touch in the list and
    // following the lowest number would give different results.
    w.touchDown(4, on);
    w.touchDown(2, on);
    w.step();
    w.touchUp(2, on);  // the press follows the first touch of the list, finger 4
    w.step();
    EXPECT_EQ(calls(), std::vector<std::string>{at("Down", 2)});
    w.touchUp(4, on);
    w.step();
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(TapButtonTest, ATapWithinOneFrameStillPresses) {
    tap->targetScale = 1;
    begin();
    w.touchDown(0, on);
    w.touchUp(0, on);
    // Both events arrive in frame 2, yet the calls come one frame apart: the press starts in that
    // frame and sees its release in the next.
    w.step(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{at("Down", 2), at("Up", 3)}));
}

TEST_F(TapButtonTest, ADisabledButtonIgnoresTouches) {
    begin();
    tap->setEnabled(false);
    w.touchDown(0, on);
    w.step(5);
    w.touchUp(0, on);
    w.step(10);
    // The mouse is tried as well as the finger, since being disabled has to stop both kinds of
    // input.
    w.mouseDown(on);
    w.step(5);
    w.mouseUp(on);
    w.step(10);
    EXPECT_TRUE(calls().empty());
}

TEST_F(TapButtonTest, APressRunningWhenTheButtonIsDisabledStillCompletes) {
    begin();
    w.touchDown(0, on);
    w.step(5);
    // Disabling keeps new presses from starting but does not cut off one under way, which goes on
    // following its finger to the release. Deactivating the whole object does end it, as a later
    // test shows.
    tap->setEnabled(false);
    w.touchUp(0, on);
    w.step(10);
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(TapButtonTest, AButtonThatStartsDisabledWorksOnceEnabled) {
    // Disabled before the first frame, so set-up does not run in begin() and has to wait until the
    // button is enabled.
    tap->setEnabled(false);
    begin();
    tap->setEnabled(true);
    w.step();  // set-up runs in this frame's start slot
    w.touchDown(0, on);
    w.step(5);
    w.touchUp(0, on);
    w.step(5);
    EXPECT_EQ(calls().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Deactivation.

TEST_F(TapButtonTest, AHandlerThatHidesItsButtonSkipsTheWaitAndShowsTheUpSpriteAtOnce) {
    tap->buttonUpSprite = "up";
    tap->buttonPressedSprite = "pressed";
    tap->targetScale = 1;
    // The button goes inactive from inside its own TouchUp, just before the pressed wait would
    // begin.
    handler->onUp = [&] { button->setActive(false); };
    begin();
    w.touchDown(0, on);
    w.step();
    w.touchUp(0, on);
    w.step();
    // Checked in the frame of the release: the pressed sprite and the 18 frames of waiting are
    // skipped, so a hidden button does not come back looking pressed or still busy.
    EXPECT_EQ(view()->sprite, "up");
    EXPECT_FALSE(tap->buttonDown);
    button->setActive(true);
    // Taken off so that the second press can run to its end without hiding the button again.
    handler->onUp = nullptr;
    w.step();
    w.touchDown(0, on);
    w.step();
    w.touchUp(0, on);
    w.step();
    // Down and Up from both presses; the second pair shows that the button works again after being
    // hidden.
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(TapButtonTest, ADeactivatedButtonsPressEndsAndEnablingAgainClearsItsBusyFlag) {
    begin();
    w.touchDown(0, on);
    w.step(5);
    button->setActive(false);
    // The finger lifts while the object is inactive. The press ended with the deactivation, so
    // this release must not bring a TouchUp.
    w.touchUp(0, on);
    w.step(10);
    EXPECT_EQ(calls(), std::vector<std::string>{at("Down", 5)});
    button->setActive(true);
    // Read before another frame runs: activating the object clears the flag at once, not at the
    // next update.
    EXPECT_FALSE(tap->buttonDown);
    w.step();
    w.touchDown(0, on);
    w.step(5);
    w.touchUp(0, on);
    w.step(5);
    // One Down from the press that was cut off, then Down and Up from the new one.
    EXPECT_EQ(calls().size(), 3u);
}

}  // namespace
}  // namespace bw
