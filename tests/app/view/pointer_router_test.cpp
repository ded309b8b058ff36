// What the pointer routing adds beyond the desktop's events (tested through SDL in
// input_router_test.cpp): fingers the system takes away, and fingers that went down on an ad.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "view/ad_control.h"
#include "view/pointer_router.h"

namespace bw::view {
namespace {

class PointerRouterTest : public ::testing::Test {
  protected:
    PointerRouterTest() { router.setLayout(computeLayout(1280, 720, std::nullopt)); }
    Engine engine;
    Input& input = engine.input();
    PointerRouter router;
};

TEST_F(PointerRouterTest, AFingerTheSystemTakesAwayIsCancelledNotReleased) {
    router.fingerDown(11, {640, 360}, input, nullptr);
    input.beginFrame();
    router.fingerUp(11, {700, 360}, input, /*cancelled=*/true);
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(router.fingersDown(), 0);
}

TEST_F(PointerRouterTest, AFingerThatWentDownOnAnAdStaysOutOfTheGameAfterTheAdCloses) {
    AdControl ads(engine, true);
    engine.ads().showFullScreen(FullScreenAd::Interstitial);
    router.fingerDown(3, {640, 360}, input, &ads);
    router.backDown(input, &ads);  // closes the ad
    router.backUp(input);
    router.fingerMove(3, {650, 360}, input);
    router.fingerUp(3, {650, 360}, input);
    EXPECT_EQ(engine.ads().fullScreen(), FullScreenAd::None);
    EXPECT_EQ(input.queued(), 0u);
    router.fingerDown(4, {640, 360}, input, &ads);
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].fingerId, 0) << "the freed number is the game's first finger";
}

}  // namespace
}  // namespace bw::view
