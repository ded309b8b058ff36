// One frame in the engine's order: start hooks, input, physics with trigger contacts, pointer
// events, per-frame steps, routines, tweens, end-of-frame removals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rigid_body.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::journal;
using test::position;
using test::Probe;
using test::World;

Routine noteAfter(double t, std::string line) {
    co_await seconds(t);
    journal().push_back(line);
}

TEST(FrameOrder, EveryPhaseOfOneFrameComesInTheEnginesOrder) {
    World w;
    w.camera();
    GameObject& trigger = w.object("Trigger", {5, 0, 0});
    auto* tb = trigger.add<BoxCollider>();
    tb->isTrigger = true;
    trigger.add<Probe>()->label = "trigger";
    GameObject& body = w.object("Body", {-5, 0, 0});
    body.add<BoxCollider>();
    body.add<RigidBody>()->useGravity = false;
    GameObject& button = w.sprite("Button", {0, 2, 0});
    auto* bp = button.add<Probe>();
    bp->label = "button";
    GameObject& stepper = w.object("Stepper");
    auto* sp = stepper.add<Probe>();
    sp->label = "stepper";
    w.finish();
    w.step();

    GameObject& tweened = w.object("Tweened");
    tweened.add<Probe>()->label = "tweened";
    w.step(2);  // frame 2 starts it

    // Everything below falls due in frame 9: a routine and a tween of 0.1 s from frame 3, a
    // component added before the frame, a body moved into a trigger (frame 9 has a physics
    // step: 0.02 s steps counted from frame 1), and a press on the button.
    sp->startRoutine(noteAfter(0.1, "routine"));
    w.scene->tweens().move(tweened, {.x = 1.0f, .time = 0.1f, .onComplete = "Ping"});
    w.step(5);
    w.object("Late").add<Probe>()->label = "late";
    body.setPosition({5, 0, 0});
    w.mouseDown({0, 2, 0});
    journal().clear();
    int64_t before = w.engine.physics().stepsDone();
    w.step();
    ASSERT_EQ(w.frame(), 9);
    ASSERT_GT(w.engine.physics().stepsDone(), before);

    std::vector<std::string> expected{"late:start",  "trigger:trigger Body",
                                      "button:down", "stepper:update",
                                      "routine",     "tweened:Ping"};
    int last = -1;
    for (auto& line : expected) {
        int at = position(line);
        EXPECT_GT(at, last) << line << " out of order";
        last = at;
    }
}

TEST(FrameOrder, RemovalsAskedForDuringTheFrameTakeEffectAtItsEnd) {
    World w;
    GameObject& o = w.object("O");
    auto* a = o.add<Probe>();
    auto* b = o.add<Probe>();
    w.finish();
    w.step();
    size_t inCallback = 0;
    a->onPing = [&](Probe&) {
        o.remove(b);
        inCallback = o.components().size();
    };
    w.scene->tweens().move(o, {.x = 1.0f, .time = 0, .onComplete = "Ping"});
    w.step();
    EXPECT_EQ(inCallback, 2u) << "still attached while the frame runs";
    EXPECT_EQ(o.components().size(), 1u);
}

TEST(Clocks, GameAndRealTimeAreTheFrameCountTimesTheStep) {
    EngineHost e;
    e.finishLoading(e.newScene("T"));
    for (int i = 0; i < 6000; ++i) e.frame();
    EXPECT_EQ(e.time(), 6000 * (1.0 / 60.0)) << "never summed step by step";
    EXPECT_EQ(e.realTime(), e.time());
    EXPECT_EQ(e.frameCount(), 6000);
}

TEST(Clocks, TheStepCanBeSet) {
    EngineHost e({.step = 0.02});
    e.finishLoading(e.newScene("T"));
    for (int i = 0; i < 50; ++i) e.frame();
    EXPECT_DOUBLE_EQ(e.time(), 1.0);
    EXPECT_DOUBLE_EQ(e.deltaTime(), 0.02);
}

TEST(Clocks, TheRunningEngineIsCurrent) {
    EngineHost e;
    EXPECT_EQ(Engine::current(), &e);
}

}  // namespace
}  // namespace bw
