// The bike assembling stage on its real scene.
#include "stages/bike_assembling/bike_assembling.h"

#include <gtest/gtest.h>

#include <sstream>

#include "stages/bike_assembling/bike_assembling_fixture.h"
#include "support/button_wiring.h"
#include "support/run_binary.h"

namespace bw::test {
namespace {

constexpr float kBeltEnd = -2.24f;

// The drawn box of an object's sprite in world units: {left, bottom, right, top}.
std::array<float, 4> box(BikeStage& st, const std::string& name, Vec3 at) {
    GameObject* o = st.object(name);
    auto* v = o->get<SpriteView>();
    Vec2 size = v->size();
    Vec3 s = o->localScale();
    if (GameObject* p = o->parent()) s = {s.x * p->localScale().x, s.y * p->localScale().y, 1};
    Vec2 pivot = v->pivot();
    float w = size.x * s.x, h = size.y * s.y;
    return {at.x - pivot.x * w, at.y - pivot.y * h, at.x + (1 - pivot.x) * w,
            at.y + (1 - pivot.y) * h};
}
bool inView(const std::array<float, 4>& b) {
    return b[0] >= -6.4f && b[2] <= 6.4f && b[1] >= -3.6f && b[3] <= 3.6f;
}
bool outOfView(const std::array<float, 4>& b) {
    return b[2] < -6.4f || b[0] > 6.4f || b[3] < -3.6f || b[1] > 3.6f;
}
bool overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}
Vec3 waitingPlace(GameObject& part) {
    return {kBeltEnd, part.position().y, part.position().z};
}

TEST(BikeAssemblingScene, HasEveryObjectTheStageUses) {
    BikeStage st;
    EXPECT_EQ(st.scene().roots().front()->name(), "BikeAssembling")
        << "the controller starts first";
    auto& c = st.stage();
    EXPECT_EQ(c.OnBtn, "belt_switch_on");
    EXPECT_EQ(c.OffBtn, "belt_switch_off");
    EXPECT_NE(st.component<Camera>("CameraRig"), nullptr);
    EXPECT_NE(st.component<Animation>("beltAnim"), nullptr);
    EXPECT_NE(st.component<SpriteView>("HandPointing"), nullptr);
    EXPECT_NE(st.component<SpriteView>("DownBtn"), nullptr);
    EXPECT_NE(st.component<SoundSource>("Garari"), nullptr);
    EXPECT_NE(st.component<SoundSource>("BikeParts"), nullptr);
    EXPECT_NE(st.component<SoundSource>("Particle System3"), nullptr);
    for (int n = 1; n <= 5; ++n)
        EXPECT_NE(st.component<ParticleEmitter>(numbered("Particle System", n)), nullptr);
    for (int n = 1; n <= 19; ++n) EXPECT_NE(st.object(numbered("ghrari", n)), nullptr);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_NE(st.component<SpriteView>(numbered("part", n)), nullptr);
        EXPECT_NE(st.component<SoundSource>(numbered("part", n)), nullptr);
        EXPECT_NE(st.component<SpriteView>(numbered("p_", n)), nullptr);
    }
    EXPECT_NE(st.component<SpriteView>("nextBtn"), nullptr);

    // The switch's look is the stage's: its tap button changes no sprite.
    expectWiring(st.scene(), "BikeAssembling",
                 {{"DownBtn", "TrailOn", 0, true}, {"nextBtn", "NextLevel", 0}});
}

TEST(BikeAssemblingScene, LayoutFallsOnTheView) {
    BikeStage st;
    auto switchBox = box(st, "DownBtn", st.object("DownBtn")->position());
    EXPECT_TRUE(inView(switchBox));
    EXPECT_TRUE(outOfView(box(st, "nextBtn", st.object("nextBtn")->position())))
        << "the next button waits out of view";
    EXPECT_TRUE(inView(box(st, "nextBtn", {3.55f, -2.44f, 0})));
    for (int n = 1; n <= 7; ++n) {
        GameObject& part = st.part(n);
        SCOPED_TRACE(part.name());
        EXPECT_TRUE(outOfView(box(st, part.name(), part.position()))) << "waits out of view";
        auto resting = box(st, part.name(), waitingPlace(part));
        EXPECT_TRUE(inView(resting)) << "rests in view at the belt's end";
        EXPECT_FALSE(overlap(resting, switchBox)) << "rests over the switch";
        // The ride changes only x, so no part crosses the switch on its way.
        EXPECT_LT(switchBox[3], resting[1]);
        GameObject& spot = st.place(n);
        EXPECT_FLOAT_EQ(spot.position().z, 0.0f);
        EXPECT_GT(distance(spot.position(), waitingPlace(part)), 0.3f)
            << "would be placed without a drag";
        EXPECT_TRUE(inView(box(st, spot.name(), spot.position())));
        EXPECT_FALSE(overlap(box(st, spot.name(), spot.position()), switchBox));
    }
    // A placed part (held at 0.8 of its size) covers its outline exactly.
    for (int n = 1; n <= 7; ++n) {
        Vec2 outline = st.place(n).get<SpriteView>()->size() * 0.8f;
        Vec2 held = st.part(n).get<SpriteView>()->size() * 0.8f;
        EXPECT_NEAR(outline.x, held.x, 1e-4) << n;
        EXPECT_NEAR(outline.y, held.y, 1e-4) << n;
        EXPECT_NEAR(st.place(n).localScale().x * st.object("Bike")->localScale().x, 0.8f, 1e-4)
            << n;
    }
}

TEST(BikeAssemblingScene, StartState) {
    GameManager::Instance().partCount = 5;  // whatever a previous run left
    BikeStage st;
    EXPECT_EQ(st.partCount(), 0);
    EXPECT_EQ(st.stage().count1, 0);
    EXPECT_EQ(st.stage().count, 0);
    EXPECT_TRUE(st.handShown());
    EXPECT_TRUE(st.switchOn());
    EXPECT_FALSE(st.beltRunning());
    EXPECT_EQ(st.component<SpriteView>("DownBtn")->sprite, "belt_switch_off");
    for (int n = 1; n <= 7; ++n) {
        EXPECT_FALSE(st.outlineShown(n)) << n;
        EXPECT_TRUE(st.place(n).activeInHierarchy()) << n;
        EXPECT_EQ(st.handle(n), nullptr) << n;
        // A grip of its own, where the scene gives one, covers the whole drawing.
        if (auto* grip = st.part(n).get<BoxCollider>()) {
            Vec2 drawn = st.part(n).get<SpriteView>()->size();
            EXPECT_GE(grip->size.x, drawn.x) << n;
            EXPECT_GE(grip->size.y, drawn.y) << n;
        }
    }
}

TEST(BikeAssembling, SwitchRunsTheBeltAndCarriesTheNextPartInThreeSeconds) {
    BikeStage st;
    GameObject& part = st.part(1);
    Vec3 from = part.position();
    st.tapSwitch();
    EXPECT_EQ(st.stage().count, 1);
    EXPECT_EQ(st.stage().count1, 1);
    EXPECT_FALSE(st.switchOn());
    EXPECT_FALSE(st.handShown());
    EXPECT_TRUE(st.beltRunning());
    EXPECT_EQ(st.component<SpriteView>("DownBtn")->sprite, "belt_switch_on");
    float gear = st.object("ghrari7")->euler().z;
    st.wait(0.25);
    EXPECT_NE(st.object("ghrari7")->euler().z, gear) << "the gears turn while the belt runs";

    ASSERT_TRUE(st.waitFor([&] { return st.handle(1) != nullptr; }, 4));
    EXPECT_NEAR(part.position().x, kBeltEnd, 1e-4);
    EXPECT_FLOAT_EQ(part.position().y, from.y);
    EXPECT_FLOAT_EQ(part.position().z, from.z);
    EXPECT_FALSE(st.beltRunning());
    EXPECT_FALSE(st.switchOn());
    EXPECT_EQ(st.component<SpriteView>("DownBtn")->sprite, "belt_switch_off");
    gear = st.object("ghrari7")->euler().z;
    st.wait(0.5);
    EXPECT_FLOAT_EQ(st.object("ghrari7")->euler().z, gear) << "the gears stop with the belt";
    // The part pulses at the end of the belt.
    EXPECT_LT(part.localScale().x, 1.0f);
}

TEST(BikeAssembling, RideTakesThreeSecondsLinear) {
    BikeStage st;
    GameObject& part = st.part(1);
    float from = part.position().x;
    st.press(st.object("DownBtn")->position());
    st.step();
    st.release(st.object("DownBtn")->position());
    ASSERT_TRUE(st.waitFor([&] { return st.stage().count == 1; }, 1));
    st.wait(1.5);
    EXPECT_NEAR(part.position().x, (from + kBeltEnd) / 2, 0.05f);
    st.wait(1.5);
    EXPECT_NEAR(part.position().x, kBeltEnd, 1e-4);
    EXPECT_EQ(st.sends("startDrag"), 1);
}

// The switch is off from its tap until the part is placed: a tap while the part rides in or
// waits at the belt's end does nothing.
TEST(BikeAssembling, SwitchTapWhileAPartRidesOrWaitsDoesNothing) {
    BikeStage st;
    st.tapSwitch();
    st.wait(1);
    st.tapSwitch();  // riding
    EXPECT_EQ(st.sends("TrailOn"), 1);
    EXPECT_EQ(st.stage().count, 1);
    ASSERT_TRUE(st.waitFor([&] { return st.handle(1) != nullptr; }, 3));
    st.tapSwitch();  // waiting at the end of the belt
    st.wait(1);
    EXPECT_EQ(st.sends("TrailOn"), 1);
    EXPECT_EQ(st.sends("startDrag"), 1);
    EXPECT_EQ(st.stage().count, 1);
    EXPECT_FALSE(st.beltRunning());
    EXPECT_EQ(st.part(2).position().x, -9.0f) << "the next part stays where it waits";
}

TEST(BikeAssembling, OnlyThePartInPlayCanBeDragged) {
    BikeStage st;
    st.tapSwitch();
    st.wait(1);
    // Riding in: no handle yet, so a press on it moves nothing but the belt.
    GameObject& first = st.part(1);
    EXPECT_EQ(first.get<BoxCollider>(), nullptr);
    Vec3 at = first.position();
    st.press(at);
    st.step();
    st.moveTo({at.x + 1, at.y + 2, 0});
    st.step();
    EXPECT_NEAR(first.position().y, at.y, 1e-5);
    st.release({at.x + 1, at.y + 2, 0});
    ASSERT_TRUE(st.waitFor([&] { return st.handle(1) != nullptr; }, 3));
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(st.handle(n), nullptr) << n;
    st.step();
    st.grab(1);
    st.carry(st.place(1).position());
    st.drop(st.place(1).position());
    st.wait(0.6);
    ASSERT_EQ(st.partCount(), 1);
    // Placed: it keeps no handle and no collider, and a press on it moves nothing.
    EXPECT_EQ(st.handle(1), nullptr);
    EXPECT_EQ(first.get<BoxCollider>(), nullptr);
    Vec3 placed = first.position();
    st.press(placed);
    st.step();
    st.moveTo({placed.x - 1, placed.y - 1, 0});
    st.step();
    st.release({placed.x - 1, placed.y - 1, 0});
    st.step();
    EXPECT_NEAR(distance(first.position(), placed), 0.0f, 1e-5);
}

TEST(BikeAssembling, PartsComeInOrderAndTheSeventhEndsTheStage) {
    BikeStage st;
    for (int n = 1; n <= 6; ++n) {
        st.assemble(n);
        ASSERT_EQ(st.partCount(), n);
        EXPECT_EQ(st.stage().count1, n);
        EXPECT_TRUE(st.handShown()) << n;
        EXPECT_TRUE(st.switchOn()) << n;
        EXPECT_EQ(st.part(n + 1).position().x, -9.0f) << "the next part waits for the switch";
    }
    st.rideIn(7);
    EXPECT_EQ(st.stage().count1, 7);
    GameObject& next = *st.object("nextBtn");
    Vec3 start = next.position();
    st.grab(7);
    st.forget();
    st.carry(st.place(7).position());
    ASSERT_EQ(st.partCount(), 7);
    EXPECT_EQ(st.actions("particles"),
              (std::vector<std::string>{"Particle System1:play", "Particle System2:play",
                                        "Particle System3:play", "Particle System5:play",
                                        "Particle System4:play"}));
    EXPECT_EQ(st.actions("sound").back(), "Particle System3:play");
    EXPECT_FALSE(st.handShown());
    EXPECT_FALSE(st.switchOn());
    // The next button comes in after half a second, in 1.5 s, and pulses.
    st.wait(0.45);
    EXPECT_NEAR(distance(next.position(), start), 0.0f, 1e-4f);
    st.wait(1.6);
    EXPECT_NEAR(next.position().x, 3.55f, 1e-3);
    EXPECT_NEAR(next.position().y, -2.44f, 1e-3);
    EXPECT_GT(next.localScale().x, 1.0f);
    // And stays so: nothing more asks for the switch.
    st.tapSwitch();
    EXPECT_EQ(st.sends("TrailOn"), 0);
}

TEST(BikeAssembling, ReplayStartsAgainFromTheFirstPart) {
    BikeStage st;
    st.assemble(1);
    st.assemble(2);
    ASSERT_EQ(st.partCount(), 2);
    BikePartsDrag::SetCount = 4;
    st.load();  // the chain played again
    EXPECT_EQ(st.partCount(), 0);
    EXPECT_EQ(st.stage().count1, 0);
    EXPECT_TRUE(st.switchOn());
    st.forget();
    st.rideIn(1);
    EXPECT_EQ(st.stage().count1, 1);
    EXPECT_NEAR(st.part(1).position().x, kBeltEnd, 1e-4);
    EXPECT_EQ(st.part(2).position().x, -9.0f);
    EXPECT_EQ(BikePartsDrag::SetCount, 0);
}

// A second ride of the part in play (two presses of the switch in flight at once) gives it no
// second handle, so its placement counts once.
TEST(BikeAssembling, ASecondRideOfTheWaitingPartGivesNoSecondHandle) {
    BikeStage st;
    st.rideIn(1);
    st.engine.invoke(st.object("BikeAssembling")->ref(), "TrailOn", Arg::none());
    st.wait(3.2);
    EXPECT_EQ(st.sends("startDrag"), 2);
    EXPECT_EQ(st.part(1).getAll<BikePartsDrag>().size(), 1u);
    st.grab(1);
    st.carry(st.place(1).position());
    st.drop(st.place(1).position());
    EXPECT_EQ(st.partCount(), 1);
}

TEST(BikeAssembling, NextLevelAsksForTheVideoAdAndLoadsTheWashingStage) {
    BikeStage st;
    st.forget();
    st.engine.invoke(st.object("BikeAssembling")->ref(), "NextLevel", Arg::none());
    auto ads = st.traced("ad");
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads.front()["call"], "videoReady");
    EXPECT_EQ(st.scene().name(), "Sceene-6") << "the load comes with the next frame";
    st.step();
    EXPECT_EQ(st.scene().name(), "Sceene-10");
}

// The runner program playing the walkthrough, with the counters a previous run would leave (the
// walkthrough expects partCount 0): the video ad is asked for in the frame of the load request, and
// the washing stage follows in the next frame.
TEST(BikeAssemblingRunner, VideoAdInTheFrameOfTheLoadRequestAndTheLoadNext) {
    ProgramRun r = runBikeworks("--assets '" BIKEWORKS_SOURCE_DIR
                                "/assets' --scene Sceene-6 --script '" BIKEWORKS_SOURCE_DIR
                                "/assets/walkthroughs/Sceene-6.txt' --state partCount=7 --state "
                                "BikePartsDrag.SetCount=5 --trace -");
    ASSERT_EQ(r.status, 0) << r.tail();

    int64_t request = -1, ad = -1, load = -1;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto e = nlohmann::json::parse(line);
        if (e["ev"] == "send" && e["op"] == "NextLevel" && request < 0) request = e["frame"];
        if (e["ev"] == "ad" && e["call"] == "videoReady" && request >= 0 && ad < 0) ad = e["frame"];
        if (e["ev"] == "scene" && e["name"] == "Sceene-10") load = e["frame"];
    }
    ASSERT_GE(request, 0) << "the next button was never pressed";
    EXPECT_EQ(ad, request) << "the video ad is asked for as the load is requested";
    EXPECT_EQ(load, request + 1) << "the washing stage loads in the next frame";
}

}  // namespace
}  // namespace bw::test
