/*
 * Checks, frame by frame, where tweened objects stand and when their callbacks come. A test hands
 * a TweenSpec to the scene's tween service, steps the world in sixtieths of a second, and reads
 * the transform along with what a Probe has noted of the callbacks sent to it. Most expected
 * values are worked out from the frames stepped; where that would be clumsy, a second object on
 * the same path serves as the measure. The fixture's tests share a ready world with one object and
 * its probe, while the parameterised ones build their own.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::Probe;
using test::World;

// GoogleTest makes a new fixture for each test, so no tween or count carries over from one to the
// next. The object and its probe belong to the world; the pointers here only refer to them. A
// callback with no target of its own arrives at this probe when the tween is on this object.
class TweenTest : public ::testing::Test {
  protected:
    World w;
    GameObject* o = nullptr;
    Probe* probe = nullptr;

    void SetUp() override {
        w.camera();
        o = &w.object("O");
        probe = o->add<Probe>();
        w.finish();
    }
    TweenService& tweens() { return w.scene->tweens(); }
    // World x, whatever parent the object has.
    float x() const { return o->position().x; }
    // Read back in [0, 360), so a turn to the negative side shows as its complement: -270 reads as
    // 90.
    float angle() const { return o->localEuler().z; }
};

// The plain 1 s linear move to x 2 that most cases start from.
TweenSpec moveTo2() {
    // After n frames x is n / 30 when the move starts from 0. Two calls give specs that are equal
    // in every setting, which the tests of dropped and replaced requests rely on.
    return {.x = 2.0f, .time = 1, .ease = Ease::Linear, .onComplete = "Ping"};
}

// ---------------------------------------------------------------------------------------------
// The one-turn rule.

struct TurnCase {
    float current;
    float target;
    // The target after the rule, not brought into [0, 360): its distance from the current angle is
    // the turn actually made, so 370 and 10 are not the same here.
    float adjusted;
    friend void PrintTo(const TurnCase& c, std::ostream* os) {
        *os << c.current << " -> " << c.target << " turns to " << c.adjusted;
    }
};

class OneTurnRule : public ::testing::TestWithParam<TurnCase> {};

// The correction is made once, not until the target is near: from 0, a target of 720 becomes 360
// and stays there, although that is still more than half a turn away.
TEST_P(OneTurnRule, BringsATargetMoreThanHalfATurnAwayOneTurnNearerOnce) {
    auto c = GetParam();
    EXPECT_FLOAT_EQ(adjustRotationTarget(c.current, c.target), c.adjusted);
}

// In 350 -> 10 the difference is -340, beyond half a turn, so one turn is added and the object
// goes 20 degrees forward to 370. In 90 -> -90 it is exactly -180, and the target is left alone.
const TurnCase kTurns[] = {
    {0, 720, 360},  {0, 1080, 720},  {0, -1080, -720}, {0, 90, 90},
    {0, 180, 180},  {0, -180, -180}, {0, 270, -90},    {0, -270, 90},
    {350, 10, 370}, {10, 350, -10},  {-90, 0, 360},  // the current angle is read as 270
    {720, 90, 90},                                   // and 720 as 0
    {90, -90, -90},                                  // exactly half a turn stays
};
INSTANTIATE_TEST_SUITE_P(Table, OneTurnRule, ::testing::ValuesIn(kTurns));

class RotationTween : public ::testing::TestWithParam<TurnCase> {};

// Through the service, with a speed: the time comes from the adjusted distance, and the object
// turns through exactly that distance.
TEST_P(RotationTween, TimeFromSpeedOnTheAdjustedDistance) {
    auto c = GetParam();
    World w;
    GameObject& o = w.object("O");
    o.setLocalEuler({0, 0, c.current});
    auto* probe = o.add<Probe>();
    w.finish();
    // 60 degrees a second: one frame a degree at 60 frames a second.
    w.scene->tweens().rotate(o, {.z = c.target,
                                 .speed = 60,
                                 .ease = Ease::Linear,
                                 .space = Space::Local,
                                 .onComplete = "Ping"});
    // The distance has to be counted from the angle as the service reads it. For -90 -> 0 that is
    // 270, and with the adjusted target of 360 it makes 90 degrees, so 90 frames.
    float start = normalizeAngle(c.current);
    int frames = static_cast<int>(std::lround(std::fabs(c.adjusted - start)));
    w.step(frames / 2);
    // The halfway angle shows the direction too: 0 -> 270 goes by way of -90, so after 45 of its
    // 90 frames it reads 315 and not 45.
    EXPECT_NEAR(o.localEuler().z,
                normalizeAngle(start + (c.adjusted - start) * (frames / 2) / frames), 0.01f);
    // Leaves exactly one frame to go. For 350 -> 10, 20 frames in all, the steps are 10, 9 and 1,
    // so an end one frame early or late is caught.
    w.step(frames - frames / 2 - 1);
    EXPECT_EQ(probe->pings, 0) << "ended early";
    w.step();
    EXPECT_EQ(probe->pings, 1) << "did not end after " << frames << " frames";
    EXPECT_NEAR(o.localEuler().z, normalizeAngle(c.adjusted), 0.01f);
}

// Only turns whose target the rule changes. From 0 to 270, for instance, the time must come from
// 90 degrees, not from 270.
const TurnCase kTurnTweens[] = {
    {0, 720, 360}, {0, 1080, 720}, {0, -1080, -720}, {0, 270, -90}, {350, 10, 370}, {-90, 0, 360},
};
INSTANTIATE_TEST_SUITE_P(Table, RotationTween, ::testing::ValuesIn(kTurnTweens));

TEST_F(TweenTest, RotationWithATimeTurnsThroughTheAdjustedDistance) {
    // 0 -> 720 turns one full turn in 1 s, so a quarter of the way is 90 degrees, not 180.
    tweens().rotate(*o, {.z = 720, .time = 1, .ease = Ease::Linear});
    w.step(15);
    EXPECT_NEAR(angle(), 90, 0.01);
    w.step(45);
    EXPECT_NEAR(angle(), 0, 0.01);
}

TEST_F(TweenTest, WorldRotationUnderARotatedParentWritesWorldAngles) {
    GameObject& parent = w.object("P");
    parent.setLocalEuler({0, 0, 90});
    // The world angle stays 0 through the change of parent, so the local one becomes -90. The
    // tween then runs from 0 to 180 in the world, exactly half a turn and so not adjusted, and the
    // local angle ends at 180 - 90 = 90.
    o->setParent(&parent);
    tweens().rotate(*o, {.z = 180, .time = 1, .ease = Ease::Linear, .onComplete = "Ping"});
    w.step(60);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_NEAR(o->euler().z, 180, 0.01);
    EXPECT_NEAR(o->localEuler().z, 90, 0.01);
}

TEST_F(TweenTest, LoopingRotationReusesTheResolvedTargetEveryRound) {
    // -1080 from 0 is -720: two turns a round at 360 degrees a second, so 2 s a round.
    tweens().rotate(*o, {.z = -1080,
                         .speed = 360,
                         .ease = Ease::Linear,
                         .loop = LoopMode::Loop,
                         .space = Space::Local,
                         .onComplete = "Ping"});
    w.step(150);  // 2.5 s: a quarter into the second round, -180 degrees
    // Were the rule applied again to the stored -720, the second round would make one turn instead
    // of two, and the angle here would read 270.
    EXPECT_NEAR(angle(), 180, 0.01);
    w.step(15);
    EXPECT_NEAR(angle(), 90, 0.01);  // -270, read as 90
    // The end of a round is not the end of the tween, so no callback comes.
    EXPECT_EQ(probe->pings, 0);
}

// ---------------------------------------------------------------------------------------------
// Time, defaults, unnamed coordinates.

TEST_F(TweenTest, ATweenOfOneSecondEndsInItsSixtiethFrameWithItsCallbackAfterTheFinalValue) {
    // The probe's handler reads x at the moment of the call, which tells whether the final value
    // was in place by then. The starting -1 lies off the path from 0 to 2, so a handler that never
    // ran cannot pass.
    float seen = -1;
    probe->onPing = [&](Probe&) { seen = x(); };
    tweens().move(*o, moveTo2());
    w.step(30);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    w.step(29);
    EXPECT_EQ(probe->pings, 0);
    w.step();
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(seen, 2.0f) << "the callback ran before the final value was applied";
    w.step(120);
    EXPECT_EQ(probe->pings, 1) << "the callback runs once";
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoWorldSpace) {
    tweens().move(*o, {.x = 1.0f});
    w.step(15);
    // The move goes from 0 to 1, so x is the eased share itself. 15 frames of the default second
    // are a quarter of the time.
    EXPECT_NEAR(x(), ease(Ease::OutExpo, 0.25f), 1e-5);
    w.step(45);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FALSE(tweens().isMoving(*o));
}

TEST_F(TweenTest, SpeedGivesTheTimeForAMove) {
    tweens().move(*o, {.x = 3.0f, .speed = 1.5f, .ease = Ease::Linear, .onComplete = "Ping"});
    // 3 units at 1.5 a second take 2 s, which is 120 frames.
    EXPECT_EQ(w.stepUntil([&] { return probe->pings == 1; }), 120);
}

TEST_F(TweenTest, ZeroTimeEndsInTheFirstStepWithItsCallback) {
    // A share of the way cannot be had by dividing by a time of 0, so the step has to go straight
    // to the final value, and the callback must still come.
    tweens().move(*o, {.x = 4.0f, .time = 0, .onComplete = "Ping"});
    w.step();
    EXPECT_EQ(x(), 4.0f);
    EXPECT_EQ(probe->pings, 1);
}

TEST_F(TweenTest, UnnamedCoordinatesKeepTheValuesTheyHaveWhenTheTweenStarts) {
    o->setPosition({1, 2, 3});
    tweens().move(*o, {.y = 5.0f, .time = 1, .delay = 0.5f, .ease = Ease::Linear});
    w.step(10);
    o->setPosition({4, 2, 3});  // moved during the delay: the tween starts from here
    w.step(80);
    // The 90 frames are 30 of delay and 60 of movement. x is 4, not 1, because the start values
    // are taken when the delay is over, not at the request.
    EXPECT_EQ(o->position(), (Vec3{4, 5, 3}));
}

TEST_F(TweenTest, ScaleTweensWorkOnTheLocalScale) {
    GameObject& parent = w.object("P");
    parent.setLocalScale({2, 2, 1});
    o->setParent(&parent, false);
    tweens().scale(*o, {.x = 3.0f, .time = 1, .ease = Ease::Linear});
    w.step(60);
    // y and z were not named and keep their local 1. The parent's 2 enters only the world scale: 2
    // * 3 = 6.
    EXPECT_EQ(o->localScale(), (Vec3{3, 1, 1}));
    EXPECT_FLOAT_EQ(o->lossyScale().x, 6.0f);
}

// ---------------------------------------------------------------------------------------------
// World and local space.

TEST_F(TweenTest, WorldAndLocalMovesUnderAScaledParent) {
    GameObject& parent = w.object("P", {5, 0, 0});
    parent.setLocalScale({2, 2, 1});
    GameObject& a = w.object("A", {}, &parent);
    GameObject& b = w.object("B", {}, &parent);
    tweens().move(a, {.x = 7.0f, .time = 1, .ease = Ease::Linear});
    tweens().move(b, {.x = 7.0f, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    w.step(30);
    EXPECT_FLOAT_EQ(a.position().x, 6.0f);       // world 5 -> 7
    EXPECT_FLOAT_EQ(b.localPosition().x, 3.5f);  // local 0 -> 7
    w.step(30);
    EXPECT_FLOAT_EQ(a.position().x, 7.0f);
    // The same target means two places. In the world 7 is (7 - 5) / 2 = 1 under this parent, while
    // a local 7 stands at 5 + 2 * 7 = 19 in the world.
    EXPECT_FLOAT_EQ(a.localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b.localPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(b.position().x, 19.0f);
}

TEST_F(TweenTest, AWorldMoveFollowsItsWorldPathAgainstTheParentOfTheMoment) {
    GameObject& parent = w.object("P", {5, 0, 0});
    parent.setLocalScale({2, 2, 1});
    o->setParent(&parent, false);
    tweens().move(*o, {.x = 7.0f, .time = 1, .ease = Ease::Linear});
    w.step(30);
    // Start and target are kept in world terms, 5 and 7, and each step is written under whatever
    // parent the object has then: x is 6 after 30 frames under P, 6.5 after 45 at the root, and 7
    // at the end under P again, which has moved to -3 meanwhile.
    o->setParent(nullptr);
    w.step(15);
    EXPECT_FLOAT_EQ(o->position().x, 6.5f);
    parent.setLocalPosition({-3, 0, 0});
    o->setParent(&parent);
    w.step(15);
    EXPECT_FLOAT_EQ(o->position().x, 7.0f);
}

// A world move between two steps of which the chain above the object changed: the next step
// writes through the inverse of the chain of that moment, bit for bit the point of a twin on the
// same world path at the root moved through the inverse built afresh (or nothing, under a parent
// with no inverse).
struct ChainChange {
    const char* name;
    void (*apply)(GameObject& moving, GameObject& parent, GameObject& top, GameObject& other);
    // False for a change that leaves the parent's matrix without an inverse; the steps after it
    // must then leave the local place untouched.
    bool writes = true;
    friend void PrintTo(const ChainChange& c, std::ostream* os) { *os << c.name; }
};

class WorldMoveAfterAChange : public ::testing::TestWithParam<ChainChange> {};

// The local place of a world point under the object's parent, everything computed afresh.
Vec3 localAfresh(const GameObject& o, Vec3 world) {
    // At the root world and local are the same. Otherwise the whole chain is multiplied up first
    // and inverted once, because inverting each parent by itself would round differently and the
    // result is compared exactly.
    if (!o.parent()) return world;
    Mat4 m = o.parent()->localMatrix();
    for (const GameObject* p = o.parent()->parent(); p; p = p->parent()) m = p->localMatrix() * m;
    Mat4 inv;
    EXPECT_TRUE(m.inverse(inv));
    return inv.transformPoint(world);
}

TEST_P(WorldMoveAfterAChange, WritesThroughTheChainOfTheMoment) {
    const ChainChange& c = GetParam();
    World w;
    GameObject& top = w.object("Top", {3, 1, 0});
    top.setLocalEuler({0, 0, 30});
    top.setLocalScale({2, 0.5f, 1});
    GameObject& parent = w.object("Parent", {1, -2, 0}, &top);
    parent.setLocalEuler({0, 0, -45});
    GameObject& moving = w.object("Moving", {0.5f, 0.25f, 0}, &parent);
    GameObject& other = w.object("Other", {-4, 2, 0});
    other.setLocalEuler({0, 0, 90});
    other.setLocalScale({1.5f, 1.5f, 1});
    // Starts at the moving object's world place but has no parent, so with the same spec its local
    // position is, at each frame, the world point the other one should be at.
    GameObject& twin = w.object("Twin", moving.position());
    w.finish();
    for (GameObject* g : {&moving, &twin})
        w.scene->tweens().move(*g, {.x = 6, .y = -1, .time = 2, .ease = Ease::InOutQuad});
    // Some steps before the change, so that anything kept about the chain dates from before it.
    // The tween lasts 120 frames, so it is still under way for the two steps checked afterwards.
    w.step(20);
    c.apply(moving, parent, top, other);
    for (int i = 0; i < 2; ++i) {  // the first step after the change, and the one after it
        // Taken anew for each step, as the place that must remain when nothing can be written.
        Vec3 before = moving.localPosition();
        w.step();
        EXPECT_EQ(moving.localPosition(),
                  c.writes ? localAfresh(moving, twin.localPosition()) : before)
            << "step " << i;
    }
}

// Each entry touches one link: the parent, the object above it, or who is whose parent. Changes
// that keep world values are in the list too, since they still alter the local matrices the step
// has to go through.
const ChainChange kChainChanges[] = {
    {"parent moved",
     [](auto&, auto& p, auto&, auto&) {
         p.setLocalPosition({2, 0.5f, 0});
     }},
    {"parent turned",
     [](auto&, auto& p, auto&, auto&) {
         p.setLocalEuler({0, 0, 20});
     }},
    {"parent scaled",
     [](auto&, auto& p, auto&, auto&) {
         p.setLocalScale({3, 3, 1});
     }},
    {"parent moved in the world",
     [](auto&, auto& p, auto&, auto&) {
         p.setPosition(p.position() + Vec3{-1, 2, 0});
     }},
    {"top moved",
     [](auto&, auto&, auto& t, auto&) {
         t.setLocalPosition({-2, 0, 0});
     }},
    {"top turned",
     [](auto&, auto&, auto& t, auto&) {
         t.setLocalEuler({0, 0, 75});
     }},
    {"top scaled",
     [](auto&, auto&, auto& t, auto&) {
         t.setLocalScale({0.5f, 2, 1});
     }},
    {"parent under another", [](auto&, auto& p, auto&, auto& o) { p.setParent(&o); }},
    {"parent under another as it is",
     [](auto&, auto& p, auto&, auto& o) { p.setParent(&o, false); }},
    {"object under another", [](auto& m, auto&, auto&, auto& o) { m.setParent(&o); }},
    {"object at the root", [](auto& m, auto&, auto&, auto&) { m.setParent(nullptr); }},
    {"parent scaled to nothing",
     [](auto&, auto& p, auto&, auto&) {
         // A zero scale in x flattens the matrix, which then has no inverse: no local x could
         // bring the object to the wanted world x.
         p.setLocalScale({0, 1, 1});
     },
     false},
};
INSTANTIATE_TEST_SUITE_P(Table, WorldMoveAfterAChange, ::testing::ValuesIn(kChainChanges));

TEST_F(TweenTest, AWorldMoveWhoseParentIsDestroyedEndsWithoutItsCallback) {
    GameObject& parent = w.object("P", {5, 0, 0});
    parent.setLocalScale({2, 2, 1});
    GameObject& child = w.object("C", {1, 0, 0}, &parent);
    // The callback is addressed to an object that lives on, so zero pings mean that the tween
    // ended silently, not that the receiver was gone with the child.
    tweens().move(child, {.x = 9.0f, .time = 1, .onComplete = "Ping", .callbackTarget = o->ref()});
    tweens().move(*o, {.x = 1.0f, .time = 2, .ease = Ease::Linear});
    w.step(30);
    parent.destroy();
    w.step(60);
    EXPECT_EQ(probe->pings, 0);
    EXPECT_EQ(tweens().count(), 1u);  // the other one runs on
    w.step(60);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Replacement and drop.

TEST_F(TweenTest, AnIdenticalRequestWhileMovingIsDropped) {
    tweens().move(*o, moveTo2());
    w.step(30);
    o->setPosition({5, 0, 0});  // start values are never compared
    // If this were taken, the move would begin again from 5 and end in frame 90. As it is dropped,
    // the first tween ends in frame 60 with x at 2, undisturbed by the object having been moved.
    tweens().move(*o, moveTo2());
    w.step(30);
    EXPECT_EQ(probe->pings, 1) << "the first tween was not left to finish";
    EXPECT_FLOAT_EQ(x(), 2.0f);
    w.step(60);
    EXPECT_EQ(probe->pings, 1);
}

// A request that differs in one setting replaces the running tween: the object then moves
// exactly as an object at the same place given only the new tween, and the old callback never
// comes.
struct Variant {
    const char* name;
    TweenSpec spec;
    TweenSpec running = moveTo2();   // the tween that is moving when the request comes
    // Kept as a flag because the table is built before there is any object whose ref could stand
    // in the spec.
    bool callbackOnAnother = false;  // the request's callback goes to a third object
    friend void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }
};

class Replacement : public ::testing::TestWithParam<Variant> {};

TEST_P(Replacement, ADifferentRequestReplacesTheRunningOne) {
    World w;
    GameObject& p = w.object("P");
    GameObject& q = w.object("Q");
    GameObject& r = w.object("R");
    auto* pp = p.add<Probe>();
    auto* qp = q.add<Probe>();
    // Receives the redirected callback.
    r.add<Probe>();
    w.finish();
    TweenSpec spec = GetParam().spec;
    if (GetParam().callbackOnAnother) spec.callbackTarget = r.ref();
    w.scene->tweens().move(p, GetParam().running);
    // Long enough for the running tween of every entry to be moving, also the one with a delay of
    // 0.25 s, which starts after 15 frames.
    w.step(30);
    // Q has never had a tween and stands where P stands now, so it shows what the new tween does
    // alone. Anything left of P's old tween would part the two in place or in pings.
    q.setPosition(p.position());
    w.scene->tweens().move(p, spec);
    w.scene->tweens().move(q, spec);
    // Outlasts the longest request that ends, 120 frames for a time of 2 s, so late callbacks are
    // compared too.
    for (int i = 0; i < 150; ++i) {
        w.step();
        ASSERT_EQ(p.position(), q.position()) << "frame " << i;
        ASSERT_EQ(pp->pings, qp->pings) << "frame " << i;
    }
}

// Each variant starts from a fresh moveTo2, so the settings that `change` leaves alone are equal
// to the running tween's. The lambdas must capture nothing, or they would not convert to a
// function pointer.
TweenSpec with(void (*change)(TweenSpec&)) {
    TweenSpec s = moveTo2();
    change(s);
    return s;
}

// Naming a coordinate counts as a difference even when it moves nothing: y is named at 0, where
// the object already is. The "callback" entry changes the argument along with the operation, since
// "Count" is given a number.
const Variant kVariants[] = {
    {"x", with([](TweenSpec& s) { s.x = 3.0f; })},
    {"y", with([](TweenSpec& s) { s.y = 0.0f; })},
    {"time", with([](TweenSpec& s) { s.time = 2; })},
    {"speed", with([](TweenSpec& s) { s.speed = 1.0f; })},
    {"ease", with([](TweenSpec& s) { s.ease = Ease::InQuad; })},
    {"loop", with([](TweenSpec& s) { s.loop = LoopMode::PingPong; })},
    {"space", with([](TweenSpec& s) { s.space = Space::Local; })},
    {"callback", with([](TweenSpec& s) {
         s.onComplete = "Count";
         s.callbackArg = Arg::of(1);
     })},
    {"no_callback", with([](TweenSpec& s) { s.onComplete.clear(); })},
    // z is named, at the value it already has.
    {"z", with([](TweenSpec& s) { s.z = 0.0f; })},
    // The running one was delayed and has started; the request, the same but for its delay,
    // comes at once.
    {"delay", moveTo2(), with([](TweenSpec& s) { s.delay = 0.25f; })},
    {"callback_target", moveTo2(), moveTo2(), true},
    {"callback_arg", with([](TweenSpec& s) {
         s.onComplete = "Count";
         s.callbackArg = Arg::of(2);
     }),
     with([](TweenSpec& s) {
         s.onComplete = "Count";
         s.callbackArg = Arg::of(1);
     })},
};
INSTANTIATE_TEST_SUITE_P(OneSettingDiffers, Replacement, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& i) {
                             // GoogleTest takes these as parts of test names, which must be unique
                             // and free of spaces and punctuation; hence names such as
                             // no_callback.
                             return std::string(i.param.name);
                         });

TEST_F(TweenTest, TweensOfOtherKindsOrObjectsAreLeftAlone) {
    GameObject& other = w.object("Other");
    tweens().move(*o, moveTo2());
    // Replacement looks at the object and the kind of tween together, so a move, a scale and a
    // rotation of one object run side by side.
    tweens().scale(*o, {.x = 2.0f, .time = 1, .ease = Ease::Linear});
    tweens().rotate(*o, {.z = 90, .time = 1, .ease = Ease::Linear});
    tweens().move(other, moveTo2());
    w.step(60);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_FLOAT_EQ(o->localScale().x, 2.0f);
    EXPECT_NEAR(angle(), 90, 0.01);
    EXPECT_FLOAT_EQ(other.position().x, 2.0f);
    EXPECT_EQ(probe->pings, 1);
}

TEST_F(TweenTest, ADelayedRotationDoesNotCancelTheRunningOneAtRequestTime) {
    tweens().rotate(
        *o,
        {.z = 90, .time = 1, .ease = Ease::Linear, .space = Space::Local, .onComplete = "Ping"});
    // A request cancels nothing while its delay runs. The first rotation ends in frame 60, the
    // delay in frame 120, and the second goes from 90 to 180 in the 60 frames after that.
    tweens().rotate(*o, {.z = 180,
                         .time = 1,
                         .delay = 2,
                         .ease = Ease::Linear,
                         .space = Space::Local,
                         .onComplete = "Count",
                         .callbackArg = Arg::of(2)});
    w.step(60);
    EXPECT_EQ(probe->pings, 1) << "the running rotation was cancelled by the delayed request";
    EXPECT_NEAR(angle(), 90, 0.01);
    w.step(60);  // the delay is over: it starts from 90, where the object is now
    EXPECT_NEAR(angle(), 90, 0.01);
    w.step(30);
    EXPECT_NEAR(angle(), 135, 0.01);
    w.step(30);
    EXPECT_EQ(probe->numbers, std::vector<int>{2});
}

TEST_F(TweenTest, ADelayedTweenReplacesTheRunningOneWhenItStartsFromWhereThatOneStood) {
    tweens().rotate(
        *o,
        {.z = 90, .time = 1, .ease = Ease::Linear, .space = Space::Local, .onComplete = "Ping"});
    // The two meet in frame 30, when the delay is over and the first rotation is at 45. The second
    // takes over from there and ends in frame 90; the first must neither go on to 90 degrees nor
    // call back.
    tweens().rotate(*o, {.z = 180,
                         .time = 1,
                         .delay = 0.5f,
                         .ease = Ease::Linear,
                         .space = Space::Local,
                         .onComplete = "Count",
                         .callbackArg = Arg::of(2)});
    w.step(30);
    EXPECT_NEAR(angle(), 45, 0.01);
    w.step(30);
    EXPECT_NEAR(angle(), 112.5, 0.01);  // 45 -> 180, half way
    w.step(30);
    EXPECT_EQ(probe->numbers, std::vector<int>{2});
    EXPECT_EQ(probe->pings, 0) << "a replaced tween ends without its callback";
}

// ---------------------------------------------------------------------------------------------
// Pause, resume, stop.

TEST_F(TweenTest, PauseAndResumeContinueWhereItStood) {
    tweens().move(*o, moveTo2());
    w.step(30);
    // A paused tween does not count as moving, and the 45 frames it stands still are not charged
    // to its time: the end comes after 30 + 15 + 14 + 1 = 60 frames of running.
    tweens().pause(*o);
    EXPECT_FALSE(tweens().isMoving(*o));
    w.step(45);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    tweens().resume(*o);
    EXPECT_TRUE(tweens().isMoving(*o));
    w.step(15);
    EXPECT_FLOAT_EQ(x(), 1.5f);
    w.step(14);
    EXPECT_EQ(probe->pings, 0);
    w.step();
    EXPECT_EQ(probe->pings, 1);
    EXPECT_FLOAT_EQ(x(), 2.0f);
}

TEST_F(TweenTest, PauseStopsTheDelayOfADelayedTweenToo) {
    tweens().move(
        *o, {.x = 2.0f, .time = 0.5f, .delay = 0.5f, .ease = Ease::Linear, .onComplete = "Ping"});
    w.step(15);
    // Half of the 30 frames of delay are used up here. The next 60 do not count, so the other half
    // is still to come after the resume.
    tweens().pause(*o);
    w.step(60);
    tweens().resume(*o);
    w.step(15);  // 0.5 s of delay counted: it starts now
    EXPECT_FLOAT_EQ(x(), 0.0f);
    w.step(15);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    w.step(15);
    EXPECT_EQ(probe->pings, 1);
}

TEST_F(TweenTest, ATweenRequestedAfterAPauseRuns) {
    tweens().move(*o, moveTo2());
    w.step(30);
    tweens().pause(*o);
    // The pause holds the tweens the object had at that moment; it is not a state of the object
    // that would stop later requests.
    tweens().scale(*o, {.x = 2.0f, .y = 2.0f, .time = 1, .ease = Ease::Linear});
    w.step(60);
    EXPECT_EQ(o->localScale(), (Vec3{2, 2, 1}));
    EXPECT_FLOAT_EQ(x(), 1.0f) << "the paused move went on";
}

TEST_F(TweenTest, ANewTweenReplacesAPausedOneOfItsKindEvenWithEqualSettings) {
    tweens().move(*o, moveTo2());
    w.step(30);
    tweens().pause(*o);
    // Only a tween that is moving can make an equal request redundant. This one starts over from x
    // 1, where the pause left the object, so it is at 1.5 after 30 frames and at 2 after 60.
    tweens().move(*o, moveTo2());  // equal settings, but the running one is paused
    w.step(30);
    EXPECT_FLOAT_EQ(x(), 1.5f) << "the new tween was dropped against a paused one";
    // There must be nothing left to wake: the paused tween went when the new one took its place,
    // so one ping comes in all.
    tweens().resume(*o);
    w.step(30);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_EQ(probe->pings, 1);
    w.step(60);
    EXPECT_EQ(probe->pings, 1) << "the paused tween came back after it was replaced";
}

TEST_F(TweenTest, StopRemovesEveryTweenOfTheObjectDelayedOnesIncluded) {
    GameObject& other = w.object("Other");
    tweens().move(*o, moveTo2());
    // Still waiting when the stop comes. Left in the list, it would end in frame 120, 60 of delay
    // and 60 of the default time, well within the 150 frames stepped.
    tweens().scale(*o, {.x = 2.0f, .delay = 1, .onComplete = "Ping"});
    tweens().move(other, moveTo2());
    w.step(30);
    tweens().stop(*o);
    EXPECT_FALSE(tweens().isMoving(*o));
    w.step(120);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(probe->pings, 0);
    EXPECT_FLOAT_EQ(other.position().x, 2.0f);
}

// ---------------------------------------------------------------------------------------------
// Loops.

struct LoopCase {
    LoopMode mode;
    // Frames stepped since the request, at 60 to a round.
    int frame;
    float x;
    friend void PrintTo(const LoopCase& c, std::ostream* os) {
        *os << (c.mode == LoopMode::Loop ? "loop" : "ping-pong") << " at frame " << c.frame;
    }
};

class Looping : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Looping, RunsRoundsFromTheFirstRoundsStartUntilStopped) {
    auto c = GetParam();
    World w;
    GameObject& o = w.object("O");
    auto* probe = o.add<Probe>();
    w.finish();
    w.scene->tweens().move(
        o, {.x = 1.0f, .time = 1, .ease = Ease::Linear, .loop = c.mode, .onComplete = "Ping"});
    w.step(c.frame);
    EXPECT_NEAR(o.position().x, c.x, 1e-5);
    EXPECT_EQ(probe->pings, 0);
    EXPECT_TRUE(w.scene->tweens().isMoving(o));
}

// Frame 600 falls on the end of the tenth round and reads 0, the start of the next one, not 1.
// Ping-pong reaches 1 in frame 60 and comes back: frame 75 is a quarter of the way back, at 0.75,
// and frame 135 a quarter into the next way out.
const LoopCase kLoops[] = {
    {LoopMode::Loop, 30, 0.5f},       {LoopMode::Loop, 59, 59 / 60.0f},
    {LoopMode::Loop, 75, 0.25f},      {LoopMode::Loop, 600, 0.0f},
    {LoopMode::PingPong, 30, 0.5f},   {LoopMode::PingPong, 60, 1.0f},
    {LoopMode::PingPong, 75, 0.75f},  {LoopMode::PingPong, 120, 0.0f},
    {LoopMode::PingPong, 135, 0.25f},
};
INSTANTIATE_TEST_SUITE_P(Table, Looping, ::testing::ValuesIn(kLoops));

// ---------------------------------------------------------------------------------------------
// Callbacks.

TEST_F(TweenTest, CallbacksCarryAnIntOrAnObjectToTheirTarget) {
    GameObject& target = w.object("Target");
    auto* tp = target.add<Probe>();
    GameObject& thing = w.object("Thing");
    GameObject& b = w.object("B");
    tweens().move(*o, {.x = 1.0f,
                       .onComplete = "Count",
                       .callbackTarget = target.ref(),
                       .callbackArg = Arg::of(7)});
    tweens().move(b, {.x = 1.0f,
                      .onComplete = "Take",
                      .callbackTarget = target.ref(),
                      .callbackArg = Arg::of(thing.ref())});
    w.step(60);
    EXPECT_EQ(tp->numbers, std::vector<int>{7});
    EXPECT_EQ(tp->taken, std::vector<std::string>{"Thing"});
    // A named target takes the callback in place of the tweened object, not in addition to it.
    EXPECT_TRUE(probe->numbers.empty());
}

TEST_F(TweenTest, ACallbackWithoutAReceiverWritesOneErrorLine) {
    // The object has a probe, but the operation is not one it knows. That costs one log line, and
    // the move itself still runs to its end.
    tweens().move(*o, {.x = 1.0f, .onComplete = "NoSuchOperation"});
    w.step(60);
    EXPECT_EQ(w.lines().size(), 1u);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTweenOfTheSameObject) {
    int legs = 0;
    probe->onPing = [&](Probe&) {
        // Counts each end before deciding, so the first two ends start another leg and the third
        // does not. The handler runs while the service is going through its tweens, so a request
        // from inside it has to be possible.
        if (++legs < 3)
            tweens().move(*o,
                          {.x = x() + 1, .time = 0.5f, .ease = Ease::Linear, .onComplete = "Ping"});
    };
    tweens().move(*o, {.x = 1.0f, .time = 0.5f, .ease = Ease::Linear, .onComplete = "Ping"});
    // Each leg takes its first step in the pass that ended the one before: the second ends in
    // frame 30 + 29, where the third has already moved by a frame's part of its way.
    w.step(58);
    EXPECT_EQ(legs, 1);
    w.step(1);
    EXPECT_EQ(legs, 2);
    EXPECT_FLOAT_EQ(x(), 2.0f + 1.0f / 30);
    // The third leg took its first step in frame 59 and so ends in frame 88; the steps go on to
    // frame 90.
    w.step(31);
    EXPECT_EQ(legs, 3);
    EXPECT_FLOAT_EQ(x(), 3.0f);
}

// ---------------------------------------------------------------------------------------------
// Ended tweens leave the list in the pass that ends them; the rest keep their order and rules.

// A linear move of B to x 2 in 2 s, where B's path tells which tween moved it.
TweenSpec longMove() {
    // x grows by 1/60 a frame when starting from 0, so its value tells how many frames this one
    // tween has run.
    return {.x = 2.0f, .time = 2, .ease = Ease::Linear};
}

TEST_F(TweenTest, AnIdenticalRequestIsDroppedAfterEarlierTweensEnded) {
    GameObject& b = w.object("B");
    tweens().move(*o, {.x = 1.0f, .time = 0.25f});
    tweens().move(b, longMove());
    w.step(20);  // the first has ended: B's tween now stands first
    // Dropped, B has run 80 of its 120 frames at the check below, which is 1.33. Taken as a new
    // tween it would have started again from 0.33 and be at about 1.17.
    tweens().move(b, longMove());
    w.step(60);
    EXPECT_FLOAT_EQ(b.position().x, 2.0f * 80 / 120) << "the running tween was not found and kept";
    tweens().move(b, {.x = -1.0f, .time = 0.5f, .ease = Ease::Linear});
    w.step(60);
    EXPECT_FLOAT_EQ(b.position().x, -1.0f) << "the running tween was not found and replaced";
}

TEST_F(TweenTest, ACallbackReplacesATweenThatMovedUpInTheSamePass) {
    GameObject& b = w.object("B");
    GameObject& c = w.object("C");
    auto* cp = c.add<Probe>();
    tweens().move(*o, {.x = 1.0f, .time = 0.25f});
    tweens().move(b, longMove());
    tweens().move(c, {.x = 1.0f, .time = 0.5f, .ease = Ease::Linear, .onComplete = "Ping"});
    // The first object's tween is gone since frame 15, so B's no longer has the place in the list
    // it was requested at. The callback comes in frame 30, and its request must still find B's
    // tween there and replace it.
    cp->onPing = [&](Probe&) {
        tweens().move(b, {.x = -1.0f, .time = 0.25f, .ease = Ease::Linear});
    };
    w.step(30);
    EXPECT_EQ(cp->pings, 1);
    w.step(60);
    // The new move ends 15 frames after the callback. An old one still in the list would go on
    // writing until frame 120 and pull B back towards 2.
    EXPECT_FLOAT_EQ(b.position().x, -1.0f) << "B's first tween was left running";
}

TEST_F(TweenTest, ACallbackStopsATweenAlreadySteppedThisFrame) {
    GameObject& b = w.object("B");
    auto* bp = b.add<Probe>();
    tweens().move(*o, {.x = 1.0f, .time = 0.25f});
    tweens().move(b, {.x = 2.0f, .time = 2, .ease = Ease::Linear, .onComplete = "Ping"});
    GameObject& c = w.object("C");
    auto* cp = c.add<Probe>();
    tweens().move(c, {.x = 1.0f, .time = 0.5f, .onComplete = "Ping"});
    // B was requested before C, so its tween stands earlier in the list and has had its step for
    // this frame when C's callback stops it. It must be gone all the same.
    cp->onPing = [&](Probe&) { tweens().stop(b); };
    w.step(30);
    float stopped = b.position().x;
    // Goes past frame 120, where B's tween would have ended, so a surviving one would show by its
    // place and its ping.
    w.step(120);
    EXPECT_FLOAT_EQ(b.position().x, stopped);
    EXPECT_EQ(bp->pings, 0);
    EXPECT_FALSE(tweens().isMoving(b));
}

TEST_F(TweenTest, PausedAndDelayedTweensKeepTheirPlaceWhenOthersEnd) {
    GameObject& paused = w.object("Paused");
    GameObject& delayed = w.object("Delayed");
    tweens().move(*o, {.x = 1.0f, .time = 0.25f});
    tweens().move(paused, longMove());
    tweens().move(delayed, {.x = 2.0f, .time = 1, .delay = 1, .ease = Ease::Linear});
    w.step(12);
    // Stops it after 12 of its 120 frames. The 48 that follow take the delayed tween exactly to
    // the end of its 60 frames of delay, so that one still reads 0.
    tweens().pause(paused);
    w.step(48);  // the first ends meanwhile
    EXPECT_FLOAT_EQ(paused.position().x, 2.0f * 12 / 120);
    EXPECT_FLOAT_EQ(delayed.position().x, 0.0f);
    tweens().resume(paused);
    w.step(30);
    // 12 frames before the pause and 30 after it. The delayed tween has done 30 of its 60 by now,
    // and both are still in the list.
    EXPECT_FLOAT_EQ(paused.position().x, 2.0f * 42 / 120);
    EXPECT_FLOAT_EQ(delayed.position().x, 1.0f);
    EXPECT_EQ(tweens().count(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The tweened object's life.

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedEndsWithoutItsCallback) {
    GameObject& target = w.object("Target");
    auto* tp = target.add<Probe>();
    GameObject& doomed = w.object("Doomed");
    // Sent to a third object that outlives this one, so a callback made after the destruction
    // would be noticed. The second tween uses the same receiver and accounts for the single ping
    // at the end, in frame 120.
    tweens().move(doomed, {.x = 1.0f, .onComplete = "Ping", .callbackTarget = target.ref()});
    tweens().move(
        *o,
        {.x = 1.0f, .time = 2, .delay = 0, .onComplete = "Ping", .callbackTarget = target.ref()});
    w.step(30);
    doomed.destroy();
    w.step(60);
    EXPECT_EQ(tp->pings, 0);
    w.step(60);
    EXPECT_EQ(tp->pings, 1);  // the other tween was not disturbed
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, APausedTweenOfADestroyedObjectGoesToo) {
    GameObject& doomed = w.object("Doomed");
    tweens().move(doomed, moveTo2());
    tweens().pause(doomed);
    w.step();
    doomed.destroy();
    // A paused tween makes no progress, but the pass must still look whether its object lives, or
    // it would stay in the list for good.
    w.step();
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, TweensOfAnInactiveObjectGoOn) {
    tweens().move(*o, moveTo2());
    w.step(30);
    // Neither the movement nor the callback depends on the object being active: the tween ends in
    // frame 60 as usual and the probe on the inactive object gets its ping.
    o->setActive(false);
    w.step(30);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_EQ(probe->pings, 1);
}

// The same tweens twice over: once side by side as requested, once each behind a linear move of
// an object of its own, so that no two tweens of one curve stand together. Each eases by its
// own values alone, so both rows must stand bit for bit alike every frame, however the pass
// takes neighbours together or moves them down as others end.
TEST_F(TweenTest, TweensSideBySideMoveAsTheyDoApart) {
    GameObject& parent = w.object("Parent", {1, 2, 0});
    parent.setLocalEuler({0, 0, 30});
    // The place in this list matters below: entry 5 is the one paused and resumed, and entry 7 is
    // requested as a scale. A new entry goes at the end, or those indices have to move with it.
    // The single linear entry breaks the run of equal curves in the first row.
    const TweenSpec specs[] = {
        {.x = 2,
         .y = -1,
         .time = 0.7f,
         .ease = Ease::InOutSine,
         .loop = LoopMode::Loop,
         .space = Space::Local},
        {.x = -3, .time = 0.25f, .ease = Ease::InOutSine, .space = Space::Local},  // ends soon
        {.x = 4, .time = 0.6f, .ease = Ease::InOutSine, .space = Space::World},
        {.y = 5,
         .z = 1,
         .time = 1.3f,
         .ease = Ease::InOutSine,
         .loop = LoopMode::Loop,
         .space = Space::Local},
        {.x = 1, .time = 0.5f, .ease = Ease::Linear, .space = Space::Local},
        {.x = 6, .time = 0.9f, .ease = Ease::InOutSine, .space = Space::Local},  // paused
        {.x = -2, .y = 2, .time = 1.1f, .ease = Ease::InOutSine, .space = Space::Local},
        {.x = 3, .time = 0.8f, .ease = Ease::InOutSine, .space = Space::Local},  // scale
        {.y = -4, .time = 0.5f, .delay = 0.2f, .ease = Ease::InOutSine, .space = Space::Local},
        {.x = 7,
         .time = 0.4f,
         .ease = Ease::InOutSine,
         .loop = LoopMode::PingPong,
         .space = Space::Local},
        {.x = 0.5f,
         .time = 0.3f,
         .ease = Ease::InOutSine,
         .loop = LoopMode::Loop,
         .space = Space::Local},
        {.x = -5, .time = 2, .ease = Ease::InOutSine, .space = Space::Local},
    };
    constexpr size_t kCount = sizeof specs / sizeof specs[0];
    GameObject* together[kCount];
    GameObject* apart[kCount];
    // The first row is requested completely before the second, which makes its tweens neighbours
    // in the service's list.
    for (int row = 0; row < 2; ++row) {
        for (size_t i = 0; i < kCount; ++i) {
            Vec3 at{static_cast<float>(i) * 0.3f, 0.5f, 0.1f};
            // Every other object stands under the turned parent. Entry 2 is among them, so the one
            // world move is written through a parent and not simply at the root.
            GameObject& g = w.object("T", at, i % 2 == 0 ? &parent : nullptr);
            (row == 0 ? together : apart)[i] = &g;
            // Requested just before the tween it keeps apart. It runs for 120 frames, longer than
            // the 100 compared, so the gap stays to the end.
            if (row == 1) tweens().move(w.object("Spacer"), longMove());
            if (i == 7)
                tweens().scale(g, specs[i]);
            else
                tweens().move(g, specs[i]);
        }
    }
    for (int frame = 0; frame < 100; ++frame) {
        // Entry 5 lasts 54 frames. It is held after 20 and let go after 45, so it leaves and joins
        // its neighbours and then ends in frame 79, all while the rows are compared.
        if (frame == 20) {
            tweens().pause(*together[5]);
            tweens().pause(*apart[5]);
        }
        if (frame == 45) {
            tweens().resume(*together[5]);
            tweens().resume(*apart[5]);
        }
        w.step(1);
        for (size_t i = 0; i < kCount; ++i) {
            Vec3 p = together[i]->localPosition(), q = apart[i]->localPosition();
            Vec3 s = together[i]->localScale(), t = apart[i]->localScale();
            // Compares exactly, with no tolerance. Place and scale are enough, since none of these
            // tweens is a rotation.
            ASSERT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z && s.x == t.x && s.y == t.y &&
                        s.z == t.z)
                << "tween " << i << " in frame " << frame;
        }
    }
}

}  // namespace
}  // namespace bw
