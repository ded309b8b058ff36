// The full-screen ads as the player meets them: a countdown, then a close button; Back closes
// at once; with ads drawn nowhere nothing invisible holds the game.
#include <gtest/gtest.h>

#include "platform/engine_host.h"
#include "view/ad_control.h"

namespace bw::view {
namespace {

// Plays full-screen ads and banners through a real engine and checks what AdControl reports and
// closes. A test makes the world, builds the control on its engine with a flag for whether ads are
// drawn, then asks engine.ads() for an ad. The control and the tests both look at that one ad
// state, so a close through the control shows up in the engine. Time passes only through runFor,
// at 60 frames a second.
struct AdWorld {
    EngineHost engine;
    PixelRect window{0, 0, 1280, 720};
    void runFor(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame, so a product a hair under
        // 270 still runs 270 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.frame();
    }
    Vec2 closeCentre() const {
        PixelRect c = fullScreenAdLayout(window).close;
        return {c.x + c.w / 2, c.y + c.h / 2};
    }
};

TEST(AdControl, EveryFullScreenAdCanBeClosedWithinFiveSeconds) {
    for (FullScreenAd kind : {FullScreenAd::Interstitial, FullScreenAd::Video}) {
        EXPECT_GT(closeDelay(kind), 0);
        EXPECT_LE(closeDelay(kind), 5.0);
    }
}

TEST(AdControl, TheCloseButtonWorksOnlyOnceTheCountdownHasRun) {
    AdWorld w;
    AdControl ads(w.engine, true);
    // This second before the ad proves that the countdown starts with the ad, not the engine:
    // counted from the engine's start, 1 + 4.5 s would pass the video's 5 s and closable() would
    // already be true.
    w.runFor(1);
    w.engine.ads().showFullScreen(FullScreenAd::Video);
    EXPECT_TRUE(ads.fullScreenUp());
    Vec2 c = w.closeCentre();
    w.runFor(closeDelay(FullScreenAd::Video) - 0.5);
    EXPECT_FALSE(ads.closable());
    EXPECT_FALSE(ads.press(c.x, c.y, w.window));
    EXPECT_TRUE(ads.fullScreenUp());
    w.runFor(0.5);
    EXPECT_TRUE(ads.closable());
    EXPECT_FALSE(ads.press(640, 360, w.window)) << "a press on the ad itself does not close it";
    EXPECT_TRUE(ads.press(c.x, c.y, w.window));
    EXPECT_FALSE(ads.fullScreenUp());
}

TEST(AdControl, BackClosesTheAdAtOnce) {
    AdWorld w;
    AdControl ads(w.engine, true);
    w.engine.ads().showFullScreen(FullScreenAd::Interstitial);
    ads.back();
    EXPECT_EQ(w.engine.ads().fullScreen(), FullScreenAd::None);
}

TEST(AdControl, WithAdsDrawnNowhereNoAdTakesTheInputOrTheScreen) {
    AdWorld w;
    AdControl ads(w.engine, false);
    BannerHandle b = w.engine.ads().createBanner("unit", BannerSize::Smart, AdPosition::Top);
    w.engine.ads().loadBanner(b, {});
    w.engine.ads().showBanner(b);
    w.runFor(1);
    // The engine does show the banner, so the empty side below comes from the control's flag and
    // not from a failed load.
    ASSERT_NE(w.engine.ads().visibleBanner(), nullptr);
    EXPECT_FALSE(ads.bannerSide().has_value());
    w.engine.ads().showFullScreen(FullScreenAd::Interstitial);
    EXPECT_FALSE(ads.fullScreenUp());
    // The engine still holds the unseen ad until update() closes it.
    ads.update();
    EXPECT_EQ(w.engine.ads().fullScreen(), FullScreenAd::None);
}

TEST(AdControl, TheBannerSideFollowsTheVisibleBanner) {
    AdWorld w;
    AdControl ads(w.engine, true);
    BannerHandle b = w.engine.ads().createBanner("unit", BannerSize::Smart, AdPosition::Top);
    w.engine.ads().loadBanner(b, {});
    w.engine.ads().showBanner(b);
    EXPECT_FALSE(ads.bannerSide().has_value()) << "not loaded yet";
    w.runFor(1);
    ASSERT_TRUE(ads.bannerSide().has_value());
    EXPECT_EQ(*ads.bannerSide(), AdPosition::Top);
    w.engine.ads().hideBanner(b);
    EXPECT_FALSE(ads.bannerSide().has_value());
}

}  // namespace
}  // namespace bw::view
