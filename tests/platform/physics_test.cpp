// Bodies under gravity with drag and locked axes, trigger contacts, and ray tests.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rigid_body.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::Probe;
using test::World;

// ---------------------------------------------------------------------------------------------
// Bodies.

struct DragCase {
    float drag;
    // GoogleTest finds this friend by argument lookup and prints "drag 5" in a failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << "drag " << c.drag; }
};

class Falling : public ::testing::TestWithParam<DragCase> {};

// One second of frames is 50 fixed steps of 0.02 s, each v <- (v + g dt) / (1 + drag dt).
TEST_P(Falling, FollowsTheFixedStepWithLinearDrag) {
    float drag = GetParam().drag;
    World w;
    GameObject& o = w.object("Body", {0, 10, 0});
    auto* body = o.add<RigidBody>();
    body->drag = drag;
    w.finish();
    w.step();  // the first frame sets the physics clock going
    // 60 frames are one second, and 1 / 0.02 gives the 50 steps checked next.
    w.step(60);
    EXPECT_EQ(w.engine.physics().stepsDone(), 50);
    double v = 0, y = 10;
    for (int i = 0; i < 50; ++i) {
        // Velocity changes before position, and the new velocity moves the body; the other order
        // would give a different height. With drag 5 the first step gives v = -0.1962 / 1.1 =
        // -0.178, so y drops by about 0.0036.
        v = (v - 9.81 * 0.02) / (1 + drag * 0.02);
        y += v * 0.02;
    }
    EXPECT_NEAR(body->velocity.y, v, 1e-3);
    EXPECT_NEAR(o.position().y, y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, Falling,
                         ::testing::Values(DragCase{0}, DragCase{1}, DragCase{5}, DragCase{20}));

TEST(Bodies, LockedAxesDoNotMoveAndGravityCanBeOff) {
    World w;
    GameObject& locked = w.object("Locked", {0, 5, 0});
    auto* lb = locked.add<RigidBody>();
    lb->lockY = true;
    GameObject& floating = w.object("Floating", {0, 5, 0});
    auto* fb = floating.add<RigidBody>();
    fb->useGravity = false;
    fb->velocity = {1, 0, 0};
    w.finish();
    // One frame to start the physics clock and 60 that count: one second, in which the floating
    // body covers 1 unit at speed 1.
    w.step(61);
    EXPECT_FLOAT_EQ(locked.position().y, 5);
    EXPECT_FLOAT_EQ(floating.position().y, 5);
    EXPECT_NEAR(floating.position().x, 1, 1e-4);
}

TEST(Bodies, ARemovedBodyStopsAndANewOneFallsAgain) {
    World w;
    GameObject& o = w.object("Item", {0, 5, 0});
    auto* body = o.add<RigidBody>();
    w.finish();
    w.step(10);
    o.remove(body);
    // Read after the removal, so the exact comparison below fails if even one later step still
    // moves the object.
    float y = o.position().y;
    EXPECT_LT(y, 5);
    w.step(10);
    EXPECT_EQ(o.position().y, y);
    w.step();
    o.add<RigidBody>();
    w.step(10);
    EXPECT_LT(o.position().y, y);
    // The copy is made while the original still exists and is put back at height 5. Once the
    // original is destroyed, the lookup by name can only find the copy, and a height below 5 shows
    // that it has a falling body of its own.
    w.scene->instantiate(o)->setPosition({3, 5, 0});
    o.destroy();
    w.step(10);
    EXPECT_LT(w.scene->findAny("Item")->position().y, 5) << "the copy's body falls";
}

TEST(Bodies, ABodyOnAnInactiveObjectStandsStill) {
    World w;
    GameObject& o = w.object("Body", {0, 5, 0});
    o.add<RigidBody>();
    // Switched off before the world starts, so the body never gets an active frame.
    o.setActive(false);
    w.finish();
    w.step(30);
    EXPECT_FLOAT_EQ(o.position().y, 5);
}

// ---------------------------------------------------------------------------------------------
// Triggers.

class TriggerTest : public ::testing::Test {
  protected:
    World w;
    GameObject* box = nullptr;
    Probe* sensor = nullptr;
    // The trigger box spans x -1 to 1 and y -0.5 to 0.5 around the origin. The probe sits on the
    // same object and records each contact as "name/tag" of the other one.
    void SetUp() override {
        box = &w.object("ToolBox", {0, 0, 0});
        auto* c = box->add<BoxCollider>();
        c->size = {2, 1, 1};
        c->isTrigger = true;
        sensor = box->add<Probe>();
        sensor->label = "box";
    }
    // Adds a half-unit box with a rigid body that falls unless the test turns gravity off. Its
    // half height of 0.25 makes it overlap the trigger while its y is between -0.75 and 0.75. Call
    // it before finish, as the tests do.
    GameObject& body(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
        GameObject& o = w.object(name, at);
        o.setTag(tag);
        o.add<BoxCollider>()->size = {0.5f, 0.5f, 1};
        o.add<RigidBody>();
        return o;
    }
};

TEST_F(TriggerTest, ABodyFallingInReportsOneContactWithTheOtherObjectAndItsTag) {
    body("Hammer", {0, 1.5f, 0}, "Tool");
    w.finish();
    // Two seconds of free fall are nearly 20 units, so the hammer enters and leaves the box well
    // within them. It enters at about 3.8 units a second, or 0.08 a fixed step, so it overlaps for
    // many steps and must still be reported once.
    w.step(120);
    EXPECT_EQ(sensor->triggers, std::vector<std::string>{"Hammer/Tool"})
        << "one contact while it passes through";
}

TEST_F(TriggerTest, ContactsComeInTheOrderTheyBegan) {
    // Created first but dropped from higher up, so an order by creation would differ from the
    // expected order by arrival. The bodies are 1 apart in x and 0.5 wide, so they do not touch
    // each other.
    body("Second", {0.5f, 2.5f, 0}, "Item");
    body("First", {-0.5f, 1.5f, 0}, "Tool");
    w.finish();
    w.step(120);
    EXPECT_EQ(sensor->triggers, (std::vector<std::string>{"First/Tool", "Second/Item"}));
}

TEST_F(TriggerTest, ATriggerMovedOntoAStillBodyReportsTheContactToo) {
    GameObject& b = body("Screw", {5, 0, 0});
    b.get<RigidBody>()->useGravity = false;
    w.finish();
    w.step(3);
    EXPECT_TRUE(sensor->triggers.empty());
    // The box now spans x 3.8 to 5.8 and covers the screw at 5. Only the trigger has moved, so the
    // contact cannot depend on the body's own motion.
    box->setPosition({4.8f, 0, 0});
    w.step(3);
    EXPECT_EQ(sensor->triggers, std::vector<std::string>{"Screw/Untagged"});
}

TEST_F(TriggerTest, LeavingAndEnteringAgainReportsAgain) {
    GameObject& b = body("Item", {5, 0, 0});
    b.get<RigidBody>()->useGravity = false;
    w.finish();
    w.step(2);
    b.setPosition({0, 0, 0});
    // Three frames are 0.05 s, enough for at least two fixed steps of 0.02 s, so physics runs at
    // each position before the next move.
    w.step(3);
    b.setPosition({5, 0, 0});
    w.step(3);
    b.setPosition({0.2f, 0, 0});
    w.step(3);
    EXPECT_EQ(sensor->triggers.size(), 2u);
}

TEST_F(TriggerTest, ObjectsWithoutABodyDoNotTrigger) {
    // It lies right inside the trigger, and the missing rigid body is all that keeps it from being
    // reported.
    GameObject& still = w.object("Still", {0, 0, 0});
    still.add<BoxCollider>();
    w.finish();
    w.step(10);
    EXPECT_TRUE(sensor->triggers.empty());
}

TEST_F(TriggerTest, ADisabledTriggerOrBodyColliderReportsNothing) {
    GameObject& b = body("Item", {5, 0, 0});
    b.get<RigidBody>()->useGravity = false;
    w.finish();
    w.step(2);
    // Disabled while the item is still outside, so the overlap that follows is new and would
    // otherwise count as an entry.
    box->get<BoxCollider>()->setEnabled(false);
    b.setPosition({0, 0, 0});
    w.step(3);
    EXPECT_TRUE(sensor->triggers.empty());
}

// ---------------------------------------------------------------------------------------------
// Rays.

class RayTest : public ::testing::Test {
  protected:
    World w;
    void SetUp() override { w.camera(); }
    // Shoots a ray from z = -10 towards positive z through the x and y of the given point; its z
    // is ignored. The names keep the order of raycastAll, which the tests on sorting rely on.
    std::vector<std::string> hitNames(Vec3 at) {
        Ray ray{{at.x, at.y, -10}, {0, 0, 1}};
        std::vector<std::string> out;
        for (auto& h : w.engine.physics().raycastAll(*w.scene, ray))
            out.push_back(h.collider->object().name());
        return out;
    }
};

TEST_F(RayTest, HitsComeNearestFirst) {
    w.sprite("Far", {0, 0, 5});
    w.sprite("Near", {0, 0, -2});
    w.sprite("Middle", {0, 0, 0});
    w.sprite("Aside", {3, 0, 0});
    w.finish();
    EXPECT_EQ(hitNames({0, 0, 0}), (std::vector<std::string>{"Near", "Middle", "Far"}));
    auto hits = w.engine.physics().raycastAll(*w.scene, {{0, 0, -10}, {0, 0, 1}});
    // Distances count from the ray's origin at z = -10: Near at -2 is 8 away, Far at 5 is 15.
    EXPECT_NEAR(hits[0].distance, 8, 1e-4);
    EXPECT_NEAR(hits[2].distance, 15, 1e-4);
}

TEST_F(RayTest, EqualDistancesGoToWhatIsDrawnOnTop) {
    w.sprite("Low", {0, 0, 0});
    // The sorting order decides first. Low and Later tie on it, and then the one created later
    // comes first.
    w.sprite("High", {0, 0, 0}).get<SpriteView>()->sortingOrder = 3;
    w.sprite("Later", {0, 0, 0});
    w.finish();
    EXPECT_EQ(hitNames({0, 0, 0}), (std::vector<std::string>{"High", "Later", "Low"}));
}

TEST_F(RayTest, TriggersDisabledAndRemovedCollidersAndInactiveObjectsAreNeverHit) {
    w.sprite("Trigger", {0, 0, -1}).get<BoxCollider>()->isTrigger = true;
    w.sprite("Disabled", {0, 0, -2}).get<BoxCollider>()->setEnabled(false);
    GameObject* removed = &w.sprite("Removed", {0, 0, -3});
    w.sprite("Hidden", {0, 0, -4}).setActive(false);
    w.sprite("Target", {0, 0, 0});
    w.finish();
    // Removed after the world is finished, unlike the other changes, so a collider that was
    // already set up must drop out too. Every decoy lies nearer than Target and would show up
    // ahead of it.
    removed->remove(removed->get<BoxCollider>());
    EXPECT_EQ(hitNames({0, 0, 0}), std::vector<std::string>{"Target"});
}

TEST_F(RayTest, ABoxFlattenedToZeroDepthIsStillHit) {
    GameObject* tool = &w.sprite("Tool", {0, 0, 0});
    tool->get<BoxCollider>()->size = {1, 1, 1};
    // A scale of zero along z has no inverse, so the ray test must cope without one. Across x and
    // y the box keeps its half size of 0.5: 0.4 hits and 0.6 misses.
    tool->setLocalScale({1, 1, 0});
    w.finish();
    EXPECT_EQ(hitNames({0.4f, 0.4f, 0}), std::vector<std::string>{"Tool"});
    EXPECT_TRUE(hitNames({0.6f, 0, 0}).empty());
}

struct BoxCase {
    const char* name;
    Vec3 scale;
    float angle;
    // In world coordinates, not relative to the box; the ray runs along z through it.
    Vec2 point;
    bool hit;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class OrientedBox : public RayTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(OrientedBox, IsHitWhereItsTransformPutsIt) {
    auto c = GetParam();
    GameObject& o = w.object("Box", {1, 1, 0});
    auto* b = o.add<BoxCollider>();
    b->size = {2, 1, 0.2f};
    // Off-centre on purpose: a mistake in how scale, turn and offset combine then moves the box
    // and not just its outline.
    b->center = {0.5f, 0, 0};
    o.setLocalScale(c.scale);
    o.setLocalEuler({0, 0, c.angle});
    w.finish();
    EXPECT_EQ(!hitNames({c.point.x, c.point.y, 0}).empty(), c.hit) << c.name;
}

// The plain box spans x 0.5 to 2.5 and y 0.5 to 1.5. A turn of 90 swings the offset upwards,
// giving x 0.5 to 1.5 and y 0.5 to 2.5; scale 2 doubles the offset too, giving x 0 to 4 and y 0 to
// 2; mirroring gives x -0.5 to 1.5. At 45 degrees the point (1.9, 1) lies 0.64 off the long axis,
// past the half height of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, OrientedBox,
    ::testing::Values(BoxCase{"inside", {1, 1, 1}, 0, {1.9f, 1.4f}, true},
                      BoxCase{"outside", {1, 1, 1}, 0, {1, 1.6f}, false},
                      BoxCase{"turned 90, along y", {1, 1, 1}, 90, {1, 1.9f}, true},
                      BoxCase{"turned 90, along x", {1, 1, 1}, 90, {1.9f, 1}, false},
                      BoxCase{"turned 45, corner cut", {1, 1, 1}, 45, {1.9f, 1.0f}, false},
                      BoxCase{"turned 45, on the diagonal", {1, 1, 1}, 45, {1.6f, 1.6f}, true},
                      BoxCase{"scaled 2", {2, 2, 1}, 0, {2.9f, 1.9f}, true},
                      BoxCase{"plain, right of centre", {1, 1, 1}, 0, {2.3f, 1}, true},
                      BoxCase{"mirrored", {-1, 1, 1}, 0, {-0.3f, 1}, true},
                      BoxCase{"mirrored, outside", {-1, 1, 1}, 0, {2.1f, 1}, false}),
    [](const ::testing::TestParamInfo<BoxCase>& p) {
        std::string n = p.param.name;
        // Test names may hold only letters, digits and underscores, so "scaled 2" becomes
        // "scaled_2". The results must stay distinct, or GoogleTest rejects the suite.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RayTest, ABoxBehindTheRaysOriginIsNotHit) {
    w.sprite("Behind", {0, 0, -12});
    w.finish();
    EXPECT_TRUE(hitNames({0, 0, 0}).empty());
}

TEST_F(RayTest, AMaximumDistanceLeavesOutFartherHits) {
    w.sprite("Near", {0, 0, 0});
    w.sprite("Far", {0, 0, 5});
    w.finish();
    // With a limit of 12, Near at distance 10 stays and Far at 15 is left out.
    auto hits = w.engine.physics().raycastAll(*w.scene, {{0, 0, -10}, {0, 0, 1}}, 12);
    // Fatal, so the next line never indexes an empty list.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->object().name(), "Near");
}

}  // namespace
}  // namespace bw
