/*
 * Checks when routines, coroutines started through a component, run and what ends them. The tests
 * step a world frame by frame while small coroutines write frame numbers or log lines into lists,
 * so an expected list pins both whether a step ran and in which frame. The first tests fix timing:
 * what runs at once, when a wait ends, in which order. The later ones end routines from outside or
 * by a throw, and a flag set on destruction shows that the coroutine frame is gone and not just
 * left suspended. The fixture steps once in its setup, so its tests begin in frame 1.
 */
#include "platform/routine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::Probe;
using test::World;

// Sets a flag when the coroutine frame that holds it is destroyed.
struct FrameGone {
    bool* flag;
    // Runs whether the coroutine returns or is destroyed while suspended, so the flag also covers
    // a routine cut off in the middle of a wait.
    ~FrameGone() { *flag = true; }
};

// Notes the frame it starts in and the frame its wait ends in.
Routine waitOnce(Engine& e, Clock clock, double t, std::vector<int64_t>& marks) {
    marks.push_back(e.frameCount());
    if (clock == Clock::Game)
        co_await seconds(t);
    else
        co_await realSeconds(t);
    marks.push_back(e.frameCount());
}

// Notes every frame it runs in, one step a frame, until its frame is destroyed.
Routine ticker(Engine& e, std::vector<int64_t>& frames, bool& gone) {
    FrameGone g{&gone};
    while (true) {
        frames.push_back(e.frameCount());
        co_await nextFrame();
    }
}

class RoutineTest : public ::testing::Test {
  protected:
    // Declared before the world: routines still running when a test ends write to them while
    // the world's scene is torn down.
    std::vector<int64_t> frames, others;
    bool gone = false, otherGone = false;
    World w;
    GameObject* o = nullptr;
    Probe* probe = nullptr;

    void SetUp() override {
        o = &w.object("O");
        probe = o->add<Probe>();
        w.finish();
        w.step();
    }
    void startTicker() { probe->startRoutine(ticker(w.engine, frames, gone)); }
};

// One row of the wait table: the clock, the length asked for and the frames it must take.
// GoogleTest finds PrintTo by argument lookup and uses it to print the row of a failing case.
struct WaitCase {
    Clock clock;
    double seconds;
    int frames;
    friend void PrintTo(const WaitCase& c, std::ostream* os) {
        *os << (c.clock == Clock::Game ? "game " : "real ") << c.seconds << " s";
    }
};

class Wait : public ::testing::TestWithParam<WaitCase> {};

// A wait started by a per-frame step ends in the first frame in which at least that much time
// has passed (a float setting such as 0.05 is a hair above 0.05 and still lands on 3 frames).
TEST_P(Wait, EndsInTheFirstFrameWithEnoughTimePassed) {
    auto c = GetParam();
    World w;
    GameObject& o = w.object("O");
    auto* probe = o.add<Probe>();
    std::vector<int64_t> marks;
    // Starts the wait inside a frame's update, unlike the fixture's tests, which start between
    // steps. The equality check allows a single start, hence exactly two marks.
    probe->onUpdate = [&](Probe& p) {
        if (p.updates == 2) p.startRoutine(waitOnce(w.engine, c.clock, c.seconds, marks));
    };
    w.finish();
    // 200 frames leave room for the longest row, 90 frames counted from the second update.
    w.step(200);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1] - marks[0], c.frames);
}

// At 60 Hz a frame is about 0.01667 s, so 0.0166 fits in one and 0.017 needs two. 0.05f is about
// 0.0500000007, just over three frames, yet must not cost a fourth. A wait of 0 still takes one
// frame.
const WaitCase kWaits[] = {
    {Clock::Game, 0, 1},     {Clock::Game, 1.0 / 60, 1}, {Clock::Game, 0.0166, 1},
    {Clock::Game, 0.017, 2}, {Clock::Game, 0.05f, 3},    {Clock::Game, 0.05, 3},
    {Clock::Game, 0.1f, 6},  {Clock::Game, 0.3f, 18},    {Clock::Game, 1.0f, 60},
    {Clock::Game, 1.5f, 90}, {Clock::Real, 0, 1},        {Clock::Real, 0.05f, 3},
    {Clock::Real, 0.3f, 18}, {Clock::Real, 1.0 / 60, 1},
};
INSTANTIATE_TEST_SUITE_P(At60Hz, Wait, ::testing::ValuesIn(kWaits));

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWait) {
    std::vector<int64_t> marks;
    probe->startRoutine(waitOnce(w.engine, Clock::Game, 1, marks));
    EXPECT_EQ(marks, std::vector<int64_t>{1});
}

TEST_F(RoutineTest, NextFrameResumesInTheNextFrame) {
    startTicker();
    w.step(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3, 4}));
}

Routine restartsAfterZero(Component& c, int& runs) {
    if (++runs > 1000) co_return;  // keeps a broken scheduler from hanging the test
    co_await seconds(0);
    // The successor runs at once to its own zero wait, inside the last step of this routine, which
    // then returns. If a zero wait could end in the same frame, the chain would go on until the
    // guard above stops it.
    c.startRoutine(restartsAfterZero(c, runs));
}

TEST_F(RoutineTest, AZeroWaitThatRestartsItsRoutineDoesNotLoopWithinAFrame) {
    int runs = 0;
    probe->startRoutine(restartsAfterZero(*probe, runs));
    EXPECT_EQ(runs, 1);
    w.step(10);
    // One run at the start and one for each of the 10 steps.
    EXPECT_EQ(runs, 11);
    EXPECT_EQ(w.scene->routines().count(), 1u);
}

Routine child(Engine& e, std::vector<std::string>& log) {
    log.push_back("child starts " + std::to_string(e.frameCount()));
    co_await seconds(0.05);
    log.push_back("child ends " + std::to_string(e.frameCount()));
}

Routine parent(Engine& e, std::vector<std::string>& log) {
    log.push_back("parent starts " + std::to_string(e.frameCount()));
    co_await child(e, log);
    log.push_back("parent goes on " + std::to_string(e.frameCount()));
    co_await nextFrame();
    log.push_back("parent ends " + std::to_string(e.frameCount()));
}

// The child waits 0.05 s, three frames, so it starts in frame 1 and ends in frame 4. The parent
// goes on in that same frame, and its own wait puts its end in frame 5.
TEST_F(RoutineTest, AwaitingARoutineStartsItAtOnceAndGoesOnInTheFrameItEnds) {
    std::vector<std::string> log;
    probe->startRoutine(parent(w.engine, log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent starts 1", "child starts 1"}));
    w.step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"parent starts 1", "child starts 1", "child ends 4",
                                             "parent goes on 4", "parent ends 5"}));
}

TEST_F(RoutineTest, RoutinesDueInOneFrameRunInTheOrderTheyStarted) {
    std::vector<std::string> log;
    // The lambda captures nothing, because captures would stay in the lambda object while
    // parameters are kept in the coroutine frame. The name is taken by value, as the temporary
    // string made for the call is gone by the time the wait ends.
    auto tag = [](std::vector<std::string>& l, std::string name) -> Routine {
        co_await seconds(0.1);
        l.push_back(name);
    };
    probe->startRoutine(tag(log, "first"));
    probe->startRoutine(tag(log, "second"));
    probe->startRoutine(tag(log, "third"));
    w.step(6);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

// ---------------------------------------------------------------------------------------------
// What ends a routine.

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivatedAndStaysEnded) {
    startTicker();
    w.step(2);
    o->setActive(false);
    // Checked before any further step: deactivation itself destroys the coroutine frame.
    EXPECT_TRUE(gone);
    w.step(2);
    o->setActive(true);
    w.step(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, EndsWhenAParentIsDeactivated) {
    GameObject& top = w.object("Top");
    o->setParent(&top);
    startTicker();
    w.step();
    top.setActive(false);
    w.step(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
    EXPECT_TRUE(gone);
}

TEST_F(RoutineTest, GoesOnWhenItsComponentIsDisabled) {
    startTicker();
    probe->setEnabled(false);
    w.step(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_FALSE(gone);
}

TEST_F(RoutineTest, EndsWhenItsComponentIsRemovedButTheObjectsOtherRoutinesGoOn) {
    auto* second = o->add<Probe>();
    second->startRoutine(ticker(w.engine, others, otherGone));
    startTicker();
    w.step();
    // A routine belongs to the component that started it, so the second probe's ticker goes on to
    // frame 4 on the same object.
    o->remove(probe);
    w.step(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(others, (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDestroyed) {
    startTicker();
    o->destroy();
    w.step(2);
    EXPECT_EQ(frames, std::vector<int64_t>{1});
    EXPECT_TRUE(gone);
}

TEST_F(RoutineTest, EndsWithItsScene) {
    startTicker();
    w.step();
    w.engine.newScene("Next");
    EXPECT_TRUE(gone);
    w.step(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(RoutineTest, AnInactiveObjectStartsNoRoutine) {
    o->setActive(false);
    startTicker();
    // An empty list shows that calling ticker() runs none of its body; that would first happen in
    // startRoutine.
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(w.scene->routines().count(), 0u);
}

Routine hidesItsOwnObject(GameObject& o, std::vector<std::string>& log, bool& gone) {
    FrameGone g{&gone};
    log.push_back("before");
    co_await nextFrame();
    // Destroying a coroutine frame while its own code runs would take its locals away under it, so
    // the end has to wait for the next co_await.
    o.setActive(false);
    log.push_back("after hiding");  // runs on to its next wait
    co_await nextFrame();
    log.push_back("never");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectRunsOnToItsNextWaitAndEndsThere) {
    std::vector<std::string> log;
    probe->startRoutine(hidesItsOwnObject(*o, log, gone));
    w.step();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after hiding"}));
    EXPECT_TRUE(gone);
    w.step(3);
    EXPECT_EQ(log.size(), 2u);
}

Routine awaitsTicker(Engine& e, std::vector<int64_t>& frames, bool& childGone, bool& gone) {
    FrameGone g{&gone};
    co_await ticker(e, frames, childGone);
}

TEST_F(RoutineTest, EndingARoutineEndsTheRoutineItAwaits) {
    bool outerGone = false;
    // The inner ticker sets gone and the outer routine sets outerGone, so both frames are seen to
    // go.
    probe->startRoutine(awaitsTicker(w.engine, frames, gone, outerGone));
    w.step(2);
    o->setActive(false);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(outerGone);
    w.step(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
}

Routine throwsAfterAWait() {
    // The wait moves the throw out of the startRoutine call and into a later step.
    co_await nextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsWithAnErrorLineAndTheGameGoesOn) {
    probe->startRoutine(throwsAfterAWait());
    startTicker();
    w.step(2);
    EXPECT_EQ(w.lines(), std::vector<std::string>{"routine failed: boom"});
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(w.scene->routines().count(), 1u);
}

}  // namespace
}  // namespace bw
