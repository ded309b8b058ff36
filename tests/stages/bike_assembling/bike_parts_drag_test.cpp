// The motorcycle parts' drag handle on the real bike assembling scene.
#include "stages/bike_assembling/bike_parts_drag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "stages/bike_assembling/bike_assembling_fixture.h"

namespace bw::test {
namespace {

void expectScale(GameObject& o, float xy, float tolerance = 1e-4f) {
    EXPECT_NEAR(o.localScale().x, xy, tolerance);
    EXPECT_NEAR(o.localScale().y, xy, tolerance);
    EXPECT_NEAR(o.localScale().z, 1.0f, tolerance);
}

TEST(BikePartsDrag, StartTakesTheBeltEndAndResetsTheClassCounter) {
    BikeStage st;
    BikePartsDrag::SetCount = 6;
    st.rideIn(1);
    EXPECT_EQ(BikePartsDrag::SetCount, 0);
    Vec3 at = st.part(1).localPosition();
    EXPECT_NEAR(st.handle(1)->StartPosition.x, -2.24f, 1e-4);
    EXPECT_EQ(st.handle(1)->StartPosition.y, at.y);
    EXPECT_EQ(st.handle(1)->StartPosition.z, at.z);
    EXPECT_NE(st.part(1).get<BoxCollider>(), nullptr) << "the handle brings its collider";
}

TEST(BikePartsDrag, GrabPlaysTheGrabSoundShrinksThePartAndOutlinesItsPlace) {
    BikeStage st;
    st.rideIn(1);
    st.forget();
    st.grab(1);
    EXPECT_EQ(st.actions("sound"), (std::vector<std::string>{"Garari:play"}));
    expectScale(st.part(1), 0.8f);
    EXPECT_FALSE(st.scene().tweens().isMoving(st.part(1))) << "the pulse stops";
    EXPECT_TRUE(st.outlineShown(1));
    // Dragging keeps it at 0.8 and follows the pointer with the grab point under it.
    Vec3 at = st.part(1).position();
    st.carry({at.x + 0.7f, at.y + 0.4f, 0});
    EXPECT_NEAR(st.part(1).position().x, at.x + 0.7f, 1e-3);
    EXPECT_NEAR(st.part(1).position().y, at.y + 0.4f, 1e-3);
    EXPECT_EQ(st.part(1).position().z, 0.0f);
    expectScale(st.part(1), 0.8f);
}

TEST(BikePartsDrag, DroppedShortJumpsBackToTheBeltEndAndPulses) {
    BikeStage st;
    st.rideIn(1);
    GameObject& part = st.part(1);
    Vec3 start = st.handle(1)->StartPosition;
    st.grab(1);
    Vec3 shortOf = st.place(1).position() + Vec3{0, -0.5f, 0};
    st.carry(shortOf);
    st.drop(shortOf);
    EXPECT_EQ(st.partCount(), 0);
    EXPECT_NEAR(distance(part.localPosition(), start), 0.0f, 1e-5) << "back at once, no tween";
    EXPECT_FALSE(st.outlineShown(1));
    // Pulses between its held size and 0.85, linear, one second each way.
    st.wait(0.5);
    expectScale(part, 0.825f, 2e-3f);
    st.wait(0.5);
    expectScale(part, 0.85f, 2e-3f);
    st.wait(1.0);
    expectScale(part, 0.8f, 2e-3f);
    // And can be grabbed again and put in.
    st.grab(1);
    st.carry(st.place(1).position());
    EXPECT_EQ(st.partCount(), 1);
}

struct Reach {
    float off;
    bool placed;
};
class BikePartsReach : public ::testing::TestWithParam<Reach> {};

// Close enough is 0.3 from the place, in all three coordinates, while still held.
TEST_P(BikePartsReach, PlacedOnlyWithinReachWhileHeld) {
    BikeStage st;
    st.rideIn(1);
    st.grab(1);
    st.carry(st.place(1).position() + Vec3{GetParam().off, 0, 0});
    st.step();
    EXPECT_EQ(st.partCount(), GetParam().placed ? 1 : 0) << "at " << GetParam().off;
    EXPECT_EQ(st.handle(1) == nullptr, GetParam().placed);
}
INSTANTIATE_TEST_SUITE_P(Distances, BikePartsReach,
                         ::testing::Values(Reach{0.0f, true}, Reach{0.29f, true},
                                           Reach{-0.29f, true}, Reach{0.32f, false},
                                           Reach{-0.4f, false}, Reach{1.5f, false}),
                         [](const ::testing::TestParamInfo<Reach>& p) {
                             std::string name =
                                 std::to_string(static_cast<int>(std::lround(p.param.off * 100)));
                             return (name[0] == '-' ? "minus" + name.substr(1) : name) + "cm";
                         });

TEST(BikePartsDrag, PlacementGlidesInWithSoundsAndSparklesAndReadiesTheSwitch) {
    BikeStage st;
    st.rideIn(1);
    st.grab(1);
    GameObject& part = st.part(1);
    Vec3 target = st.place(1).position();
    Vec3 near = target + Vec3{0.2f, 0.1f, 0};
    st.forget();
    st.carry(near);  // placed in this frame, while still held
    EXPECT_EQ(st.partCount(), 1);
    EXPECT_EQ(st.traced("log").back()["text"], "1");
    EXPECT_EQ(st.actions("sound"), (std::vector<std::string>{"part1:play", "BikeParts:play"}));
    EXPECT_EQ(st.actions("particles"),
              (std::vector<std::string>{"Particle System1:play", "Particle System2:play"}));
    EXPECT_FALSE(st.place(1).activeInHierarchy());
    EXPECT_TRUE(st.handShown());
    EXPECT_TRUE(st.switchOn());
    EXPECT_EQ(st.handle(1), nullptr);
    EXPECT_EQ(part.get<BoxCollider>(), nullptr);
    // The press ended with the collider: releasing later sends it nowhere.
    st.drop(near);
    EXPECT_EQ(st.partCount(), 1);
    // Glides the rest of the way in 0.5 s, linear, keeping its held size.
    st.wait(0.25 - 1.0 / 60);
    EXPECT_NEAR(part.position().x, (near.x + target.x) / 2, 0.01f);
    st.wait(0.3);
    EXPECT_NEAR(part.position().x, target.x, 1e-4);
    EXPECT_NEAR(part.position().y, target.y, 1e-4);
    expectScale(part, 0.8f);
}

// The fourth and fifth parts are drawn over the ones before them; the others keep the scene's.
TEST(BikePartsDrag, FourthAndFifthPartsTakeSortingOrderFour) {
    BikeStage st;
    std::vector<int> before;
    for (int n = 1; n <= 7; ++n) before.push_back(st.part(n).get<SpriteView>()->sortingOrder);
    for (int n = 1; n <= 7; ++n) {
        st.assemble(n);
        int order = st.part(n).get<SpriteView>()->sortingOrder;
        if (n == 4 || n == 5)
            EXPECT_EQ(order, 4) << n;
        else
            EXPECT_EQ(order, before[n - 1]) << n;
    }
    // Drawn over: the engine and the frame under the exhaust and the tank.
    for (int over : {4, 5})
        for (const char* under : {"part3", "BikeFrame", "part1", "part2"})
            EXPECT_GT(st.part(over).get<SpriteView>()->sortingOrder,
                      st.component<SpriteView>(under)->sortingOrder)
                << over << " over " << under;
}

TEST(BikePartsDrag, GrabSoundOnEveryGrab) {
    BikeStage st;
    st.rideIn(1);
    st.forget();
    for (int i = 0; i < 3; ++i) {
        st.grab(1);
        st.drop(st.part(1).position());
    }
    auto sounds = st.actions("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Garari:play"), 3);
}

}  // namespace
}  // namespace bw::test
