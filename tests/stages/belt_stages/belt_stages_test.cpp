// The belt as both belt stages run it: the switch, the boxes and the gears.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/stage_kit.h"
#include "stages/body_pressing/body_pressing.h"
#include "stages/metal_cooling/metal_cooling.h"
#include "support/belt_stage.h"

namespace bw::test {
namespace {

struct BeltCase {
    const char* name;
    const char* scene;
    float firstStop;        // world x of the boxes after run 1
    const char* firstTask;  // the button the belt's stop hands over to
    std::function<int(Scene&)> count;
    std::function<void(BeltStage&)> workStations;
    bool gearsResume;  // run 2 resumes the paused gears (else it starts new rotations)
};

void PrintTo(const BeltCase& c, std::ostream* os) {
    *os << c.name;
}

int pressingCount(Scene& s) {
    return s.findAny("S2BodyMaking")->get<S2BodyMaking>()->count;
}
int coolingCount(Scene& s) {
    return s.findAny("S3MetalColling")->get<S3MetalColling>()->count;
}

const BeltCase kPressing{"Pressing",    "Sceene-2",  19.18f, "wheel1",
                         pressingCount, playPresses, false};
const BeltCase kCooling{"Cooling", "Sceene-5", 19.59f, "DownBtn1", coolingCount, playShowers, true};

class BeltRun : public ::testing::TestWithParam<BeltCase> {};

TEST_P(BeltRun, SwitchTapWhileTheBoxesSlideDoesNothing) {
    const BeltCase& c = GetParam();
    BeltStage st(c.scene);
    st.tap("DownBtn");
    ASSERT_EQ(c.count(st.scene()), 1);
    ASSERT_TRUE(st.animating("beltAnim"));
    st.wait(2);
    st.tap("DownBtn");
    st.wait(0.5);
    EXPECT_EQ(c.count(st.scene()), 1);
    EXPECT_TRUE(st.animating("beltAnim"));
    EXPECT_TRUE(st.scene().tweens().isMoving(*st.object("BodyBoxes")));
    EXPECT_FALSE(st.buttonEnabled(c.firstTask));
    EXPECT_FALSE(st.buttonEnabled("DownBtn"));
    // The boxes arrive on time and the switch comes back for the tap that stops the belt.
    ASSERT_TRUE(st.waitFor([&] { return st.buttonEnabled("DownBtn"); }, 4));
    EXPECT_NEAR(st.position("BodyBoxes").x, c.firstStop, 1e-4);
    EXPECT_EQ(c.count(st.scene()), 1);
    st.tap("DownBtn");
    EXPECT_EQ(c.count(st.scene()), 2);
    EXPECT_FALSE(st.animating("beltAnim"));
    EXPECT_TRUE(st.buttonEnabled(c.firstTask));
}

// A new rotation starts its loop from where the gear stood, so once a round it jumps back
// there; a resumed one goes on round after round without a jump.
TEST_P(BeltRun, SecondRunGears) {
    const BeltCase& c = GetParam();
    BeltStage st(c.scene);
    playFirstRun(st);
    for (int n = 1; n <= kBeltGears; ++n)
        EXPECT_FALSE(st.scene().tweens().isMoving(*st.object("ghrari" + std::to_string(n))))
            << "gear " << n;
    const float stoodAt = st.angle("ghrari1");
    ASSERT_GT(angleGap(stoodAt, 0), 30.0f) << "the first run stopped the gear near 0 degrees";
    c.workStations(st);
    EXPECT_FLOAT_EQ(st.angle("ghrari1"), stoodAt) << "the gears turned while the belt stood";

    st.tap("DownBtn");
    ASSERT_TRUE(st.scene().tweens().isMoving(*st.object("ghrari1")));
    int jumps = 0;
    float jumpedTo = 0;
    float last = st.angle("ghrari1");
    for (int i = 0; i < 4 * 60; ++i) {
        st.step();
        float now = st.angle("ghrari1");
        if (angleGap(now, last) > 20.0f) {
            ++jumps;
            jumpedTo = now;
        }
        last = now;
    }
    if (c.gearsResume) {
        EXPECT_EQ(jumps, 0);
    } else {
        EXPECT_GE(jumps, 1);
        EXPECT_LT(angleGap(jumpedTo, stoodAt), 7.0f) << "a new round starts at " << jumpedTo;
    }
    EXPECT_TRUE(st.scene().tweens().isMoving(*st.object("ghrari19")));
}

INSTANTIATE_TEST_SUITE_P(BeltStages, BeltRun, ::testing::Values(kPressing, kCooling),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bw::test
