// The application services and the ad stand-ins record and trace what the game asks of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

// Repeating a value already set adds no trace, so the four orientation and full-screen calls leave
// two "app" entries, one for each setting. A second quit adds none either.
TEST(AppServices, QuitUrlOrientationAndFullScreenAreTraced) {
    World w;
    auto& app = w.engine.app();
    app.openUrl("market://details?id=com.bikeworks.factory");
    app.setOrientation("LandscapeLeft");
    app.setOrientation("LandscapeLeft");
    app.setFullScreen(true);
    app.setFullScreen(true);
    app.quit();
    app.quit();
    EXPECT_TRUE(w.engine.quitRequested());
    ASSERT_EQ(w.traced("url").size(), 1u);
    EXPECT_EQ(w.traced("url")[0]["url"], "market://details?id=com.bikeworks.factory");
    EXPECT_EQ(w.traced("app").size(), 2u) << "only changes of the requested value are traced";
    EXPECT_EQ(w.traced("quit").size(), 1u);
}

TEST(Ads, AnInterstitialShowsOnceAndOnlyAfterItLoaded) {
    World w;
    auto& ads = w.engine.ads();
    ads.setLoadSeconds(0.5);
    InterstitialHandle never = ads.createInterstitial("unit-a");
    InterstitialHandle ad = ads.createInterstitial("unit-b");
    ads.loadInterstitial(ad, AdRequestBuilder().tagForChildDirectedTreatment(true).build());
    // A show before the load is done is dropped and not kept for later: after the tick below has
    // finished the load, the screen is still empty until the next show of this ad.
    ads.showInterstitial(ad);
    EXPECT_EQ(ads.fullScreen(), FullScreenAd::None) << "not loaded yet";
    ads.tick(1.0);
    // This one was created but never loaded, so the time that passed does not make it ready.
    ads.showInterstitial(never);
    EXPECT_EQ(ads.fullScreen(), FullScreenAd::None);
    ads.showInterstitial(ad);
    EXPECT_EQ(ads.fullScreen(), FullScreenAd::Interstitial);
    ads.closeFullScreen();
    // The first show used up the load, so closing the ad does not make it ready again.
    ads.showInterstitial(ad);
    EXPECT_EQ(ads.fullScreen(), FullScreenAd::None) << "shown once";
    auto traced = w.traced("ad");
    // The two creates come first in the trace, so index 2 is the load with its request.
    EXPECT_EQ(traced[2]["childDirected"], true);
}

// Handle 0 stands for no handle. Each of the three calls leaves one log line and one "ad" trace,
// and no error line.
TEST(Ads, CallsWithoutAHandleDoNothingButALogLine) {
    World w;
    w.engine.ads().showBanner(0);
    w.engine.ads().hideBanner(0);
    w.engine.ads().showInterstitial(0);
    EXPECT_EQ(w.lines("log").size(), 3u);
    EXPECT_EQ(w.traced("ad").size(), 3u);
    EXPECT_TRUE(w.lines().empty());
}

TEST(Ads, ABannerIsDrawnOnceLoadedAndShown) {
    World w;
    auto& ads = w.engine.ads();
    ads.setLoadSeconds(0);
    BannerHandle b = ads.createBanner("banner", BannerSize::Smart, AdPosition::Bottom);
    // Unlike an interstitial, a banner remembers that it was shown: it appears once loaded,
    // without a second showBanner.
    ads.showBanner(b);
    EXPECT_EQ(ads.visibleBanner(), nullptr);
    ads.loadBanner(b, {});
    // Adds no time, yet must be enough to finish a load that is due at once.
    ads.tick(0);
    ASSERT_NE(ads.visibleBanner(), nullptr) << "a load of 0 s at time 0";
    ads.hideBanner(b);
    EXPECT_EQ(ads.visibleBanner(), nullptr);
}

TEST(Ads, AVideoShowsOnlyWhenSupportedInitialisedAndReady) {
    World w;
    auto& video = w.engine.video();
    video.setSupported(true);
    video.setReady(true);
    // Supported and ready are set but initialize has not run. Both settings are kept, so the
    // initialize call alone turns the answer to true.
    EXPECT_FALSE(video.isReady());
    video.initialize("1234567", true);
    EXPECT_TRUE(video.isReady());
    video.setReady(false);
    video.show();
    EXPECT_EQ(w.engine.ads().fullScreen(), FullScreenAd::None);
    video.setReady(true);
    video.show();
    // A video takes the same full-screen slot that interstitials use, which is why it is read from
    // ads().
    EXPECT_EQ(w.engine.ads().fullScreen(), FullScreenAd::Video);
}

TEST(RandomSource, FloatsComeFromAClosedRangeAndWholeNumbersExcludeTheUpperBound) {
    Random r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200000; ++i) {
        // Whole arguments pick the half-open form, so 1 to 4 gives 1, 2 or 3. Over 200000 draws
        // both ends must turn up, and the fixed seed makes every run the same.
        int n = r.range(1, 4);
        ASSERT_GE(n, 1);
        ASSERT_LT(n, 4);
        sawLow |= n == 1;
        sawHigh |= n == 3;
        float f = r.range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives back its bound.
    EXPECT_EQ(r.range(5, 5), 5);
}

TEST(RandomSource, TheSameSeedGivesTheSameNumbers) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Each source is drawn from once a round to keep the three in step. One equal draw from
        // seed 43 would prove nothing, so a single difference in 100 rounds is enough.
        float x = a.range(0.0f, 1.0f);
        EXPECT_EQ(x, b.range(0.0f, 1.0f));
        differs |= x != c.range(0.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace bw
