// What glows after a while without a touch: the things a touch would work now, and only those;
// not sooner than the wait, not while a finger is down, never with the setting off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/drag_handle.h"
#include "core/tap_button.h"
#include "platform/idle_hints.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

constexpr int kFramesToWait = 360;  // 6 s at 60 frames a second

// Keeps the engine's order, so comparing the result with a list of names checks the order as well.
std::vector<std::string> glowing(const Engine& engine) {
    std::vector<std::string> names;
    for (const IdleHints::Glow& g : engine.hints().glowing()) names.push_back(g.name);
    return names;
}

struct GlowCase {
    const char* what;
    // Runs before the scene is finished, so whatever it switches off is already off in the first
    // frame.
    std::function<void(World&)> build;
    std::vector<std::string> glows;
};

void button(World& w, const std::string& name, Vec3 at) {
    w.sprite(name, at).add<TapButton>();
}

void tool(World& w, const std::string& name, Vec3 at) {
    w.sprite(name, at).add<Drag1>();
}

class WhatGlows : public testing::TestWithParam<GlowCase> {};

TEST_P(WhatGlows, AfterSixSecondsWithoutATouch) {
    World w;
    w.camera();
    GetParam().build(w);
    w.finish();
    // Stops one frame short of the wait, so the next step pins the glow to exactly frame 360.
    w.step(kFramesToWait - 1);
    EXPECT_TRUE(glowing(w.engine).empty()) << "not before the wait is over";
    EXPECT_TRUE(w.traced("hint").empty());
    w.step();
    EXPECT_EQ(glowing(w.engine), GetParam().glows);
    EXPECT_EQ(w.traced("hint").size(), GetParam().glows.size()) << "one event per glowing thing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhatGlows,
    testing::Values(
        GlowCase{"AButtonInView", [](World& w) { button(w, "btn", {}); }, {"btn"}},
        GlowCase{"ADisabledButton",
                 [](World& w) {
                     button(w, "btn", {});
                     w.scene->find("btn")->get<TapButton>()->setEnabled(false);
                 },
                 {}},
        GlowCase{"AButtonOnAnInactiveObject",
                 [](World& w) {
                     button(w, "btn", {});
                     w.scene->find("btn")->setActive(false);
                 },
                 {}},
        GlowCase{"AButtonWhollyUnderACollider",
                 [](World& w) {
                     button(w, "btn", {});
                     // At z -1 the cover lies in front of the button and takes its touches; a glow
                     // would point at something that cannot be tapped.
                     w.sprite("cover", {0, 0, -1}, "wide");
                 },
                 {}},
        GlowCase{"AButtonHalfUnderACollider",
                 [](World& w) {
                     button(w, "btn", {});
                     // The cover is 2 wide, so centred at 1.25 it begins at x 0.25 and leaves the
                     // button's middle and left side free to touch.
                     w.sprite("cover", {1.25f, 0, -1}, "wide");
                 },
                 {"btn"}},
        GlowCase{"AButtonUnderATrigger",
                 [](World& w) {
                     button(w, "btn", {});
                     // Same place and size as the full cover, but a trigger does not block
                     // touches, so the button still glows.
                     w.sprite("mist", {0, 0, -1}, "wide").get<BoxCollider>()->isTrigger = true;
                 },
                 {"btn"}},
        GlowCase{"AButtonOutOfView",
                 [](World& w) {
                     // With the next case this brackets the right edge of the view: at 7.5 nothing
                     // of the button is visible, at 6.4 a part still is, and a part is enough.
                     button(w, "btn", {7.5f, 0, 0});
                 },
                 {}},
        GlowCase{"AButtonHalfOutOfView",
                 [](World& w) {
                     button(w, "btn", {6.4f, 0, 0});
                 },
                 {"btn"}},
        GlowCase{"AToolWithAHandle", [](World& w) { tool(w, "tool", {}); }, {"tool"}},
        GlowCase{"AToolWhoseColliderIsOff",
                 [](World& w) {
                     tool(w, "tool", {});
                     // The handle itself stays enabled, but without its collider no touch can
                     // reach it.
                     w.scene->find("tool")->get<BoxCollider>()->setEnabled(false);
                 },
                 {}},
        GlowCase{"AToolUnderAnotherCollider",
                 [](World& w) {
                     tool(w, "tool", {});
                     w.sprite("cover", {0, 0, -1}, "wide");
                 },
                 {}},
        GlowCase{"ASpriteWithACollider", [](World& w) { w.sprite("crate", {}); }, {}},
        GlowCase{"InTheScenesOrder",
                 [](World& w) {
                     // The names are compared in order, so the tool, added first, must also be
                     // listed first.
                     tool(w, "tool", {-2, 0, 0});
                     button(w, "btn", {2, 0, 0});
                 },
                 {"tool", "btn"}}),
    [](const auto& c) { return std::string(c.param.what); });

// SetUp builds the scene but runs no frame, so each test counts its wait from its own first step.
struct OneButton : testing::Test {
    World w;
    void SetUp() override {
        w.camera();
        button(w, "btn", {});
        w.finish();
    }
};

TEST_F(OneButton, ATouchPutsTheGlowOutAndStartsTheWaitAgain) {
    w.step(kFramesToWait);
    ASSERT_EQ(glowing(w.engine), std::vector<std::string>{"btn"});
    w.touchDown(0, {4, 2, 0});  // on nothing: any touch counts
    w.step();
    EXPECT_TRUE(glowing(w.engine).empty());
    w.touchUp(0, {4, 2, 0});  // the wait starts when the finger leaves
    // The first of these frames is the one that handles the release, so the full wait is over only
    // one frame later, at the 361st.
    w.step(kFramesToWait);
    EXPECT_TRUE(glowing(w.engine).empty());
    w.step();
    EXPECT_EQ(glowing(w.engine), std::vector<std::string>{"btn"});
    auto hints = w.traced("hint");
    // Three events: the glow coming on, going out at the touch, and coming on again.
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[1]["action"], "hidden");
    EXPECT_EQ(hints[1]["object"], "btn");
}

TEST_F(OneButton, NothingGlowsWhileAFingerStaysDownHoweverLong) {
    w.touchDown(0, {4, 2, 0});
    // The finger goes down before the first frame and stays for 1080 frames, or 18 s, so no part
    // of the wait may pass while it is held.
    w.step(3 * kFramesToWait);
    EXPECT_TRUE(glowing(w.engine).empty());
    EXPECT_TRUE(w.traced("hint").empty());
}

TEST_F(OneButton, TheBuildSettingTurnsItOff) {
    // Switched off after the scene is built, so the setting has to be honoured while the game
    // runs, not only at load.
    w.engine.build().idleHints = false;
    w.step(3 * kFramesToWait);
    EXPECT_TRUE(glowing(w.engine).empty());
    EXPECT_TRUE(w.traced("hint").empty());
}

TEST_F(OneButton, AButtonThatStopsAnsweringStopsGlowingAndOneThatStartsGlowsAtOnce) {
    w.step(kFramesToWait);
    auto* tap = w.scene->find("btn")->get<TapButton>();
    // Nothing is touched here, so the wait is not started again. What glows is worked out anew as
    // things change: the button drops out one frame after it is disabled and returns one frame
    // after it is enabled, not 360 frames later.
    tap->setEnabled(false);
    w.step();
    EXPECT_TRUE(glowing(w.engine).empty());
    tap->setEnabled(true);
    w.step();
    EXPECT_EQ(glowing(w.engine), std::vector<std::string>{"btn"}) << "the wait is long over";
}

}  // namespace
}  // namespace bw
