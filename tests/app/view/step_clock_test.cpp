// Logic steps from the display's frames: one step a frame at 60 Hz whatever the display's rate
// over time, and a stall costs at most the capped backlog.
#include <gtest/gtest.h>

#include "view/step_clock.h"

namespace bw::view {
namespace {

TEST(StepClock, DisplaysOfAnyRateStepSixtyTimesASecond) {
    for (double hz : {30.0, 50.0, 60.0, 75.0, 120.0, 144.0}) {
        StepClock clock(1.0 / 60);
        int steps = 0;
        for (int frame = 0; frame < static_cast<int>(hz * 10); ++frame)
            steps += clock.due(1.0 / hz);
        EXPECT_NEAR(steps, 600, 1) << hz << " Hz";
    }
}

TEST(StepClock, ASixtyHertzDisplayStepsOnceEveryFrame) {
    StepClock clock(1.0 / 60);
    for (int frame = 0; frame < 6000; ++frame) ASSERT_EQ(clock.due(1.0 / 60), 1) << frame;
}

TEST(StepClock, AStallCostsAtMostTheCappedBacklog) {
    StepClock clock(1.0 / 60);
    EXPECT_EQ(clock.due(5.0), 6);  // 0.1 s of steps, not 300
    EXPECT_LT(clock.backlog(), 1.0 / 60);
    clock.reset();
    EXPECT_EQ(clock.backlog(), 0);
    EXPECT_EQ(clock.due(0), 0);
    EXPECT_EQ(clock.due(-1), 0) << "a clock that went back steps nothing";
}

}  // namespace
}  // namespace bw::view
