// The game as the page drives it, on the small scene chain: presses at output pixels reach the
// game through the letterbox, a store link goes to the page, and a launch that cannot start says
// why, as `bikeworks` would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scene.h"
#include "support/scene_list.h"
#include "web/web_game.h"

namespace bw::web {
namespace {

const std::string& kChain = test::kChainFixture;

struct Hooks : PageHooks {
    std::vector<std::string> urls;
    void openUrl(const std::string& url) override { urls.push_back(url); }
};

TEST(WebGame, ATapAtTheButtonsPlaceOnTheCanvasPlaysTheNextScene) {
    Hooks hooks;
    WebGame game(pageOptions({{"scene", "Sceene-1"}}, kChain), hooks);
    ASSERT_EQ(game.start(kChain, false), "");
    game.resize(1600, 720);  // bars left and right
    ASSERT_TRUE(game.tick(1.0 / 60));
    EXPECT_EQ(game.sceneName(), "Sceene-1");
    auto next = nlohmann::json::parse(game.inspect("nextBtn"));
    ASSERT_TRUE(next["found"]) << next;
    const float x = next["sx"], y = next["sy"];
    EXPECT_GT(x, 160.0f) << "inside the view, right of the left bar";

    // On the bar first: nobody takes it.
    game.pointer(PointerKind::Finger, PointerPhase::Down, 7, 80, y);
    game.tick(1.0 / 60);
    game.pointer(PointerKind::Finger, PointerPhase::Up, 7, 80, y);
    for (int i = 0; i < 30; ++i) game.tick(1.0 / 60);
    EXPECT_EQ(game.sceneName(), "Sceene-1");

    game.pointer(PointerKind::Finger, PointerPhase::Down, 8, x, y);
    game.tick(1.0 / 60);
    game.pointer(PointerKind::Finger, PointerPhase::Up, 8, x, y);
    for (int i = 0; i < 30; ++i) game.tick(1.0 / 60);
    EXPECT_EQ(game.sceneName(), "Sceene-2");
}

TEST(WebGame, TheDisplaysPaceStepsTheGameAtItsOwnRate) {
    Hooks hooks;
    WebGame game(pageOptions({{"scene", "Sceene-1"}}, kChain), hooks);
    ASSERT_EQ(game.start(kChain, false), "");
    for (int i = 0; i < 240; ++i) game.tick(1.0 / 120);  // two seconds of a 120 Hz display
    EXPECT_EQ(game.engine().frameCount(), 120);
    game.tick(30);  // a page away for half a minute comes back where it was
    EXPECT_LE(game.engine().frameCount(), 127);
}

TEST(WebGame, ALaunchThatCannotStartSaysWhy) {
    Hooks hooks;
    struct Case {
        std::vector<std::pair<std::string, std::string>> query;
        std::string assets, message;
    };
    const Case cases[] = {
        {{{"scene", "Nowhere"}},
         kChain,
         "--scene: 'Nowhere' is not in the build's scene list: " +
             test::listedInMessages(test::buildScenes(kChain))},
        {{{"speed", "warp"}}, kChain, "?speed is max or 1, got 'warp'"},
        {{}, kChain + "/none", kChain + "/none: no such content folder"},
        // The script is read first, as `bikeworks` reads it, before any content.
        {{{"script", "missing"}, {"scene", "Nowhere"}},
         kChain,
         "--script: " + kChain + "/walkthroughs/missing.txt: cannot be read"},
    };
    for (const Case& c : cases) {
        WebGame game(pageOptions(c.query, c.assets), hooks);
        EXPECT_EQ(game.start(c.assets, false), c.message);
    }
}

// The launch is the desktop's: its sound bank checked even when the page plays no sound, and the
// trace opening with where the content came from.
TEST(WebGame, TheLaunchChecksTheContentAndTracesItsFolderFirst) {
    Hooks hooks;
    const std::filesystem::path spoiled =
        std::filesystem::path(::testing::TempDir()) / "web-game-spoiled-sounds";
    std::filesystem::remove_all(spoiled);
    std::filesystem::copy(kChain, spoiled, std::filesystem::copy_options::recursive);
    std::ofstream(spoiled / "sounds/test.json")
        << R"({"clips": {"hum": {"voices": [{"wave": "foo", "freq": 100, "duration": 0.1}]}}})";
    WebGame bad(pageOptions({}, spoiled.string()), hooks);
    const std::string error = bad.start(spoiled.string(), false);
    EXPECT_TRUE(error.starts_with(spoiled.string() +
                                  "/sounds: test.json: clips.hum.voices[0].wave: unknown wave"))
        << error;
    std::filesystem::remove_all(spoiled);

    WebGame game(pageOptions({{"trace", ""}, {"scene", "Sceene-1"}}, kChain), hooks);
    ASSERT_EQ(game.start(kChain, false), "");
    std::istringstream lines(game.takeTrace());
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    auto line = nlohmann::json::parse(first);
    EXPECT_EQ(line["ev"], "assets");
    EXPECT_EQ(line["folder"], kChain);
    EXPECT_EQ(line["from"], "packed with the page");
}

TEST(WebGame, ThePagesMuteShowsTheSpeakerOverTheGameAndIsTraced) {
    Hooks hooks;
    WebGame game(pageOptions({{"trace", ""}, {"scene", "Sceene-1"}}, kChain), hooks);
    ASSERT_EQ(game.start(kChain, false), "");
    ASSERT_TRUE(game.tick(1.0 / 60));
    game.takeTrace();
    const size_t plain = game.draw().size();
    game.setMuted(true);
    EXPECT_TRUE(game.muted());
    EXPECT_GT(game.draw().size(), plain) << "one quad more: the speaker";
    std::istringstream lines(game.takeTrace());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    auto e = nlohmann::json::parse(line);
    EXPECT_EQ(e["ev"], "app");
    EXPECT_EQ(e["call"], "mute");
    EXPECT_EQ(e["value"], true);
}

}  // namespace
}  // namespace bw::web
