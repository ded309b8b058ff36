/*
 * Presses, moves and releases a simulated mouse or finger on a 2 x 1 tool and checks where the
 * tool goes and which of its handle's steps run. The fixture places the tool, a test adds a
 * handle, and begin() builds the scene and runs its first frame; some tests add the handle after
 * begin() to cover a scene already running. Pointer input is queued and takes effect in the next
 * step, so each action is followed by one. A press fixes the offset between tool and pointer, and
 * later frames keep it. NotingHandle records the order of the steps, while Drag1 serves where only
 * the movement matters.
 */
#include "core/drag_handle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// A tool's handle that only notes what it sees when its own steps run.
class NotingHandle : public DragHandle {
    BW_COMPONENT(NotingHandle)
  public:
    // Read through dragDepth(), so a test can set it after adding the handle.
    float depth = 0;
    std::vector<std::string> steps;

  protected:
    float dragDepth() const override { return depth; }
    void pointerDown() override { steps.push_back("down"); }
    void dragged() override { steps.push_back("dragged"); }
    void released() override { steps.push_back("released"); }
};

BW_REGISTER_COMPONENT(NotingHandle, "NotingHandle")
void NotingHandle::describe(TypeBuilder<NotingHandle>&) {}

class DragTest : public ::testing::Test {
  protected:
    World w;
    GameObject* tool = nullptr;
    void SetUp() override {
        w.camera({4.8f, 0, -10});
        // The 2 x 1 sprite here covers x from 0 to 2 and y from 0.5 to 1.5; the presses meant to
        // grab it must fall inside that.
        tool = &w.object("Lighter", {1, 1, 0});
        tool->add<SpriteView>()->sprite = "wide";  // 2 x 1
    }
    void begin() {
        w.finish();
        w.step();
    }
};

struct Grab {
    const char* name;
    bool finger;
    Vec2 at;                 // where the pointer goes down
    std::vector<Vec2> path;  // where it moves, a frame each
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
    // instead of its raw bytes.
    friend void PrintTo(const Grab& g, std::ostream* os) { *os << g.name; }
};

class GrabPoint : public DragTest, public ::testing::WithParamInterface<Grab> {};

TEST_P(GrabPoint, StaysUnderThePointerAndTheToolDoesNotJump) {
    auto g = GetParam();
    tool->add<Drag1>();
    begin();
    Vec3 start = tool->position();
    // For off_centre_mouse this is (1 - 1.8, 1 - 0.7) = (-0.8, 0.3), so a pointer at (2, 2) must
    // put the tool at (1.2, 2.3).
    Vec3 offset{start.x - g.at.x, start.y - g.at.y, 0};
    if (g.finger)
        w.touchDown(0, {g.at.x, g.at.y, 0});
    else
        w.mouseDown({g.at.x, g.at.y, 0});
    w.step();
    // Without the offset the tool's centre would snap to the pointer at the press.
    expectNear(tool->position(), start);
    for (Vec2 p : g.path) {
        if (g.finger)
            w.touchMove(0, {p.x, p.y, 0});
        else
            w.mouseMove({p.x, p.y, 0});
        w.step();
        expectNear(tool->position(), {p.x + offset.x, p.y + offset.y, 0});
    }
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. edge_finger first moves to the very point it pressed, so that drag frame must leave
// the tool in place.
INSTANTIATE_TEST_SUITE_P(
    Table, GrabPoint,
    ::testing::Values(Grab{"centre_mouse", false, {1, 1}, {{2, 2}, {3, -1}}},
                      Grab{"off_centre_mouse", false, {1.8f, 0.7f}, {{2, 2}, {-1, 0}, {6, 3}}},
                      Grab{"off_centre_finger", true, {0.2f, 1.4f}, {{0.5f, 1.4f}, {4, -2}}},
                      Grab{"edge_finger", true, {1.95f, 1.45f}, {{1.95f, 1.45f}, {8, 3}}}),
    [](const ::testing::TestParamInfo<Grab>& p) { return std::string(p.param.name); });

TEST_F(DragTest, AHandleWithoutAColliderBringsOneOfItsSpritesSizeAndDepthZero) {
    // The scene is already running when the handle is added, unlike in the next test, where the
    // collider comes with the scene's build.
    begin();
    ASSERT_EQ(tool->get<BoxCollider>(), nullptr);
    tool->add<Drag1>();
    auto* box = tool->get<BoxCollider>();
    ASSERT_NE(box, nullptr) << "attached at once, before the handle's first frame";
    EXPECT_EQ(box->size, (Vec3{2, 1, 0}));
    EXPECT_EQ(box->center, (Vec3{0, 0, 0}));
}

TEST_F(DragTest, AHandleFromTheSceneFileGetsItsColliderWhenTheFileIsBuilt) {
    tool->add<Drag1>();
    w.finish();
    ASSERT_NE(tool->get<BoxCollider>(), nullptr);
    w.step();
    // 1.9 is just inside the collider's right edge at 2. The pointer then moves by 1, and so does
    // the tool, from 1 to 2.
    w.mouseDown({1.9f, 1, 0});
    w.step();
    w.mouseMove({2.9f, 1, 0});
    w.step();
    EXPECT_FLOAT_EQ(tool->position().x, 2);
}

TEST_F(DragTest, AHandleAddedWhereTheColliderWasRemovedBringsAFreshOneAndCanBeGrabbedAgain) {
    auto* first = tool->add<Drag1>();
    begin();
    // The tool reached its target: its handle and collider go together...
    tool->remove(first);
    tool->remove(tool->get<BoxCollider>());
    // ...and in the same frame the next handle comes.
    auto* second = tool->add<NotingHandle>();
    // The collider removed a moment ago must not count as one the new handle can use, or the tool
    // would end up with none.
    EXPECT_NE(tool->get<BoxCollider>(), nullptr);
    w.step(2);
    // The removed collider is gone and only the new one is left.
    EXPECT_EQ(tool->getAll<BoxCollider>().size(), 1u);
    w.mouseDown({1, 1, 0});
    w.step();
    EXPECT_EQ(second->steps, std::vector<std::string>{"down"});
}

TEST_F(DragTest, TheObjectIsDraggedAtTheHandlesDepth) {
    tool->setPosition({1, 1, 0.5f});
    auto* h = tool->add<NotingHandle>();
    h->depth = -1;
    begin();
    w.mouseDown({1, 1, 0});
    w.step();
    EXPECT_FLOAT_EQ(tool->position().z, 0.5f) << "the down frame does not move it";
    w.mouseMove({2, 1, 0});
    w.step();
    EXPECT_FLOAT_EQ(tool->position().z, -1);
    EXPECT_FLOAT_EQ(tool->position().x, 2);
}

TEST_F(DragTest, Drag1DragsAtDepthZero) {
    tool->setPosition({1, 1, 0.5f});
    tool->add<Drag1>();
    begin();
    w.mouseDown({1, 1, 0});
    // The first frame handles the press and leaves the depth alone. The second is a drag step
    // although the pointer has not moved, and it sets z from 0.5 to 0.
    w.step(2);
    EXPECT_FLOAT_EQ(tool->position().z, 0);
}

TEST_F(DragTest, TheSharedStepsComeFirstThenTheToolsThenTheEventLast) {
    auto* h = tool->add<NotingHandle>();
    begin();
    std::vector<std::string> order;
    // Each callback reads the last step noted so far, so an event fired too early would show here
    // as, for example, "move event after down".
    h->ActionDownEvent.add([&] { order.push_back("down event after " + h->steps.back()); });
    h->ActionMoveEvent.add([&] { order.push_back("move event after " + h->steps.back()); });
    h->ActionUpEvent.add([&] { order.push_back("up event after " + h->steps.back()); });
    // Hidden beforehand, so that the release has something to change.
    w.engine.input().setCursorVisible(false);
    w.mouseDown({1.5f, 1, 0});
    w.step();
    // The pointer's world point lies at the camera's z of -10, so the offset is 1 - 1.5 = -0.5 in
    // x and 0 - (-10) = 10 in z.
    expectNear(h->offset, {-0.5f, 0, 10});
    w.mouseMove({2.5f, 1, 0});
    w.step();
    w.mouseUp({2.5f, 1, 0});
    w.step();
    EXPECT_EQ(h->steps, (std::vector<std::string>{"down", "dragged", "released"}));
    EXPECT_EQ(order, (std::vector<std::string>{"down event after down", "move event after dragged",
                                               "up event after released"}));
    EXPECT_TRUE(w.engine.input().cursorVisible()) << "a release shows the pointer cursor";
}

TEST_F(DragTest, APressEndedByItsCollidersRemovalGetsNoRelease) {
    auto* h = tool->add<NotingHandle>();
    begin();
    int ups = 0;
    h->ActionUpEvent.add([&] { ++ups; });
    w.engine.input().setCursorVisible(false);
    w.touchDown(0, {1, 1, 0});
    w.step();
    w.touchMove(0, {2, 1, 0});
    w.step();
    // Removing the collider in mid-press drops the press: the finger goes on to 3, but the tool
    // stays at 2 and neither released() nor the up event runs. The cursor stays hidden for the
    // same reason, as showing it belongs to the release.
    tool->remove(tool->get<BoxCollider>());
    w.touchMove(0, {3, 1, 0});
    w.step();
    w.touchUp(0, {3, 1, 0});
    w.step(2);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"down", "dragged"}));
    EXPECT_EQ(ups, 0);
    EXPECT_FLOAT_EQ(tool->position().x, 2) << "no drag step after the collider went";
    EXPECT_FALSE(w.engine.input().cursorVisible());
}

TEST_F(DragTest, APressAndReleaseInOneFrameStillReadAsATap) {
    auto* h = tool->add<NotingHandle>();
    begin();
    w.mouseDown({1, 1, 0});
    // Both events are queued before one step. The press must not be lost, and no drag step comes
    // between the two.
    w.mouseUp({1, 1, 0});
    w.step(3);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"down", "released"}));
    expectNear(tool->position(), {1, 1, 0});
}

TEST_F(DragTest, ADisabledHandleStillFollowsThePointer) {
    auto* h = tool->add<Drag1>();
    begin();
    h->setEnabled(false);
    w.mouseDown({1, 1, 0});
    w.step();
    w.mouseMove({3, 2, 0});
    w.step();
    expectNear(tool->position(), {3, 2, 0});
}

TEST_F(DragTest, ARemovedHandleTakesNoMoreDragSteps) {
    auto* h = tool->add<Drag1>();
    begin();
    w.mouseDown({1, 1, 0});
    w.step();
    w.mouseMove({2, 1, 0});
    w.step();
    // Only the handle goes here, not the collider, and that alone must end the drag at x 2.
    tool->remove(h);
    w.mouseMove({3, 1, 0});
    w.step();
    EXPECT_FLOAT_EQ(tool->position().x, 2);
}

TEST_F(DragTest, OnlyTheFirstFingerDrags) {
    tool->add<Drag1>();
    begin();
    // The dragging finger is the one that went down first, whatever its id. The second finger
    // lands at x 5, off the tool, and its moves must not be taken for the first one's.
    w.touchDown(1, {1, 1, 0});
    w.step();
    w.touchDown(2, {5, 1, 0});
    w.step();
    w.touchMove(2, {6, -2, 0});
    w.step();
    expectNear(tool->position(), {1, 1, 0});
    w.touchMove(1, {0, 0, 0});
    w.step();
    expectNear(tool->position(), {0, 0, 0});
}

TEST_F(DragTest, ThePointersWorldPointFollowsTheMainCamera) {
    tool->add<Drag1>();
    begin();
    w.mouseDown({1, 1, 0});
    w.step();
    GameObject* rig = w.scene->findAny("CameraRig");
    // Taken before the pan: the pixel that shows world x 2 now shows x 4 once the camera has moved
    // 2 to the right. The event is pushed with this screen point directly, since mouseMove takes a
    // world point.
    Vec2 screen = w.screen({2, 1, 0});
    rig->setPosition({6.8f, 0, -10});  // the camera pans 2 units right; the pointer stays put
    w.engine.input().push({InputEvent::Type::MouseMove, 0, screen});
    w.step();
    expectNear(tool->position(), {4, 1, 0});
}

}  // namespace
}  // namespace bw
