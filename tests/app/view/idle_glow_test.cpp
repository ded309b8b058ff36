// The idle glow as every front end draws it, and the proof that it changes nothing of the game:
// the whole game's trace with the glow on and off is the same but for the hint events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/tap_button.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"
#include "view/draw_list.h"
#include "view/mute_icon.h"

namespace bw::view {
namespace {

namespace fs = std::filesystem;
using test::World;

// Checks the idle glow in a small scene, then its effect on the whole game, then the mute icon.
// The scene tests step a World and read the quads of buildFrame, telling the glow and the speaker
// by their missingName. The whole-game test runs the program twice through traceOf, once with the
// assets as they are and once with a copy that has the hints switched off, and compares the events
// left after without() drops the hints.
Vec2 centre(const DrawQuad& q) {
    return {(q.corners[0].x + q.corners[2].x) / 2, (q.corners[0].y + q.corners[2].y) / 2};
}

// The length of the top edge, from corner 0 to corner 1. It holds for upright quads; a mirrored
// one would give a negative width.
float width(const DrawQuad& q) {
    return q.corners[1].x - q.corners[0].x;
}

bool isGlow(const DrawQuad& q) {
    return q.missingName == kGlowSprite;
}

TEST(IdleGlow, IsDrawnJustUnderWhatGlowsLargerThanItFadingInAndGoesOnATouch) {
    World w;
    w.camera();
    w.sprite("below", {-2, 0, 0}).get<SpriteView>()->sortingOrder = 1;
    GameObject& btn = w.sprite("btn", {});
    btn.get<SpriteView>()->sortingOrder = 5;
    btn.add<TapButton>();
    w.sprite("above", {2, 0, 0}).get<SpriteView>()->sortingOrder = 9;
    w.finish();
    w.step(360);
    ASSERT_EQ(w.engine.hints().glowing().size(), 1u);
    EXPECT_EQ(buildFrame(w.engine, w.scene).quads.size(), 3u) << "it starts unseen and fades in";

    // The quads sort as below (1), glow, button (5), above (9), so the glow is expected at index 1
    // and the button at 2.
    w.step(15);  // a quarter of a second into the glow
    FrameView f = buildFrame(w.engine, w.scene);
    ASSERT_EQ(f.quads.size(), 4u);
    EXPECT_FALSE(isGlow(f.quads[0]));
    ASSERT_TRUE(isGlow(f.quads[1])) << "between the view below and the button";
    const DrawQuad& glow = f.quads[1];
    const DrawQuad& button = f.quads[2];
    EXPECT_NEAR(centre(glow).x, centre(button).x, 0.01);
    EXPECT_NEAR(centre(glow).y, centre(button).y, 0.01);
    EXPECT_GT(width(glow), width(button) * 1.3f);
    EXPECT_GT(glow.color.a, 0.1f);
    EXPECT_LT(glow.color.a, 0.9f);

    // The touch lands at (4, 2), clear of the button at the origin and of the other sprites: a
    // touch need not hit what glows to end the glow.
    w.touchDown(0, {4, 2, 0});
    w.step();
    for (const DrawQuad& q : buildFrame(w.engine, w.scene).quads) EXPECT_FALSE(isGlow(q));
}

std::vector<nlohmann::json> traceOf(const std::string& assets, const std::string& args) {
    test::ProgramRun run =
        test::runBikeworks("--assets '" + assets + "' " + args + " --trace -", false);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failed run the events printed so far are still returned.
    EXPECT_EQ(run.status, 0) << run.tail();
    std::vector<nlohmann::json> events;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that is not JSON comes back discarded and is skipped. The
        // assets event is dropped because it names the content folder, which differs between the
        // two runs.
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded() && e["ev"] != "assets") events.push_back(e);
    }
    return events;
}

// Takes the list by value, so the caller keeps the full trace and can subtract sizes to count the
// events of one kind.
std::vector<nlohmann::json> without(std::vector<nlohmann::json> events, const char* kind) {
    std::erase_if(events, [&](const nlohmann::json& e) { return e["ev"] == kind; });
    return events;
}

TEST(IdleGlow, TheWholeGameTracesTheSameWithTheGlowOnAndOffButForTheHintEvents) {
    // The same content with the setting off in its build.json.
    const fs::path off = fs::temp_directory_path() / ("bw_hints_off_" + std::to_string(getpid()));
    // The process id keeps test processes running at once apart; a folder left by an earlier
    // process with the same id must go first, or the copy would fail on files that exist.
    fs::remove_all(off);
    fs::copy(BIKEWORKS_SOURCE_DIR "/assets", off, fs::copy_options::recursive);
    nlohmann::json build;
    std::ifstream(off / "build.json") >> build;
    build["idleHints"] = false;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(off / "build.json") << build.dump();

    // The autoplay waits long enough in most stages for the glow to come.
    const std::string args = "--autoplay --seed 1";
    auto withGlow = traceOf(BIKEWORKS_SOURCE_DIR "/assets", args);
    auto withoutGlow = traceOf(off.string(), args);
    fs::remove_all(off);

    // Keeps the comparison from passing on two empty or cut-short traces.
    ASSERT_GT(withGlow.size(), 1000u);
    EXPECT_GE(withGlow.size() - without(withGlow, "hint").size(), 10u) << "the glow came";
    EXPECT_EQ(without(withoutGlow, "hint").size(), withoutGlow.size()) << "and not with it off";
    auto a = without(withGlow, "hint");
    ASSERT_EQ(a.size(), withoutGlow.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], withoutGlow[i]) << "event " << i;
}

TEST(MuteIcon, ShowsTheSpeakerCrossedOrNotForTwoSecondsAndIsTraced) {
    World w;
    w.camera();
    w.finish();
    MuteIcon icon;
    auto shown = [&] {
        FrameView f = buildFrame(w.engine, w.scene);
        icon.addTo(f, w.engine);
        // addTo puts the speaker after the scene's quads, so the last quad is the one to look at;
        // this scene draws nothing of its own.
        return f.quads.empty() ? std::string() : f.quads.back().missingName;
    };
    EXPECT_EQ(shown(), "") << "nothing before the first toggle";
    icon.toggled(w.engine, true);
    EXPECT_EQ(shown(), kSoundOffSprite);
    // 119 steps and then one more make 120, which is 2 s at 60 steps a second: the icon is there
    // on the last step before the limit and gone on it.
    w.step(119);
    EXPECT_EQ(shown(), kSoundOffSprite);
    w.step();
    EXPECT_EQ(shown(), "") << "gone after 2 s";
    icon.toggled(w.engine, false);
    EXPECT_EQ(shown(), kSoundOnSprite);

    auto events = w.traced("app");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["call"], "mute");
    EXPECT_EQ(events[0]["value"], true);
    EXPECT_EQ(events[1]["value"], false);
}

}  // namespace
}  // namespace bw::view
