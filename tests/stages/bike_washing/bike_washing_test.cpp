// The washing stage: its scene, and the rules a walkthrough does not show.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/particle_emitter.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/bike_washing/bike_washing.h"
#include "stages/bike_washing/water_spray_drag.h"
#include "support/real_scene.h"

namespace bw {
namespace {

using test::RealScene;

// Where a finger takes each tool, from the tool's pivot: the sprayer by its gun, high above its
// foot.
Vec3 grip(const std::string& tool) {
    return tool == "SprayerWire" ? Vec3{1.1f, 4.4f, 0} : Vec3{};
}

// A place strictly inside each tool's region (the sprayer's is its foot's, below the view).
Vec3 insideRegion(const std::string& tool) {
    if (tool == "SprayerWire") return {-1.95f, -5.45f, 0};
    if (tool == "Sponge") return {-0.5f, -0.7f, 0};
    return {-0.2f, -0.85f, 0};
}

struct Box {
    float x0, y0, x1, y1;
    bool inside(Vec3 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
};

// The drawn box of an object's sprite with the object at `at`, at its catalogue size times the
// scale.
Box drawnBox(GameObject& o, Vec3 at, float scale = 1) {
    auto* view = o.get<SpriteView>();
    EXPECT_NE(view, nullptr) << o.name();
    if (!view) return {};
    Vec2 size = view->size() * scale, pivot = view->pivot();
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, at.x + (1 - pivot.x) * size.x,
            at.y + (1 - pivot.y) * size.y};
}

// The view of the stage's camera, which never moves.
Box view(RealScene& s) {
    Vec3 c = s.scene().mainCamera()->object().position();
    return {c.x - 6.4f, c.y - 3.6f, c.x + 6.4f, c.y + 3.6f};
}

bool within(const Box& b, const Box& outer) {
    return b.x0 >= outer.x0 && b.x1 <= outer.x1 && b.y0 >= outer.y0 && b.y1 <= outer.y1;
}

bool apart(const Box& b, const Box& outer) {
    return b.x1 <= outer.x0 || b.x0 >= outer.x1 || b.y1 <= outer.y0 || b.y0 >= outer.y1;
}

class WashingStage : public ::testing::Test {
  protected:
    RealScene s{"Sceene-10"};

    void SetUp() override { s.wait(1.1); }  // the panel is in

    S10Bikewashing* washing() { return s.component<S10Bikewashing>("BikeWashing"); }
    SpriteView* layer(const std::string& name) { return s.component<SpriteView>(name); }
    float alpha(const std::string& name) { return layer(name)->color.a; }
    void setAlpha(const std::string& name, float a) { layer(name)->color = {1, 1, 1, a}; }

    // Presses the button's number as its tap would, and lets the tool come in and its handle start.
    void bring(int ab) {
        washing()->ButtonWashing(ab);
        s.wait(1.3);
    }
    // The soap bottle poured onto the sponge, which has its handle then.
    void readySponge() {
        bring(2);
        s.wait(1);
        GameObject* bottle = s.object("bottel");
        s.press(bottle->position());
        s.step();
        s.moveTo(s.object("Sponge")->position());
        s.step();
        s.release(s.object("Sponge")->position());
        s.wait(2.2);
        ASSERT_NE(s.object("Sponge")->get<WaterSprayDrag>(), nullptr);
    }
    void ready(const std::string& tool) {
        if (tool == "Sponge") return readySponge();
        bring(tool == "Towel" ? 3 : 1);
    }
    void grab(const std::string& tool) {
        s.press(s.object(tool)->position() + grip(tool));
        s.step();
    }
    // Moves the held tool so that its pivot lands at `at`; one frame.
    void holdAt(const std::string& tool, Vec3 at) {
        s.moveTo(at + grip(tool));
        s.step();
    }
    int events(const std::string& kind, const std::string& object, const std::string& action) {
        int n = 0;
        for (const auto& e : s.events)
            if (e["ev"] == kind && e["object"] == object && e["action"] == action) ++n;
        return n;
    }
    // The trace from here on.
    void listen() { s.forget(); }
};

TEST(WashingScene, HasEveryObjectTheStageUses) {
    RealScene s("Sceene-10");
    EXPECT_EQ(s.scene().roots().front()->name(), "BikeWashing");
    EXPECT_NE(s.component<S10Bikewashing>("BikeWashing"), nullptr);
    EXPECT_NE(s.component<Camera>("CameraRig"), nullptr);
    for (const char* name :
         {"SprayerWire", "bottel", "cap", "drop", "Sponge", "Towel", "dust", "dust_2", "WaterLayer",
          "bubbleLayer", "button_1", "button_2", "button_3", "nextBtn"})
        EXPECT_NE(s.component<SpriteView>(name), nullptr) << name;
    for (const char* name :
         {"bg", "SprayerWire", "Sponge", "Towel", "endtask", "ColorBtn1", "ColorBtn2", "ColorBtn3"})
        EXPECT_NE(s.component<SoundSource>(name), nullptr) << name;
    for (const char* name : {"Particle System1", "endtask", "task"})
        EXPECT_NE(s.component<ParticleEmitter>(name), nullptr) << name;
    for (const char* name : {"HandPointing1", "HandPointing2", "HandPointing3"}) {
        ASSERT_NE(s.component<SpriteView>(name), nullptr) << name;
        EXPECT_FALSE(s.component<SpriteView>(name)->enabled()) << name;
    }
    EXPECT_NE(s.object("Buttons"), nullptr);
    EXPECT_EQ(s.object("cap")->parent(), s.object("bottel"));
    EXPECT_EQ(s.object("drop")->parent(), s.object("bottel"));
    EXPECT_EQ(s.object("Particle System1")->parent(), s.object("SprayerWire"));
    // The tools carry no handle until their button brings them.
    for (const char* name : {"SprayerWire", "bottel", "Sponge", "Towel"})
        EXPECT_EQ(s.object(name)->get<WaterSprayDrag>(), nullptr) << name;
    auto* next = s.component<TapButton>("nextBtn");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->targetObject.get(), s.object("BikeWashing"));
    EXPECT_EQ(next->TouchUp, "NextLevel");
    EXPECT_EQ(next->TouchDown, "");
    EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

TEST(WashingScene, OnlyTheWaterButtonIsLitAtTheStart) {
    RealScene s("Sceene-10");
    struct Case {
        const char* button;
        const char* animation;
        int number;
        bool lit;
    };
    for (const Case& c :
         {Case{"button_3", "ColorBtn3", 1, true}, Case{"button_1", "ColorBtn1", 2, false},
          Case{"button_2", "ColorBtn2", 3, false}}) {
        auto* tap = s.component<TapButton>(c.button);
        ASSERT_NE(tap, nullptr) << c.button;
        EXPECT_EQ(tap->ObjectNumber, c.number) << c.button;
        EXPECT_EQ(tap->TouchUp, "ButtonWashing") << c.button;
        EXPECT_EQ(tap->TouchDown, "") << c.button;
        EXPECT_EQ(tap->targetObject.get(), s.object("BikeWashing")) << c.button;
        EXPECT_EQ(tap->enabled(), c.lit) << c.button;
        EXPECT_FLOAT_EQ(s.component<SpriteView>(c.button)->color.a, c.lit ? 1.0f : 0.63f)
            << c.button;
        ASSERT_NE(s.component<Animation>(c.animation), nullptr) << c.animation;
        EXPECT_EQ(s.component<Animation>(c.animation)->enabled(), c.lit) << c.animation;
    }
    // The goals assume water and foam start below full and the dirt on.
    EXPECT_EQ(s.component<SpriteView>("WaterLayer")->color.a, 0.0f);
    EXPECT_EQ(s.component<SpriteView>("bubbleLayer")->color.a, 0.0f);
    EXPECT_EQ(s.component<SpriteView>("dust")->color.a, 1.0f);
    EXPECT_EQ(s.component<SpriteView>("dust_2")->color.a, 1.0f);
}

TEST(WashingScene, RestPlacesAreInViewAndPlacesSentAwayAreNot) {
    RealScene s("Sceene-10");
    const Box seen = view(s);
    struct Case {
        const char* tool;
        Vec3 rest, away;
    };
    // Rest places are local positions; the bottle, the sponge and the towel sit at the root.
    for (const Case& c : {Case{"bottel", {-4.08f, -2.25f, 0}, {3.1f, -5, 0}},
                          Case{"Sponge", {3.83f, -2.29f, 0}, {3.83f, -4.14f, 0}},
                          Case{"Towel", {3.79f, 1.23f, 0}, {3.79f, -4.14f, 0}}}) {
        GameObject* tool = s.object(c.tool);
        EXPECT_EQ(tool->parent(), nullptr) << c.tool;
        EXPECT_TRUE(within(drawnBox(*tool, c.rest, 1.07f), seen)) << c.tool;
        EXPECT_TRUE(apart(drawnBox(*tool, c.away), seen)) << c.tool;
    }
    // The sprayer: its release place stands in view; sent away it is out of it.
    GameObject* sprayer = s.object("SprayerWire");
    ASSERT_NE(sprayer->parent(), nullptr);
    Vec3 release = sprayer->parent()->position() + Vec3{-7.3f, -4.14f, 0};
    EXPECT_TRUE(within(drawnBox(*sprayer, release, 1.03f), seen));
    EXPECT_TRUE(apart(drawnBox(*sprayer, {-9.62f, -4.14f, 0}, 1.03f), seen));
    // Where its button puts it, the foot is below the view and the nozzle in it.
    Vec3 nozzle = s.object("Particle System1")->localPosition();
    EXPECT_LT(-6.27f, seen.y0);
    EXPECT_TRUE(seen.inside(Vec3{-4.53f, -6.27f, 0} + nozzle));
    // The cap lands in view; the next button comes to a place in view, pulsing.
    EXPECT_TRUE(seen.inside({-5, -2, 0}));
    EXPECT_TRUE(within(drawnBox(*s.object("nextBtn"), {3.55f, -1.55f, 0}, 1.15f), seen));
    EXPECT_TRUE(apart(drawnBox(*s.object("nextBtn"), s.object("nextBtn")->position()), seen));
}

TEST(WashingScene, RegionsAndHintsLieOverTheMotorcycle) {
    RealScene s("Sceene-10");
    GameObject* water = s.object("WaterLayer");
    const Box bike = drawnBox(*water, water->position(), 0.9f);
    Vec3 nozzle = s.object("Particle System1")->localPosition();
    struct Region {
        const char* tool;
        WaterSprayDrag::Region r;
        Vec3 working;  // from the tool's position to where it works on the motorcycle
    };
    for (const Region& c : {Region{"SprayerWire", WaterSprayDrag::kSprayerRegion, nozzle},
                            Region{"Sponge", WaterSprayDrag::kSpongeRegion, {}},
                            Region{"Towel", WaterSprayDrag::kTowelRegion, {}}})
        for (Vec3 corner : {Vec3{c.r.xMin, c.r.yMin, 0}, Vec3{c.r.xMax, c.r.yMin, 0},
                            Vec3{c.r.xMin, c.r.yMax, 0}, Vec3{c.r.xMax, c.r.yMax, 0}})
            EXPECT_TRUE(bike.inside(corner + c.working))
                << c.tool << " at " << corner.x << "," << corner.y;
    // No tool starts inside its own region: a grab where it rests does not wash at once.
    EXPECT_FALSE(WaterSprayDrag::kSprayerRegion.holds({-4.53f, -6.27f, 0}));
    EXPECT_FALSE(WaterSprayDrag::kSpongeRegion.holds({3.83f, -2.29f, 0}));
    EXPECT_FALSE(WaterSprayDrag::kTowelRegion.holds({3.79f, 1.23f, 0}));
    // The washing hint serves the sprayer, the sponge and the towel: a child who puts any of them
    // where its fingertip points, wherever the bob has taken it, washes.
    GameObject* hint = s.object("HandPointing1");
    EXPECT_TRUE(bike.inside(hint->position()));
    auto* bob = hint->get<Animation>();
    ASSERT_NE(bob, nullptr);
    for (const Region& c : {Region{"SprayerWire", WaterSprayDrag::kSprayerRegion, nozzle},
                            Region{"Sponge", WaterSprayDrag::kSpongeRegion, {}},
                            Region{"Towel", WaterSprayDrag::kTowelRegion, {}}})
        for (float phase : {-1.0f, 0.0f, 1.0f}) {
            Vec3 tip = hint->position() + bob->moveBy * phase - c.working;
            EXPECT_TRUE(c.r.holds(tip)) << c.tool << " at the hint's " << tip.x << "," << tip.y;
        }
    // The bottle's hint on the bottle, the pouring one on the sponge.
    Box bottle = drawnBox(*s.object("bottel"), {-4.08f, -2.25f, 0});
    Vec3 tip2 = s.object("HandPointing2")->position();
    EXPECT_NEAR(tip2.x, -4.08f, 0.05f);
    EXPECT_GT(tip2.y, bottle.y1 - 0.2f);
    EXPECT_LT(tip2.y, bottle.y1 + 0.3f);
    Box sponge = drawnBox(*s.object("Sponge"), {3.83f, -2.29f, 0});
    Vec3 tip3 = s.object("HandPointing3")->position();
    EXPECT_NEAR(tip3.x, 3.83f, 0.05f);
    EXPECT_GT(tip3.y, sponge.y1 - 0.2f);
    EXPECT_LT(tip3.y, sponge.y1 + 0.3f);
}

TEST_F(WashingStage, TheBottleComesInFarFromTheSponge) {
    washing()->ButtonWashing(2);
    GameObject* bottle = s.object("bottel");
    GameObject* sponge = s.object("Sponge");
    float nearest = 1e9f;
    for (int i = 0; i < 150; ++i) {
        s.step();
        nearest = std::min(nearest, distance(bottle->position(), sponge->position()));
    }
    EXPECT_GT(nearest, 0.5f);
    EXPECT_NE(bottle->get<WaterSprayDrag>(), nullptr);  // it has not poured
    EXPECT_EQ(bottle->position(), (Vec3{-4.08f, -2.25f, 0}));
    EXPECT_TRUE(s.component<SpriteView>("HandPointing2")->enabled());
}

// Each tool, held still inside its region, changes its layers by one step every frame.
struct StepCase {
    const char* label;
    const char* tool;
    int pressesBefore;  // count before the tool's button: 2 makes the sprayer's press the rinse
    std::map<std::string, float> step;
};

class LayerSteps : public WashingStage, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LayerSteps, EveryFrameOfDraggingInsideTheRegionWithThePointerStill) {
    const StepCase& c = GetParam();
    S10Bikewashing::count = c.pressesBefore;
    ready(c.tool);
    for (auto& [name, a] : std::map<std::string, float>{
             {"dust", 1}, {"dust_2", 1}, {"WaterLayer", 0.5f}, {"bubbleLayer", 0.5f}})
        setAlpha(name, a);
    grab(c.tool);
    holdAt(c.tool, insideRegion(c.tool));
    std::map<std::string, float> before;
    for (auto& [name, step] : c.step) before[name] = alpha(name);
    s.step(30);  // the finger stays where it is
    for (auto& [name, step] : c.step)
        EXPECT_NEAR(alpha(name) - before[name], 30 * step, 1e-4f) << name;
    EXPECT_NEAR(distance(s.object(c.tool)->position(), insideRegion(c.tool)), 0.0f, 1e-4f);
    for (auto& [name, step] : c.step) EXPECT_EQ(layer(name)->color.r, 1.0f) << name;
}

INSTANTIATE_TEST_SUITE_P(
    WashingTools, LayerSteps,
    ::testing::Values(
        StepCase{"FirstWash",
                 "SprayerWire",
                 0,
                 {{"WaterLayer", 0.004f}, {"dust", -0.003f}, {"dust_2", 0}, {"bubbleLayer", 0}}},
        StepCase{"Rinse",
                 "SprayerWire",
                 2,
                 {{"WaterLayer", 0.004f}, {"bubbleLayer", -0.004f}, {"dust", 0}, {"dust_2", 0}}},
        StepCase{"Sponge",
                 "Sponge",
                 1,
                 {{"bubbleLayer", 0.004f},
                  {"dust", -0.003f},
                  {"dust_2", -0.004f},
                  {"WaterLayer", -0.004f}}},
        StepCase{"Towel",
                 "Towel",
                 3,
                 {{"WaterLayer", -0.004f}, {"dust", 0}, {"dust_2", 0}, {"bubbleLayer", 0}}}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.label); });

TEST_F(WashingStage, DirtIsNotClampedAtZeroDuringTheFirstWash) {
    bring(1);
    setAlpha("dust", 0.01f);
    grab("SprayerWire");
    holdAt("SprayerWire", insideRegion("SprayerWire"));
    s.step(9);
    EXPECT_NEAR(alpha("dust"), 0.01f - 10 * 0.003f, 1e-5f);
}

TEST_F(WashingStage, LeavingTheRegionStopsTheSoundAndShowsTheHintAndComingBackStartsItOnce) {
    bring(1);
    listen();
    auto* hint = s.component<SpriteView>("HandPointing1");
    auto* jet = s.component<ParticleEmitter>("Particle System1");
    grab("SprayerWire");
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(events("sound", "bg", "play"), 1);
    holdAt("SprayerWire", insideRegion("SprayerWire"));
    s.step(5);
    EXPECT_EQ(events("sound", "SprayerWire", "play"), 1);
    EXPECT_FALSE(hint->enabled());
    EXPECT_TRUE(jet->emitting());
    holdAt("SprayerWire", {-4.2f, -5.45f, 0});  // just left of the region
    EXPECT_EQ(events("sound", "SprayerWire", "stop"), 1);
    EXPECT_TRUE(hint->enabled());
    EXPECT_FALSE(jet->emitting());
    float water = alpha("WaterLayer");
    s.step(10);
    EXPECT_EQ(alpha("WaterLayer"), water);
    holdAt("SprayerWire", insideRegion("SprayerWire"));
    s.step(10);
    EXPECT_EQ(events("sound", "SprayerWire", "play"), 2);
    EXPECT_FALSE(hint->enabled());
}

// The sprayer's finish lights the soap button after the first wash and the towel's after the rinse.
struct FinishCase {
    const char* label;
    int pressesBefore;
    const char* lit;        // the button lit next
    const char* animation;  // and its animation
    const char* unlit;      // the one that stays dark
};

class SprayerFinish : public WashingStage, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(SprayerFinish, LightsTheNextButton) {
    const FinishCase& c = GetParam();
    S10Bikewashing::count = c.pressesBefore;
    bring(1);
    setAlpha("WaterLayer", 1);  // the goal is met: the first frame in the region finishes
    GameObject* sprayer = s.object("SprayerWire");
    grab("SprayerWire");
    holdAt("SprayerWire", insideRegion("SprayerWire"));
    EXPECT_FALSE(GameManager::Instance().Rect1);
    EXPECT_EQ(sprayer->get<WaterSprayDrag>(), nullptr);
    EXPECT_EQ(sprayer->get<BoxCollider>(), nullptr);
    EXPECT_FALSE(s.component<TapButton>("button_3")->enabled());
    EXPECT_TRUE(s.component<TapButton>(c.lit)->enabled());
    EXPECT_FALSE(s.component<TapButton>(c.unlit)->enabled());
    EXPECT_FLOAT_EQ(s.component<SpriteView>(c.lit)->color.a, 1.0f);
    EXPECT_FLOAT_EQ(s.component<SpriteView>("button_3")->color.a, 0.63f);
    EXPECT_TRUE(s.component<Animation>(c.animation)->enabled());
    EXPECT_FALSE(s.component<Animation>("ColorBtn3")->enabled());
    // It goes away and the panel comes back, with no release for the finger still down.
    s.wait(2);
    EXPECT_NEAR(distance(sprayer->position(), {-9.62f, -4.14f, 0}), 0.0f, 1e-3f);
    EXPECT_NEAR(distance(s.object("Buttons")->position(), {0, 0, 0}), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    WashingTools, SprayerFinish,
    ::testing::Values(FinishCase{"FirstWash", 0, "button_1", "ColorBtn1", "button_2"},
                      FinishCase{"Rinse", 2, "button_2", "ColorBtn2", "button_1"}),
    [](const ::testing::TestParamInfo<FinishCase>& p) { return std::string(p.param.label); });

TEST_F(WashingStage, TheRinseResumesThePulseThatTheFirstGrabPaused) {
    GameObject* sprayer = s.object("SprayerWire");
    washing()->ButtonWashing(1);
    s.wait(1.25);  // half way up the third swing of the pulse
    grab("SprayerWire");
    EXPECT_EQ(sprayer->localScale(),
              (Vec3{1, 1, 0}));  // the grab's scale; the pulse holds where it was
    setAlpha("WaterLayer", 1);
    holdAt("SprayerWire", insideRegion("SprayerWire"));
    ASSERT_EQ(sprayer->get<WaterSprayDrag>(), nullptr);
    s.release({0, 0, 0});
    s.wait(2);
    EXPECT_EQ(sprayer->localScale(), (Vec3{1, 1, 0}));  // still paused: no release came
    // The sponge's turn is skipped here; the next sprayer press is the rinse.
    S10Bikewashing::count = 2;
    washing()->ButtonWashing(1);
    s.step();
    float pulse = sprayer->localScale().x;
    // A fresh pulse would start from the scale of 1; the paused one goes on from about half way.
    EXPECT_GT(pulse, 1.01f);
    EXPECT_LT(pulse, 1.03f);
    EXPECT_TRUE(s.scene().tweens().isMoving(*sprayer));
    EXPECT_NE(sprayer->get<WaterSprayDrag>(), nullptr);
    EXPECT_NE(sprayer->get<BoxCollider>(), nullptr);  // the new handle brings a collider
}

// The bottle pours the moment it comes within 0.5 of the sponge, with the finger still down.
struct PourCase {
    const char* label;
    float distance;
    bool pours;
};

class BottlePour : public WashingStage, public ::testing::WithParamInterface<PourCase> {};

TEST_P(BottlePour, AsSoonAsItIsNearTheSponge) {
    const PourCase& c = GetParam();
    bring(2);
    s.wait(1);
    GameObject* bottle = s.object("bottel");
    GameObject* sponge = s.object("Sponge");
    s.press(bottle->position());
    s.step();
    EXPECT_TRUE(s.component<SpriteView>("HandPointing3")->enabled());
    s.moveTo(sponge->position() + Vec3{-c.distance, 0, 0});
    s.step();
    EXPECT_EQ(bottle->get<WaterSprayDrag>() == nullptr, c.pours);
    EXPECT_EQ(bottle->get<BoxCollider>() == nullptr, c.pours);
    if (c.pours) {
        EXPECT_EQ(bottle->localPosition(), (Vec3{3.1f, -1.9f, 0}));
        EXPECT_FALSE(s.component<SpriteView>("HandPointing3")->enabled());
        s.wait(2.1);  // tipped, and the drop has reached the sponge
        EXPECT_EQ(s.object("drop")->parent(), sponge);
        EXPECT_NE(sponge->get<WaterSprayDrag>(), nullptr);
        EXPECT_LT(distance(s.object("drop")->position(), sponge->position()), 0.3f);
    } else {
        EXPECT_NEAR(distance(bottle->position(), sponge->position()), c.distance, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(WashingTools, BottlePour,
                         ::testing::Values(PourCase{"Within", 0.49f, true},
                                           PourCase{"JustOutside", 0.51f, false}),
                         [](const ::testing::TestParamInfo<PourCase>& p) {
                             return std::string(p.param.label);
                         });

TEST_F(WashingStage, ALetGoToolGoesBackToItsStartPlaceAndPulsesOn) {
    bring(1);
    GameObject* sprayer = s.object("SprayerWire");
    grab("SprayerWire");
    EXPECT_FALSE(s.scene().tweens().isMoving(*sprayer));
    holdAt("SprayerWire", {-2, -4, 0});
    s.release({-2, -4, 0});
    s.step();
    // Its start place is local: not where the button sent it, and in view on the floor.
    EXPECT_EQ(sprayer->localPosition(), (Vec3{-7.3f, -4.14f, 0}));
    EXPECT_GT(distance(sprayer->position(), {-4.53f, -6.27f, 0}), 1.0f);
    EXPECT_TRUE(s.scene().mainCamera()->inView(sprayer->position()));
    EXPECT_TRUE(s.scene().tweens().isMoving(*sprayer));
    EXPECT_FALSE(s.component<SpriteView>("HandPointing1")->enabled());
    EXPECT_NE(sprayer->get<WaterSprayDrag>(), nullptr);
}

TEST_F(WashingStage, AButtonPressBringsOneToolAndLocksTheButtonsUntilItsFinish) {
    auto button = [&] { return s.object("button_3")->get<BoxCollider>()->worldCenter(); };
    s.tap(button());
    // Once the first press is over, a second tap on the lit button as the panel slides away.
    s.wait(0.4);
    s.tap(button());
    s.wait(0.5);
    EXPECT_EQ(S10Bikewashing::count, 1);
    EXPECT_EQ(s.object("SprayerWire")->getAll<WaterSprayDrag>().size(), 1u);
    for (const char* name : {"button_1", "button_2", "button_3"})
        EXPECT_FALSE(s.component<TapButton>(name)->enabled()) << name;
}

TEST_F(WashingStage, ANumberOtherThanTheThreeIsCountedAndDoesNothingElse) {
    washing()->ButtonWashing(5);
    s.wait(1.2);
    EXPECT_EQ(S10Bikewashing::BtnCount, 5);
    EXPECT_EQ(S10Bikewashing::count, 1);
    for (const char* name : {"SprayerWire", "bottel", "Sponge", "Towel"})
        EXPECT_EQ(s.object(name)->get<WaterSprayDrag>(), nullptr) << name;
    EXPECT_NEAR(distance(s.object("Buttons")->position(), {0, 0, 0}), 0.0f, 1e-4f);
    EXPECT_TRUE(s.component<TapButton>("button_3")->enabled());
}

TEST(WashingReplay, EnteringAgainStartsTheCountAtZeroAndTheRegionsOpen) {
    auto& game = GameManager::Instance();
    game.Rect1 = game.Rect2 = game.Rect3 = false;
    S10Bikewashing::count = 4;
    S10Bikewashing::BtnCount = 3;
    RealScene s("Sceene-10");
    s.step();
    EXPECT_EQ(S10Bikewashing::count, 0);
    EXPECT_TRUE(game.Rect1);
    EXPECT_TRUE(game.Rect2);
    EXPECT_TRUE(game.Rect3);
    EXPECT_EQ(S10Bikewashing::BtnCount, 3);  // kept until the first press of this visit
}

TEST(WashingReplay, TheNextButtonLoadsTheColouringStage) {
    RealScene s("Sceene-10");
    s.component<S10Bikewashing>("BikeWashing")->NextLevel();
    s.step(2);
    EXPECT_EQ(s.scene().name(), "Seeen-9");
}

}  // namespace
}  // namespace bw
