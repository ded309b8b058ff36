// The whole game played by --autoplay: the menu, every stage, the showcase, a replay with other
// colours, and home again, checked on the trace.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/scene_list.h"

namespace {

std::vector<nlohmann::json> autoplayTrace(int& status) {
    bw::test::ProgramRun r =
        bw::test::runBikeworks("--assets '" BIKEWORKS_SOURCE_DIR "/assets' --autoplay --trace -");
    status = r.status;
    std::vector<nlohmann::json> events;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) {
            ADD_FAILURE() << line;  // the runner's own message on a failure
            continue;
        }
        events.push_back(e);
    }
    return events;
}

// One run of the whole game serves every check (each test runs in a process of its own).
// The chain follows the build's list, twice round: the showcase replays to the first stage the
// first time and goes home to the menu the second.
void checkChainOrder(const std::vector<nlohmann::json>& events_) {
    std::vector<std::string> scenes;
    for (auto& e : events_)
        if (e["ev"] == "scene") scenes.push_back(e["name"]);
    const std::vector<std::string> list = bw::test::buildScenes();
    const std::vector<std::string> round(list.begin() + 1, list.end());
    std::vector<std::string> expected = {list.front()};
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), round.begin(), round.end());
    expected.push_back(list.front());
    EXPECT_EQ(scenes, expected);
}

void checkAdCalls(const std::vector<nlohmann::json>& events_) {
    // Each ad call, tagged with the scene it came in.
    std::string scene;
    std::vector<std::string> calls;
    std::vector<std::string> shows;  // every call in order, with whether an interstitial showed
    int banners = 0;
    for (auto& e : events_) {
        if (e["ev"] == "scene") scene = e["name"];
        if (e["ev"] != "ad") continue;
        std::string call = e["call"];
        if (call == "closed") continue;
        std::string shown;
        if (call == "showInterstitial")
            shown = e.value("shown", false) ? " (shown)" : " (nothing shown)";
        shows.push_back(scene + ": " + call + shown);
        if (call == "createBanner") {
            ++banners;
            EXPECT_EQ(e["position"], "bottom");
        }
        if (e.contains("childDirected")) {
            EXPECT_EQ(e["childDirected"], true) << call;
        }
        calls.push_back(scene + ": " + call);
    }
    EXPECT_EQ(banners, 1);
    auto count = [&](const std::string& what) {
        int n = 0;
        for (auto& c : calls) n += c == what;
        return n;
    };
    EXPECT_EQ(count("MainMenu: createBanner"), 1);
    EXPECT_EQ(count("MainMenu: videoInitialize"), 1);
    EXPECT_EQ(count("Sceene-1: showInterstitial"), 2);
    EXPECT_EQ(count("Sceene-1: createInterstitial"), 2);
    EXPECT_EQ(count("Sceene-6: videoReady"), 2);
    EXPECT_EQ(count("Final Scene: showInterstitial"), 2);
    EXPECT_EQ(count("Final Scene: createInterstitial"), 2);
    // The menu's first start: the banner, then the interstitial, then the video service.
    std::vector<std::string> first(calls.begin(), calls.begin() + 7);
    EXPECT_EQ(first, (std::vector<std::string>{
                         "MainMenu: createBanner", "MainMenu: loadBanner", "MainMenu: showBanner",
                         "MainMenu: createInterstitial", "MainMenu: loadInterstitial",
                         "MainMenu: videoSupported", "MainMenu: videoInitialize"}));
    // Then, in order: the menu's Back asks for the video; each round shows the interstitial at the
    // first stage and requests the next, shows the video before the washing stage, and shows the
    // interstitial again at the showcase, requesting the next after the show, so each show finds
    // a loaded one.
    std::vector<std::string> expected = {
        "MainMenu: createBanner",       "MainMenu: loadBanner",       "MainMenu: showBanner",
        "MainMenu: createInterstitial", "MainMenu: loadInterstitial", "MainMenu: videoSupported",
        "MainMenu: videoInitialize",    "MainMenu: videoReady",       "MainMenu: videoShow"};
    for (int round = 0; round < 2; ++round)
        expected.insert(expected.end(),
                        {"Sceene-1: showInterstitial (shown)", "Sceene-1: createInterstitial",
                         "Sceene-1: loadInterstitial", "Sceene-6: videoReady",
                         "Sceene-6: videoShow", "Final Scene: showInterstitial (shown)",
                         "Final Scene: createInterstitial", "Final Scene: loadInterstitial"});
    EXPECT_EQ(shows, expected);
}

void checkShowcaseColours(const std::vector<nlohmann::json>& events_) {
    std::vector<std::vector<std::string>> shown;
    bool inFinal = false;
    for (auto& e : events_) {
        if (e["ev"] == "scene") {
            inFinal = e["name"] == "Final Scene";
            if (inFinal) shown.emplace_back();
        } else if (inFinal && e["ev"] == "log" && shown.back().size() < 3) {
            shown.back().push_back(e["text"]);
        }
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(shown[1], (std::vector<std::string>{"2", "4", "6"}));
}

TEST(Autoplay, PlaysTheWholeGameTwiceRoundAndGoesHome) {
    int status = -1;
    auto events = autoplayTrace(status);
    ASSERT_EQ(status, 0);
    {
        SCOPED_TRACE("the scene chain");
        checkChainOrder(events);
    }
    {
        SCOPED_TRACE("the ad calls");
        checkAdCalls(events);
    }
    {
        SCOPED_TRACE("the showcases' colours");
        checkShowcaseColours(events);
    }
    for (auto& e : events)
        if (e["ev"] == "error") ADD_FAILURE() << e.dump();
}

}  // namespace
