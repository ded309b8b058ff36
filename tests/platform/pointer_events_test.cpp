// Pointer down, drag and release on the frontmost collider under the primary pointer.
#include "platform/pointer_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::Probe;
using test::World;

// Feeds mouse and touch input to a running world and reads back, one frame at a time, which probes
// were told of a down, drag or release. Probes write "label:hook" lines to a journal shared
// through test::journal, which begin clears after the first frame and frame empties after each
// read. A test places its extra objects, calls begin, then alternates input with calls to frame;
// input given between two frames is seen by the next step. PressEnded reuses all this to end a
// press in several ways.
class PointerTest : public ::testing::Test {
  protected:
    World w;
    GameObject* tool = nullptr;
    Probe* probe = nullptr;
    // What the probes on the pressed objects saw, frame by frame: "2 Tool:down".
    std::vector<std::string> seen;

    void SetUp() override { w.camera(); }

    Probe* watch(GameObject& o, const std::string& label) {
        auto* p = o.add<Probe>();
        p->label = label;
        return p;
    }
    void begin() {
        // A test that needs its own tool, at another depth or with other probes, sets it before
        // calling begin; otherwise a sprite at (1, 1) labelled "Tool" is made here.
        if (!tool) {
            tool = &w.sprite("Tool", {1, 1, 0});
            probe = watch(*tool, "Tool");
        }
        w.finish();
        w.step();  // frame 1 starts everything
        // Drops what the starting frame wrote, so the first call to frame reports only its own
        // events.
        test::journal().clear();
    }
    // The pointer hooks of one frame, from the journal.
    std::string frame() {
        w.step();
        std::string out;
        for (auto& line : test::journal()) {
            auto colon = line.find(':');
            // The part after the first colon is the hook, so labels must not contain a colon. A
            // line without one is taken whole, since npos + 1 wraps to 0.
            std::string hook = line.substr(colon + 1);
            if (hook == "down" || hook == "drag" || hook == "up")
                out += (out.empty() ? "" : " ") + line;
        }
        // Without this, the next call would report these events again.
        test::journal().clear();
        return out;
    }
};

TEST_F(PointerTest, DownDragsAndReleaseComeOnTheirOwnFrames) {
    begin();
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down") << "the frame of the down has no drag step";
    EXPECT_EQ(frame(), "Tool:drag") << "held: a drag step every frame, moved or not";
    w.mouseMove({2, 2, 0});
    EXPECT_EQ(frame(), "Tool:drag");
    w.mouseUp({2, 2, 0});
    EXPECT_EQ(frame(), "Tool:up") << "the frame of the release has no drag step";
    EXPECT_EQ(frame(), "");
}

TEST_F(PointerTest, EveryComponentOfTheObjectGetsTheEventsEnabledOrNot) {
    tool = &w.sprite("Tool", {1, 1, 0});
    probe = watch(*tool, "A");
    Probe* off = watch(*tool, "B");
    begin();
    // Disabled only after begin has started it, since a component that has not started gets no
    // events.
    off->setEnabled(false);
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "A:down B:down");
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "A:up B:up");
}

TEST_F(PointerTest, AComponentThatHasNotStartedGetsNoEvents) {
    begin();
    // Added by a start hook of the frame of the down: it starts only in the next frame.
    Probe* starter = watch(w.object("Starter"), "Starter");
    starter->onStart = [&](Probe&) { watch(*tool, "Fresh"); };
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
    // Fresh was not there for the down, so it stays silent at the release as well.
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:up");
}

TEST_F(PointerTest, ANewComponentAddedDuringThePressGetsNeitherDragNorRelease) {
    begin();
    w.mouseDown({1, 1, 0});
    frame();
    watch(*tool, "Late");
    // Gives Late time to start, so its silence at the release comes from having missed the down
    // and not from being unstarted.
    w.step(2);
    test::journal().clear();
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:up");
}

TEST_F(PointerTest, APressAndReleaseBetweenTwoFramesStillReadAsATap) {
    begin();
    w.mouseDown({1, 1, 0});
    // Both events wait for the same step, yet the release is held back to the following frame so
    // that neither is lost.
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
    EXPECT_EQ(frame(), "Tool:up");
}

TEST_F(PointerTest, ThePressGoesToTheFrontmostCollider) {
    w.sprite("Back", {1, 1, 1});
    // The camera looks towards positive z, so the tool at -1 is in front of Back at 1.
    tool = &w.sprite("Tool", {1, 1, -1});
    probe = watch(*tool, "Tool");
    GameObject& back = *w.scene->findAny("Back");
    watch(back, "Back");
    begin();
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
    EXPECT_EQ(w.engine.pointer().pressed().get(), tool);
}

TEST_F(PointerTest, AtTheSameDepthThePressGoesToWhatIsDrawnOnTop) {
    GameObject& top = w.sprite("Top", {1, 1, 0});
    // The tool is made later, in begin, and would win a tie; the sorting order of 5 is what puts
    // Top first.
    top.get<SpriteView>()->sortingOrder = 5;
    watch(top, "Top");
    begin();
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Top:down");
}

TEST_F(PointerTest, PointerRaysPassThroughTriggers) {
    // Nearer than the tool and straight in the pointer's way, so it would take the press if it
    // were not a trigger.
    GameObject& opening = w.sprite("Opening", {1, 1, -2});
    opening.get<BoxCollider>()->isTrigger = true;
    watch(opening, "Opening");
    begin();
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
}

TEST_F(PointerTest, APressThatMissesEveryColliderGoesNowhereEvenWhenItSlidesOntoOne) {
    begin();
    // The target is chosen at the down alone. Nothing lies here, so the later slide onto the tool
    // starts no press.
    w.mouseDown({-4, -2, 0});
    EXPECT_EQ(frame(), "");
    w.mouseMove({1, 1, 0});
    EXPECT_EQ(frame(), "");
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "");
}

// A collider that goes away ends the press: no more drag steps and no release.
struct Ending {
    // Doubles as the test's name suffix unchanged, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(GameObject&)> end;
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class PressEnded : public PointerTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PressEnded, ByItsColliderGoingGetsNoRelease) {
    begin();
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
    EXPECT_EQ(frame(), "Tool:drag");
    // Happens between frames, so the very next step must already leave out the drag.
    GetParam().end(*tool);
    EXPECT_EQ(frame(), "");
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "") << GetParam().name;
    EXPECT_EQ(probe->ups, 0);
}

TEST_P(PressEnded, JustBeforeTheReleaseGetsNoRelease) {
    begin();
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
    // The collider goes and the pointer lifts before the same step, so the collider has to be
    // checked before a release is delivered.
    GetParam().end(*tool);
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PressEnded,
    ::testing::Values(Ending{"removed", [](GameObject& o) { o.remove(o.get<BoxCollider>()); }},
                      Ending{"disabled",
                             [](GameObject& o) { o.get<BoxCollider>()->setEnabled(false); }},
                      Ending{"deactivated", [](GameObject& o) { o.setActive(false); }}),
    [](const ::testing::TestParamInfo<Ending>& p) { return std::string(p.param.name); });

TEST_F(PointerTest, AColliderRemovedByADragStepEndsThePressAtOnce) {
    tool = &w.sprite("Tool", {1, 1, 0});
    probe = watch(*tool, "A");
    watch(*tool, "B");
    begin();
    // A comes before B and removes the collider inside its own drag hook. B then gets no drag in
    // that same frame, so the press is checked again between components and not just once a frame.
    probe->onDrag = [&](Probe&) { tool->remove(tool->get<BoxCollider>()); };
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "A:down B:down");
    EXPECT_EQ(frame(), "A:drag");
    w.mouseUp({1, 1, 0});
    EXPECT_EQ(frame(), "");
}

TEST_F(PointerTest, APressLandedWithANewPointerDownAfterTheEndedOneStartsAfresh) {
    begin();
    w.mouseDown({1, 1, 0});
    frame();
    tool->get<BoxCollider>()->setEnabled(false);
    // A frame with the collider off ends the press; enabling it again does not bring the press
    // back while the pointer stays held.
    frame();
    tool->get<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(frame(), "") << "still the same held pointer";
    w.mouseUp({1, 1, 0});
    frame();
    w.mouseDown({1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
}

TEST_F(PointerTest, TheFirstFingerDownIsThePrimaryPointerAndASecondFingerIsIgnored) {
    GameObject& other = w.sprite("Other", {-3, 0, 0});
    watch(other, "Other");
    begin();
    // The finger's id is 3, not 0: the primary pointer is the first to touch, whatever its number.
    w.touchDown(3, {1, 1, 0});
    EXPECT_EQ(frame(), "Tool:down");
    w.touchDown(4, {-3, 0, 0});
    EXPECT_EQ(frame(), "Tool:drag");
    w.touchUp(4, {-3, 0, 0});
    EXPECT_EQ(frame(), "Tool:drag") << "the second finger's release is not the press's";
    w.touchMove(3, {2, 1, 0});
    EXPECT_EQ(frame(), "Tool:drag");
    // The position is in screen units, so the world point goes through the same camera conversion
    // before the comparison.
    EXPECT_FLOAT_EQ(w.engine.input().primary().position.x, w.screen({2, 1, 0}).x);
    w.touchUp(3, {2, 1, 0});
    EXPECT_EQ(frame(), "Tool:up");
}

TEST_F(PointerTest, TheReleaseNeedNotBeOverTheCollider) {
    begin();
    w.touchDown(0, {1, 1, 0});
    frame();
    // Far off the tool, but the press stays with the object it began on, which therefore gets the
    // release.
    w.touchMove(0, {-5, -3, 0});
    frame();
    w.touchUp(0, {-5, -3, 0});
    EXPECT_EQ(frame(), "Tool:up");
}

}  // namespace
}  // namespace bw
