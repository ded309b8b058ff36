// What the menu and the showcase ask of the ads component, read from the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ads/ads_manager.h"
#include "frontend/frontend_fixture.h"
#include "support/run_binary.h"

namespace bw::test {
namespace {

// Works on its own copy of the string. The cast to unsigned char matters because std::tolower is
// undefined for negative char values other than EOF.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Expected ad units and links come from build.json through settings, so a change of that file
// needs no change in these tests.
class MenuAds : public ::testing::Test, public Frontend {
  protected:
    nlohmann::json settings = buildAds();
    // The key must name a string in the ads section; for a missing key or another type, get throws
    // and the test fails.
    std::string setting(const char* key) { return settings[key].get<std::string>(); }
    // The ad calls made since the n-th load of the scene.
    std::vector<nlohmann::json> adsSince(const std::string& scene, int nth) {
        std::vector<nlohmann::json> out;
        int loads = 0;
        for (auto& e : events) {
            // The load is counted before the ad check, so calls traced after the n-th load event
            // are kept, along with those of later loads. It needs the trace from the start: a
            // forget() in between would lose loads from the count.
            if (e["ev"] == "scene" && e["name"] == scene) ++loads;
            if (loads >= nth && e["ev"] == "ad") out.push_back(e);
        }
        return out;
    }
};

TEST_F(MenuAds, FirstMenuStartMakesOneBannerAndRequestsOneInterstitial) {
    load("MainMenu");
    seconds(1);
    auto banners = traced("ad", "createBanner");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]["unit"], setting("PSBannerID"));
    EXPECT_EQ(banners[0]["position"], lower(setting("BannerPosition"))) << "the configured edge";
    EXPECT_EQ(count("ad", "loadBanner"), 1);
    EXPECT_EQ(count("ad", "showBanner"), 1);
    auto interstitials = traced("ad", "createInterstitial");
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0]["unit"], setting("PSInterstitialID"));
    EXPECT_EQ(count("ad", "loadInterstitial"), 1);
    // With no load request traced this loop would check nothing; the counts above make sure there
    // is one of each.
    for (const char* load : {"loadBanner", "loadInterstitial"})
        for (auto& e : traced("ad", load)) EXPECT_EQ(e["childDirected"], true) << load;
    auto video = traced("ad", "videoInitialize");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]["unit"], setting("PSVideoID"));
    EXPECT_EQ(video[0]["testMode"], false);
}

TEST_F(MenuAds, UnsupportedVideoIsNotInitialised) {
    // Set before the load, because the menu asks for video support as it starts. The banner count
    // below shows that missing video does not hold back the other ads.
    engine.video().setSupported(false);
    load("MainMenu");
    seconds(1);
    EXPECT_EQ(count("ad", "videoSupported"), 1);
    EXPECT_EQ(count("ad", "videoInitialize"), 0);
    EXPECT_EQ(count("ad", "createBanner"), 1);
}

TEST_F(MenuAds, HomeFromTheShowcaseStartsTheAdsNoSecondTime) {
    load("MainMenu");
    seconds(1);
    engine.requestScene("Final Scene");
    // Covers the 8 s pan and the 2 s the buttons need to arrive, so home can be tapped. The
    // showcase's own ad calls at the end of the pan come before the second menu load, and adsSince
    // leaves them out.
    seconds(10.5);
    ASSERT_EQ(sceneName(), "Final Scene");
    tap("home");
    frames(2);
    ASSERT_EQ(sceneName(), "MainMenu");
    seconds(5);
    for (auto& e : adsSince("MainMenu", 2))
        ADD_FAILURE() << "a second menu start made an ad call: " << e.dump();
    EXPECT_EQ(count("ad", "createBanner"), 1);
}

TEST_F(MenuAds, BackShowsTheVideoWhenOneIsReady) {
    load("MainMenu");
    seconds(4.5);
    // Drops the ad calls of the menu's start, so the counts below belong to the Back key alone.
    forget();
    back();
    EXPECT_EQ(count("ad", "videoShow"), 1);
    EXPECT_EQ(count("ad", "showInterstitial"), 0);
}

TEST_F(MenuAds, BackFallsBackToTheInterstitialWhenNoVideoIsReady) {
    engine.video().setReady(false);
    load("MainMenu");
    seconds(4.5);
    forget();
    back();
    EXPECT_EQ(count("ad", "videoShow"), 0);
    auto shown = traced("ad", "showInterstitial");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["unit"], setting("PSInterstitialID"));
    // Unlike the showcase, which requests a fresh interstitial right after showing one.
    EXPECT_EQ(count("ad", "createInterstitial"), 0) << "the fallback requests no new one";
}

// Both store links ask a grown-up first; the right answer opens them. With the build's gate off
// they open at once.
TEST_F(MenuAds, StoreLinksOpenTheirPagesBehindTheGate) {
    // guards is the name the gate reports in the trace, ask triggers the link, and url is the page
    // that must open. More games is asked for by a direct call, not by a tap.
    struct Link {
        const char* guards;
        std::function<void(MenuAds&)> ask;
        std::string url;
    };
    const Link links[] = {
        {"rate us", [](MenuAds& t) { t.tap("RateUsBtn"); },
         "market://details?id=" + setting("GooglePackage")},
        {"more games", [](MenuAds&) { AdsManager::LoadMoreFun(); },
         "market://search?q=pub:" + setting("GameAccount")},
    };
    for (bool gateOn : {true, false})
        for (const Link& link : links) {
            SCOPED_TRACE(std::string(link.guards) + (gateOn ? ", gate on" : ", gate off"));
            engine.build().parentalGate = gateOn;
            // Each of the four runs loads the menu afresh, so no gate or button state carries over
            // from the run before.
            load("MainMenu");
            seconds(4.5);
            forget();
            link.ask(*this);
            if (gateOn) {
                auto shown = traced("gate");
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]["guards"], link.guards);
                EXPECT_EQ(count("url"), 0) << "not before the answer";
                // The answer is the sum of the gate's two numbers, typed digit by digit: a sum of
                // 12 taps GateDigit1 and then GateDigit2. No confirming key follows, so the last
                // digit itself must open the link.
                type(rightAnswer());
            }
            auto urls = traced("url");
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(urls[0]["url"], link.url);
            if (!gateOn) {
                EXPECT_EQ(count("gate"), 0);
            }
        }
}

// The same through the headless runner, as `bikeworks --video not-ready` plays it.
TEST(MenuAdsRunner, BackWithNoVideoReadyShowsTheInterstitial) {
    auto script = std::filesystem::temp_directory_path() / "bikeworks_menu_back.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program reads it.
    std::ofstream(script) << "wait 4.5\nback\nwait 0.5\n";
    ProgramRun r = runBikeworks("--assets '" BIKEWORKS_SOURCE_DIR
                                "/assets' --scene MainMenu --video not-ready --script '" +
                                    script.string() + "' --trace -",
                                false);
    // Removed ahead of the assertion, so that a failed run leaves no script behind.
    std::filesystem::remove(script);
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    int ready = 0, shown = 0, video = 0;
    while (std::getline(lines, line)) {
        // Passing false turns parse exceptions off: an output line that is not JSON comes back as
        // discarded and is skipped. That test must come first, as looking up a key in a discarded
        // value would throw.
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded() || e["ev"] != "ad") continue;
        if (e["call"] == "videoReady") {
            ++ready;
            EXPECT_EQ(e["value"], false);
        }
        if (e["call"] == "showInterstitial") ++shown;
        if (e["call"] == "videoShow") ++video;
    }
    // One press of Back asks once whether a video is ready, then shows one interstitial and no
    // video.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(video, 0);
}

}  // namespace
}  // namespace bw::test
