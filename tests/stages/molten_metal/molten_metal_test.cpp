// The molten metal stage on its real scene: what the scene must hold, a fresh start on every
// visit, the crane's guards against repeated presses, the end of the pan buttons and the pour.
#include <cmath>
#include <sstream>

#include "platform/particle_emitter.h"
#include "platform/sound_source.h"
#include "stages/molten_metal/molten_metal_fixture.h"
#include "support/run_binary.h"

namespace bw::test {
namespace {

// The crane and the pan, on top of the lighter: batches carried to the furnace, the sends' times,
// and where the drawn sprites lie against the view.
class Stage : public MoltenMetalStage {
  protected:
    void lightAllBurners() {
        until(
            [&] {
                return distance(lighter().position(), {7.88f, 0.06f, 0}) < 1e-3f;
            },
            3, "the lighter");
        grabLighter();
        for (int n = 0; n < 3; ++n) moveFlameTo(burner(n));
        release();
    }

    // ---- the crane ----
    void waitForCraneButton() {
        until([&] { return buttonEnabled("upBtn"); }, 6, "the crane button");
    }
    void waitFor(const std::string& button) {
        until([&] { return buttonEnabled(button); }, 4, button);
    }
    // From the start to the moment the given batch (1 to 3) hangs over the furnace.
    void carryBatchToFurnace(int batch) {
        lightAllBurners();
        for (int b = 1; b <= batch; ++b) {
            waitForCraneButton();
            tap("upBtn");
            waitFor("LeftMove");
            tap("LeftMove");
            waitForCraneButton();
            if (b == batch) return;
            tap("upBtn");
            waitFor("RigtMove");
            tap("RigtMove");
        }
    }

    // Game time of the first and the last invocation of an operation (-1 when none).
    double firstSend(const std::string& op) const {
        for (auto& e : events)
            if (e["ev"] == "send" && e["op"] == op) return e["t"].get<double>();
        return -1;
    }
    double lastSend(const std::string& op) const {
        double t = -1;
        for (auto& e : events)
            if (e["ev"] == "send" && e["op"] == op) t = e["t"].get<double>();
        return t;
    }

    // The drawn box of an object's sprite in world units: x0, y0, x1, y1.
    struct Box {
        float x0, y0, x1, y1;
    };
    Box drawn(const std::string& name) {
        GameObject& o = named(name);
        auto* v = o.get<SpriteView>();
        Vec2 size = v->size(), pivot = v->pivot();
        Vec3 s = o.lossyScale(), p = o.position();
        float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
        float x0 = p.x - pivot.x * w, y0 = p.y - pivot.y * h;
        return {x0, y0, x0 + w, y0 + h};
    }
    // Whether any of the box lies in the 12.8 x 7.2 view of a camera at (cx, 0).
    static bool anyInView(const Box& b, float cx) {
        return b.x1 > cx - 6.4f && b.x0 < cx + 6.4f && b.y1 > -3.6f && b.y0 < 3.6f;
    }
    static bool wholeInView(const Box& b, float cx) {
        return b.x0 >= cx - 6.4f && b.x1 <= cx + 6.4f && b.y0 >= -3.6f && b.y1 <= 3.6f;
    }
};

bool has(const GameObject& o, const std::string& type) {
    for (auto& c : o.components())
        if (!c->removed() && c->typeName() == type) return true;
    return false;
}

TEST_F(Stage, SceneHoldsEveryObjectTheStageFindsWithItsComponents) {
    struct Need {
        std::string name;
        std::vector<std::string> components;
    };
    std::vector<Need> needs = {
        {"S1MoltenMetal", {"S1MoltenMetal"}},
        {"CameraRig", {"Camera"}},
        {"upBtn", {"TapButton", "SpriteView"}},
        {"LeftMove", {"TapButton", "SpriteView", "BoxCollider"}},
        {"RigtMove", {"TapButton", "SpriteView", "BoxCollider"}},
        {"MoveBtns", {}},
        {"LighterDrag", {"LighterDrag", "BoxCollider", "SoundSource", "SpriteView"}},
        {"magnet", {"SpriteView"}},
        {"METAL", {}},
        {"iron-layer", {"SpriteView"}},
        {"wheel", {"TapButton", "SpriteView"}},
        {"nextBtn", {"TapButton", "SpriteView"}},
    };
    for (int n = 0; n <= 2; ++n)
        needs.push_back({"Fire" + std::to_string(n), {"SpriteView", "SoundSource"}});
    for (int n = 0; n <= 7; ++n)
        needs.push_back({"HandPointing" + std::to_string(n), {"SpriteView"}});
    for (int n = 1; n <= 14; ++n)
        needs.push_back({"p_" + std::to_string(n),
                         n <= 5 ? std::vector<std::string>{"SpriteView", "SoundSource"}
                                : std::vector<std::string>{"SpriteView"}});
    for (int n = 1; n <= 3; ++n)
        needs.push_back({"Particle System" + std::to_string(n), {"ParticleEmitter"}});

    for (const Need& need : needs) {
        GameObject* o = scene().findAny(need.name);
        ASSERT_NE(o, nullptr) << need.name;
        EXPECT_TRUE(o->activeInHierarchy()) << need.name;
        for (const std::string& type : need.components)
            EXPECT_TRUE(has(*o, type)) << need.name << " lacks " << type;
    }
    // The controller starts first; the pan buttons and the crane button ride with the view.
    EXPECT_EQ(scene().roots().front()->name(), "S1MoltenMetal");
    EXPECT_EQ(named("MoveBtns").parent(), &named("CameraRig"));
    EXPECT_EQ(named("LeftMove").parent(), &named("MoveBtns"));
    EXPECT_EQ(named("RigtMove").parent(), &named("MoveBtns"));
    // Every sound the stage plays has its clip.
    for (const char* name :
         {"LighterDrag", "Fire0", "Fire1", "Fire2", "p_1", "p_2", "p_3", "p_4", "p_5"})
        EXPECT_TRUE(engine.sounds().has(named(name).get<SoundSource>()->clip)) << name;
}

TEST_F(Stage, SceneStartsWithWhatTheStageAssumes) {
    for (const char* fire : {"Fire0", "Fire1", "Fire2"}) EXPECT_FALSE(shown(fire)) << fire;
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(shown("HandPointing" + std::to_string(n))) << n;
    for (const char* button : {"upBtn", "LeftMove", "RigtMove", "wheel"})
        EXPECT_FALSE(buttonEnabled(button)) << button;
    EXPECT_TRUE(buttonEnabled("nextBtn"));
    // The pan buttons start dimmed, since only their own presses dim them later.
    for (const char* pan : {"LeftMove", "RigtMove"}) {
        EXPECT_FLOAT_EQ(named(pan).get<SpriteView>()->color.a, 0.4392157f) << pan;
        EXPECT_FALSE(named(pan).get<BoxCollider>()->enabled()) << pan;
    }
    // The stage sets the crane and pan buttons' looks itself; their presses must not put theirs
    // back.
    for (const char* button : {"upBtn", "LeftMove", "RigtMove"}) {
        auto* t = named(button).get<TapButton>();
        EXPECT_TRUE(t->buttonDownSprite.empty() && t->buttonUpSprite.empty() &&
                    t->buttonPressedSprite.empty())
            << button;
    }
    for (const char* button : {"upBtn", "LeftMove", "RigtMove", "wheel", "nextBtn"}) {
        auto* t = named(button).get<TapButton>();
        EXPECT_TRUE(t->TouchDown.empty()) << button << " calls its operation on the press as well";
    }
    EXPECT_EQ(named("upBtn").get<SpriteView>()->sprite, stage().UpBtn);
    EXPECT_FALSE(stage().DownBtn.empty());
}

TEST_F(Stage, EveryVisitStartsWithCountsAtZeroAndTheViewOnTheFurnace) {
    carryBatchToFurnace(1);
    ASSERT_EQ(S1MoltenMetal::CountFire, 2);
    ASSERT_EQ(stage().Count, 1);
    tap("upBtn");
    seconds(1);
    // The final showcase's replay loads the stage again by name.
    engine.requestScene("Sceene-1");
    frames(1);
    EXPECT_EQ(S1MoltenMetal::CountFire, 0);
    EXPECT_EQ(stage().Count, 0);
    Vec3 rig = named("CameraRig").localPosition();
    EXPECT_FLOAT_EQ(rig.x, 4.8f);
    EXPECT_FLOAT_EQ(rig.z, -10.0f);
    EXPECT_FALSE(buttonEnabled("upBtn"));
    EXPECT_FALSE(shown("Fire0"));
}

TEST_F(Stage, StartShowsTheInterstitialAndThenAsksForTheNextOne) {
    std::vector<std::string> calls;
    for (auto& e : events)
        if (e["ev"] == "ad") {
            calls.push_back(e["call"].get<std::string>());
            if (e["call"] == "loadInterstitial") {
                EXPECT_EQ(e["childDirected"], true);
            }
        }
    EXPECT_EQ(calls, (std::vector<std::string>{"showInterstitial", "createInterstitial",
                                               "loadInterstitial"}));
}

TEST_F(Stage, LoadedMagnetRidesWithTheViewAndDroppedPiecesStayInTheFurnace) {
    carryBatchToFurnace(1);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(named("p_" + std::to_string(n)).parent(), &named("magnet")) << n;
    EXPECT_EQ(named("magnet").parent(), &named("CameraRig"));
    tap("upBtn");
    waitFor("RigtMove");
    Vec3 dropped = named("p_1").position();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(named("p_" + std::to_string(n)).parent(), &named("METAL")) << n;
    tap("RigtMove");
    waitForCraneButton();
    EXPECT_NEAR(named("CameraRig").position().x, -2.79f, 1e-4f);
    Vec3 after = named("p_1").position();
    EXPECT_NEAR(after.x, dropped.x, 1e-4f);
    EXPECT_NEAR(after.y, dropped.y, 1e-4f);
}

// A second press of a lit pan button while its pan runs asks for the very same move, which is
// dropped: the pan keeps its time and its completion comes once.
TEST_F(Stage, SecondPressOfAPanButtonWhileTheViewPansChangesNothing) {
    struct Pan {
        std::string button, completion;
        float to, time;
    };
    lightAllBurners();
    waitForCraneButton();
    tap("upBtn");
    for (const Pan& pan :
         {Pan{"LeftMove", "ThingsDown", 4.8f, 3}, Pan{"RigtMove", "MagnetIndication", -2.79f, 3}}) {
        waitFor(pan.button);
        const std::string op = pan.button == "LeftMove" ? "MoveLeft" : "MoveRight";
        int before = sends(pan.completion);
        tap(pan.button);
        seconds(1.2);
        tap(pan.button);
        until([&] { return sends(pan.completion) > before; }, 4, pan.completion);
        ASSERT_EQ(sends(op), 2) << pan.button;
        EXPECT_NEAR(lastSend(pan.completion) - firstSend(op), pan.time, 1.5 / 60)
            << pan.button << ": the pan started again";
        EXPECT_NEAR(named("CameraRig").position().x, pan.to, 1e-4f);
        seconds(3);
        EXPECT_EQ(sends(pan.completion), before + 1) << pan.button;
        events.clear();
        if (pan.button == "LeftMove") tap("upBtn");  // drop the batch: the scrap-side button's turn
    }
}

// A second tap that starts in the last frames of the pan, while its button is still lit, ends
// after the pan has ended: the view already stands where it would pan to, so nothing happens and
// the pan's end runs once. Taps from 3 s minus a few frames to 3 s plus a few, from the first.
TEST_F(Stage, LatePressOfAPanButtonAfterItsPanHasEndedChangesNothing) {
    struct Pan {
        std::string button, completion;
        float to;
    };
    for (const Pan& pan :
         {Pan{"LeftMove", "ThingsDown", 4.8f}, Pan{"RigtMove", "MagnetIndication", -2.79f}})
        for (int late = 174; late <= 186; ++late) {
            loadNow("Sceene-1");
            forget();
            if (pan.button == "LeftMove") {  // batch 1 lifted
                lightAllBurners();
                waitForCraneButton();
            } else {  // batch 1 dropped into the furnace
                carryBatchToFurnace(1);
            }
            tap("upBtn");
            waitFor(pan.button);
            const int before = sends(pan.completion);
            const int64_t first = engine.frameCount();
            tap(pan.button);
            frames(static_cast<int>(first + late - engine.frameCount()));
            tap(pan.button);
            seconds(4);
            EXPECT_EQ(sends(pan.completion), before + 1)
                << pan.button << " tapped again " << late << " frames after the first";
            EXPECT_NEAR(named("CameraRig").position().x, pan.to, 1e-4f) << pan.button << late;
            EXPECT_TRUE(buttonEnabled("upBtn")) << pan.button << late;
            EXPECT_FALSE(buttonEnabled(pan.button)) << pan.button << late;
        }
}

TEST_F(Stage, CraneButtonTakesNoSecondPressBeforeItsBatchHasArrived) {
    lightAllBurners();
    waitForCraneButton();
    tap("upBtn");
    tap("upBtn");
    EXPECT_EQ(stage().Count, 1);
    waitFor("LeftMove");
    tap("upBtn");
    EXPECT_EQ(stage().Count, 1) << "the loaded magnet waits for the pan";
    tap("LeftMove");
    waitForCraneButton();
    tap("upBtn");
    tap("upBtn");
    EXPECT_EQ(stage().Count, 2);
    waitFor("RigtMove");
    EXPECT_EQ(stage().Count, 2);
}

TEST_F(Stage, AfterTheThirdBatchThePanButtonsAreGoneForGood) {
    carryBatchToFurnace(3);
    EXPECT_EQ(stage().Count, 5);
    for (const char* pan : {"LeftMove", "RigtMove"})
        EXPECT_FALSE(anyInView(drawn(pan), named("CameraRig").position().x))
            << pan << " is still in view";
    tap("upBtn");
    // To the end of the stage, neither pan button is lit again.
    bool lit = false;
    for (int i = 0; i < 60 * 9 && !buttonEnabled("wheel"); ++i) {
        frames(1);
        lit = lit || buttonEnabled("RigtMove") || buttonEnabled("LeftMove");
    }
    ASSERT_TRUE(buttonEnabled("wheel"));
    tap("wheel");
    for (int i = 0; i < 60 * 9; ++i) {
        frames(1);
        lit = lit || buttonEnabled("RigtMove") || buttonEnabled("LeftMove");
    }
    EXPECT_FALSE(lit);
    EXPECT_LT(named("RigtMove").get<SpriteView>()->color.a, 0.5f);
}

TEST_F(Stage, WheelTurnsWhileTheMetalPoursAndTurnsBackBeforeTheNextButtonComes) {
    carryBatchToFurnace(3);
    tap("upBtn");
    until([&] { return buttonEnabled("wheel"); }, 9, "the wheel");
    EXPECT_FLOAT_EQ(named("iron-layer").localScale().y, 1.0f);
    EXPECT_FALSE(anyInView(drawn("magnet"), 4.8f)) << "the empty magnet has moved away";
    tap("wheel");
    const Vec3 nextStart = named("nextBtn").position();
    bool turned = false;
    until(
        [&] {
            float z = named("wheel").euler().z;
            turned = turned || (z > 5 && z < 355);
            return sends("NextBtnIn") > 0;
        },
        8, "NextBtnIn");
    EXPECT_TRUE(turned);
    float z = named("wheel").euler().z;
    EXPECT_TRUE(z < 0.5f || z > 359.5f) << "the wheel stands at " << z;
    Vec3 layer = named("iron-layer").localScale();
    EXPECT_NEAR(layer.x, 0.7f, 1e-4f);
    EXPECT_NEAR(layer.y, 0.5f, 1e-4f);
    // The next button pulses at once and moves in a second later.
    seconds(0.5);
    EXPECT_NE(named("nextBtn").localScale().x, 1.0f);
    EXPECT_NEAR(named("nextBtn").position().y, nextStart.y, 1e-4f);
    seconds(0.6);
    EXPECT_LT(named("nextBtn").position().y, nextStart.y - 0.01f);
    seconds(1.5);
    EXPECT_NEAR(named("nextBtn").position().x, 8.35f, 1e-4f);
    EXPECT_NEAR(named("nextBtn").position().y, -1.35f, 1e-4f);
    tap("nextBtn");
    frames(1);
    EXPECT_EQ(engine.scene()->name(), "Sceene-2");
}

// ---- the layout: the numbers the stage fixes fall on the drawing ----

TEST_F(Stage, EachBatchLiesUnderTheMagnetAtTheViewOfItsLift) {
    // The magnet joins the view at the first lift, with the view at -4.8; from then on it keeps
    // its place in the view.
    const float inView = named("magnet").position().x - -4.8f;
    struct Batch {
        int first, last;
        float view;
    };
    for (const Batch& b : {Batch{1, 5, -4.8f}, Batch{6, 10, -2.79f}, Batch{11, 14, -0.68f}}) {
        float sum = 0;
        for (int n = b.first; n <= b.last; ++n) {
            float x = named("p_" + std::to_string(n)).position().x;
            EXPECT_NEAR(x, b.view + inView, 0.7f) << "p_" << n << " is not under the magnet";
            sum += x;
        }
        EXPECT_NEAR(sum / static_cast<float>(b.last - b.first + 1), b.view + inView, 0.05f)
            << "batch from p_" << b.first;
    }
    // Over the furnace the magnet hangs above its contents, so the pieces drop into it.
    EXPECT_NEAR(4.8f + inView, named("METAL").position().x, 0.05f);
}

TEST_F(Stage, BurnersAreWhereTheLighterReachesEachOnItsOwn) {
    const Vec3 rest{7.88f, 0.06f, 0};
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(burner(a).z, 0.0f) << "the lighter is compared at z 0";
        EXPECT_GT(distance(burner(a), rest), 1.0f)
            << "burner " << a << " would catch at the rest place";
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GE(distance(burner(a), burner(b)), 2.0f)
                << "lighting burner " << a << " would reach " << b;
        // Its hint's fingertip is on the burner.
        Vec3 tip = named("HandPointing" + std::to_string(a)).position();
        EXPECT_LT(distance(tip, burner(a)), 0.15f) << a;
        EXPECT_TRUE(wholeInView(drawn("Fire" + std::to_string(a)), 4.8f)) << a;
    }
}

TEST_F(Stage, HintsPointAtWhatTheyName) {
    auto within = [](Vec3 p, const Box& b) {
        return p.x > b.x0 && p.x < b.x1 && p.y > b.y0 - 0.1f && p.y < b.y1;
    };
    for (int n = 3; n <= 6; ++n)
        EXPECT_TRUE(within(named("HandPointing" + std::to_string(n)).position(), drawn("upBtn")))
            << n;
    EXPECT_TRUE(within(named("HandPointing7").position(), drawn("wheel")));
}

TEST_F(Stage, CraneButtonAndItsHintsAreInViewAtEveryPlaceOfTheView) {
    GameObject& rig = named("CameraRig");
    for (float x = -4.8f; x <= 4.81f; x += 0.4f) {
        rig.setLocalPosition({x, 0, -10});
        for (const char* name :
             {"upBtn", "HandPointing3", "HandPointing4", "HandPointing5", "HandPointing6"})
            EXPECT_TRUE(wholeInView(drawn(name), x)) << name << " at view " << x;
    }
    // Where the pan buttons come in, both are whole in view.
    named("MoveBtns").setLocalPosition({5.87f, -0.51f, 1});
    for (float x : {-4.8f, -2.79f, -0.68f, 4.8f}) {
        rig.setLocalPosition({x, 0, -10});
        for (const char* pan : {"LeftMove", "RigtMove"}) {
            named(pan).setLocalScale({0.35f, 0.35f, 1});  // the top of their pulse
            EXPECT_TRUE(wholeInView(drawn(pan), x)) << pan << " at view " << x;
        }
    }
}

TEST_F(Stage, WhatTheStageSendsAwayLeavesTheView) {
    EXPECT_FALSE(anyInView(drawn("nextBtn"), 4.8f));
    EXPECT_FALSE(anyInView(drawn("LeftMove"), 4.8f)) << "the pan buttons come in with the crane";
    EXPECT_FALSE(anyInView(drawn("RigtMove"), 4.8f));
    lightAllBurners();
    until([&] { return sends("CameraMove") > 0; }, 3, "the lighter's drop");
    EXPECT_NEAR(lighter().position().y, -4.0f, 1e-4f);
    EXPECT_FALSE(anyInView(drawn("LighterDrag"), 4.8f))
        << "the lighter stays in sight below the furnace";
}

// ---- the whole stage through the program, as CTest runs it ----

TEST(MoltenMetalWalkthrough, ReachesTheNextStageWithTheInterstitialShownAndRequestedAtTheStart) {
    const std::string assets = BIKEWORKS_SOURCE_DIR "/assets";
    ProgramRun r = runBikeworks("--assets '" + assets + "' --scene Sceene-1 --script '" + assets +
                                "/walkthroughs/Sceene-1.txt' --trace -");
    ASSERT_EQ(r.status, 0) << r.tail();
    std::vector<std::string> ads;
    int adFrame = -1;
    bool next = false;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        if (e["ev"] == "ad") {
            ads.push_back(e["call"].get<std::string>());
            if (adFrame < 0) adFrame = e["frame"].get<int>();
        }
        if (e["ev"] == "scene" && e["name"] == "Sceene-2") next = true;
    }
    EXPECT_TRUE(next);
    EXPECT_EQ(adFrame, 1) << "the ads come with the scene's start";
    EXPECT_EQ(ads, (std::vector<std::string>{"showInterstitial", "createInterstitial",
                                             "loadInterstitial"}));
}

}  // namespace
}  // namespace bw::test
