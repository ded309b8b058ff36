// The input queue, touch phases and the primary pointer.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

using T = InputEvent::Type;

// Turns queued raw events into per-frame state and checks what the queries report. Each test calls
// push to queue events and beginFrame to apply them, then reads the mouse flags, the touch list,
// the primary pointer or the back key for that frame. One beginFrame need not drain the queue: a
// second change of the same button or finger waits for a later frame, so a quick tap is seen as a
// press and then as a release. A test that queues both must therefore begin two frames to see
// both.
class InputTest : public ::testing::Test {
  protected:
    Input in;
    void push(T type, int finger = 0, Vec2 at = {100, 100}) { in.push({type, finger, at}); }
    // Searches the list of the current frame. ADD_FAILURE does not stop the test, so a missing
    // finger still needs a return value; the recorded failure makes the test fail even where
    // Canceled was expected.
    TouchPhase phaseOf(int finger) const {
        for (auto& t : in.touches())
            if (t.fingerId == finger) return t.phase;
        ADD_FAILURE() << "no touch " << finger;
        return TouchPhase::Canceled;
    }
};

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesReadAsAPressThenARelease) {
    push(T::MouseDown);
    push(T::MouseUp);
    in.beginFrame();
    EXPECT_TRUE(in.mouseWentDown());
    // Held is already true in the frame of the press, and false in the frame of the release.
    EXPECT_TRUE(in.mouseHeld());
    EXPECT_FALSE(in.mouseWentUp());
    in.beginFrame();
    EXPECT_FALSE(in.mouseWentDown());
    EXPECT_FALSE(in.mouseHeld());
    EXPECT_TRUE(in.mouseWentUp());
    // A third frame shows that the release flag lasts one frame and that nothing is left in the
    // queue.
    in.beginFrame();
    EXPECT_FALSE(in.mouseWentUp());
    EXPECT_EQ(in.queued(), 0u);
}

TEST_F(InputTest, MovesBeforeAPressApplyInItsFrameAndMovesAfterItWait) {
    push(T::MouseMove, 0, {10, 20});
    push(T::MouseDown, 0, {30, 40});
    // This move must wait. Applied at once, it would report the press at (50, 60) although the
    // button went down at (30, 40).
    push(T::MouseMove, 0, {50, 60});
    in.beginFrame();
    EXPECT_EQ(in.mousePosition(), (Vec2{30, 40}));
    in.beginFrame();
    EXPECT_EQ(in.mousePosition(), (Vec2{50, 60}));
    EXPECT_TRUE(in.mouseHeld());
}

TEST_F(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    push(T::TouchDown, 7, {10, 10});
    in.beginFrame();
    EXPECT_EQ(phaseOf(7), TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(phaseOf(7), TouchPhase::Stationary);
    push(T::TouchMove, 7, {20, 10});
    in.beginFrame();
    EXPECT_EQ(phaseOf(7), TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].position, (Vec2{20, 10}));
    push(T::TouchMove, 7, {20, 10});  // no change of place
    in.beginFrame();
    EXPECT_EQ(phaseOf(7), TouchPhase::Stationary);
    push(T::TouchUp, 7, {25, 10});
    in.beginFrame();
    EXPECT_EQ(phaseOf(7), TouchPhase::Ended);
    // An ended touch stays listed for the one frame that reports Ended, then leaves the list.
    in.beginFrame();
    EXPECT_TRUE(in.touches().empty());
}

TEST_F(InputTest, ATouchThatBeginsAndEndsBetweenFramesBeginsInOneFrameAndEndsInTheNext) {
    push(T::TouchDown, 1);
    push(T::TouchUp, 1);
    in.beginFrame();
    EXPECT_EQ(phaseOf(1), TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(phaseOf(1), TouchPhase::Ended);
}

TEST_F(InputTest, DifferentFingersChangeInTheSameFrame) {
    push(T::TouchDown, 1);
    push(T::TouchDown, 2);
    // Holding back is per pointer: three presses in one queue all land in one frame, because no
    // finger or button changes twice.
    push(T::MouseDown);
    in.beginFrame();
    EXPECT_EQ(in.touches().size(), 2u);
    EXPECT_TRUE(in.mouseWentDown());
}

TEST_F(InputTest, ACancelledTouchEndsLikeALiftedOne) {
    push(T::TouchDown, 1);
    in.beginFrame();
    push(T::TouchCancel, 1);
    in.beginFrame();
    EXPECT_EQ(phaseOf(1), TouchPhase::Canceled);
    EXPECT_TRUE(in.primary().up);
}

TEST_F(InputTest, ThePrimaryPointerIsTheFirstFingerDownUntilItLifts) {
    push(T::TouchDown, 5, {10, 10});
    in.beginFrame();
    EXPECT_TRUE(in.primary().down);
    EXPECT_TRUE(in.primary().held);
    // A second finger neither raises the down flag nor moves the pointer, which keeps following
    // finger 5.
    push(T::TouchDown, 6, {90, 90});
    push(T::TouchMove, 5, {15, 10});
    in.beginFrame();
    EXPECT_FALSE(in.primary().down);
    EXPECT_EQ(in.primary().position, (Vec2{15, 10}));
    push(T::TouchUp, 6, {90, 90});
    in.beginFrame();
    EXPECT_TRUE(in.primary().held) << "another finger's release";
    push(T::TouchUp, 5, {15, 10});
    in.beginFrame();
    EXPECT_TRUE(in.primary().up);
    EXPECT_FALSE(in.primary().held);
    in.beginFrame();
    EXPECT_FALSE(in.primary().up);
}

TEST_F(InputTest, AFingerAlreadyDownDoesNotTakeThePrimaryPointerLater) {
    push(T::MouseDown);
    push(T::TouchDown, 2);
    in.beginFrame();  // the finger began in this frame: it comes first
    EXPECT_TRUE(in.primary().down);
    // With the finger gone the mouse button is still held, but the pointer is not handed over to
    // it: that would look like a press nobody made.
    push(T::TouchUp, 2);
    in.beginFrame();
    EXPECT_TRUE(in.primary().up);
    in.beginFrame();
    EXPECT_FALSE(in.primary().held) << "the mouse held since before is not a new press";
}

TEST_F(InputTest, TheMouseIsThePrimaryPointerWhenNoFingerIsDown) {
    push(T::MouseDown, 0, {200, 300});
    in.beginFrame();
    EXPECT_TRUE(in.primary().down);
    EXPECT_EQ(in.primary().position, (Vec2{200, 300}));
    push(T::MouseMove, 0, {210, 300});
    in.beginFrame();
    EXPECT_TRUE(in.primary().held);
    EXPECT_EQ(in.primary().position, (Vec2{210, 300}));
    // The release carries its own place, so the pointer ends at 220 and not at the last move's
    // 210.
    push(T::MouseUp, 0, {220, 300});
    in.beginFrame();
    EXPECT_TRUE(in.primary().up);
    EXPECT_EQ(in.primary().position, (Vec2{220, 300}));
}

TEST_F(InputTest, TheBackKeyIsHeldBetweenItsDownAndUp) {
    push(T::BackDown);
    push(T::BackUp);
    in.beginFrame();
    EXPECT_TRUE(in.backHeld());
    in.beginFrame();
    EXPECT_FALSE(in.backHeld());
}

TEST_F(InputTest, MultiTouchIsOnAndTheCursorShowsUntilHidden) {
    EXPECT_TRUE(in.multiTouchEnabled());
    EXPECT_TRUE(in.cursorVisible());
    in.setCursorVisible(false);
    EXPECT_FALSE(in.cursorVisible());
}

}  // namespace
}  // namespace bw
