// The stuck-stage search: in every scene of the build, with fixed seeds, a random stretch of
// child-like play, then a player that goes on by pointer input alone and must reach the scene's
// next scene. A scene that cannot be finished fails the test with the seed and a script that plays
// the same game again through the headless runner.
//
//   BIKEWORKS_STUCK_SEEDS=N       seeds per scene (a longer search; the default is shorter under
//                                 the sanitizers)
//   BIKEWORKS_STUCK_FIRST_SEED=N  the first seed (to run one probe again)
//   BIKEWORKS_STUCK_KEEP=1        write every probe's script, not only the stuck ones'
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "core/game_state_fields.h"
#include "game/stuck_search/completer.h"
#include "game/stuck_search/hand.h"
#include "game/stuck_search/prefix.h"
#include "game/stuck_search/sight.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "support/run_binary.h"
#include "support/scene_list.h"

namespace bw {
namespace {

using stuck::Outcome;
using test::buildScenes;
using test::nextScenes;

uint64_t setting(const char* name, uint64_t otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : otherwise;
}

#ifdef BIKEWORKS_SANITIZED
constexpr uint64_t kSeeds = 50;  // a probe takes some 25 times longer under the sanitizers
#else
constexpr uint64_t kSeeds = 500;
#endif
constexpr double kBudget = 180;  // game seconds for the completer; the longest stage takes under 60
constexpr double kIdleLimit = 40;  // game seconds with nothing to do: stuck
constexpr size_t kReplays = 3;     // stuck probes per scene played again from their scripts

// The process-wide state (game state, class-wide counters, the ads' first start) as a new
// process has it, put back before every probe: each probe then plays as its script plays in a
// process of its own.
class FreshProcess {
  public:
    // Taken once, at the first use in the process (CTest runs each test in a process of its own).
    static const FreshProcess& state() {
        static const FreshProcess fresh;
        return fresh;
    }
    FreshProcess() {
        for (const auto& name : stateFieldNames()) values_[name] = stateField(name)->get();
    }
    void restore() const {
        for (const auto& [name, value] : values_) stateField(name)->set(value);
        AdsManager::FirstTimeFlag = false;
        AdsManager::banner = 0;
        AdsManager::interstitial = 0;
    }

  private:
    std::map<std::string, std::string> values_;
};

struct Probe {
    uint64_t seed = 0;
    Outcome outcome;
    std::vector<std::string> prefix;
    std::vector<std::string> play;
    bool twoFingers = false;
    double gameSeconds = 0;
};

Probe probe(const Engine& content, const std::string& scene, uint64_t seed) {
    Probe p;
    p.seed = seed;
    Engine engine({1.0 / 60.0, seed});
    engine.useContentOf(content);
    engine.requestScene(scene);
    stuck::Hand hand(engine);
    stuck::Sight sight(engine);
    hand.start();
    Random random(seed * 7919 + 17);
    bool ok = stuck::playPrefix(hand, sight, random, 1 + random.range(0, 12));
    size_t prefixEnd = hand.mark();
    p.outcome =
        ok ? stuck::complete(hand, sight, random, scene, nextScenes(scene), kBudget, kIdleLimit)
           : Outcome{Outcome::End::SearchFault, scene, hand.error()};
    p.prefix.assign(hand.lines().begin(), hand.lines().begin() + static_cast<long>(prefixEnd));
    p.play.assign(hand.lines().begin() + static_cast<long>(prefixEnd), hand.lines().end());
    p.twoFingers = hand.heldTwoFingers();
    p.gameSeconds = engine.time();
    return p;
}

std::string quotedScene(const std::string& scene) {
    return scene.find(' ') == std::string::npos ? scene : "\"" + scene + "\"";
}

// The probe as a script: the prefix, the completer's play, and the wait for the next scene, which
// fails where the stage is stuck. Its last line, counted as the runner counts lines, comes back
// in `last`.
std::string writeScript(const std::string& scene, const Probe& p, int* last = nullptr) {
    const bool finished = p.outcome.end == Outcome::End::Next;
    std::filesystem::create_directories(BIKEWORKS_STUCK_DIR);
    std::string path = std::string(BIKEWORKS_STUCK_DIR) + "/" + scene + "-seed" +
                       std::to_string(p.seed) + (finished ? "-finished" : "") + ".txt";
    std::ofstream out(path);
    out << "# " << scene << (finished ? " played to its next scene" : " cannot be finished")
        << " after this start (seed " << p.seed << "). Played again by\n"
        << "#   bikeworks --headless --scene " << quotedScene(scene) << " --seed " << p.seed
        << " --script FILE\n";
    if (p.twoFingers) out << "# (its lines that hold two fingers at once need a runner that can)\n";
    out << "# ---- the prefix ----\n";
    for (auto& l : p.prefix) out << l << "\n";
    for (auto& l : p.play) out << l << "\n";
    std::string next = finished ? p.outcome.scene : nextScenes(scene).front();
    out << "wait-for scene " << quotedScene(next) << " 0\n";
    if (last)
        *last = static_cast<int>(4 + (p.twoFingers ? 1 : 0) + p.prefix.size() + p.play.size());
    return path;
}

test::ProgramRun replay(const std::string& scene, const Probe& p, const std::string& path) {
    return test::runBikeworks("--assets '" BIKEWORKS_SOURCE_DIR "/assets' --scene '" + scene +
                              "' --seed " + std::to_string(p.seed) + " --script '" + path + "'");
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += "    " + l + "\n";
    return s;
}

class StuckSearch : public testing::TestWithParam<std::string> {
  protected:
    // A stuck probe: its script, played again for the first few, must fail at its last line (the
    // wait for the next scene) and nowhere before.
    void reportStuck(const std::string& scene, const Probe& p) {
        int last = 0;
        std::string path = writeScript(scene, p, &last);
        std::string what = p.outcome.end == Outcome::End::Elsewhere
                               ? "left for '" + p.outcome.scene + "'"
                               : "stuck: " + p.outcome.why;
        std::string played;
        if (replays_++ < kReplays) {
            auto r = replay(scene, p, path);
            played = "\n  played again from the script: exit " + std::to_string(r.status) + ": " +
                     r.tail(300);
            bool same = r.status == 1 &&
                        r.out.find(":" + std::to_string(last) + ": timed out") != std::string::npos;
            bool fingers =
                p.twoFingers && r.status == 2 && r.out.find("still down") != std::string::npos;
            if (fingers) played += "  (this runner cannot hold two fingers at once)";
            if (!same && !fingers)
                ADD_FAILURE() << scene << " seed " << p.seed << ": the script " << path
                              << " does not play the probe again";
        }
        ADD_FAILURE() << scene << " seed " << p.seed << " cannot be finished: " << what
                      << "\n  the start that leaves it so:\n"
                      << joined(p.prefix) << "  script: " << path << played;
    }

    // The first finished probe of a scene is played again from its script too, so the search is
    // known to play what the runner plays also while nothing is stuck.
    void checkFinished(const std::string& scene, const Probe& p) {
        if (replayedFinished_ || p.twoFingers) return;
        replayedFinished_ = true;
        std::string path = writeScript(scene, p);
        auto r = replay(scene, p, path);
        EXPECT_EQ(r.status, 0) << scene << " seed " << p.seed << ": the search reached '"
                               << p.outcome.scene << "', its script " << path << " does not:\n"
                               << r.tail(500);
    }

  private:
    size_t replays_ = 0;
    bool replayedFinished_ = false;
};

TEST_P(StuckSearch, EveryStartCanBePlayedToTheNextScene) {
    const std::string scene = GetParam();
    ASSERT_FALSE(nextScenes(scene).empty())
        << "no next scene known for '" << scene << "' of assets/build.json";
    const uint64_t first = setting("BIKEWORKS_STUCK_FIRST_SEED", 1);
    const uint64_t seeds = setting("BIKEWORKS_STUCK_SEEDS", kSeeds);
    const bool keep = std::getenv("BIKEWORKS_STUCK_KEEP") != nullptr;
    const FreshProcess& fresh = FreshProcess::state();
    Engine content;
    ASSERT_EQ(content.loadContent(BIKEWORKS_SOURCE_DIR "/assets"), "");

    auto wall0 = std::chrono::steady_clock::now();
    double game = 0;
    std::vector<uint64_t> stuckSeeds;
    int quits = 0;
    for (uint64_t seed = first; seed < first + seeds; ++seed) {
        fresh.restore();
        Probe p = probe(content, scene, seed);
        game += p.gameSeconds;
        if (keep) writeScript(scene, p);
        switch (p.outcome.end) {
            case Outcome::End::Next:
                checkFinished(scene, p);
                break;
            case Outcome::End::Quit:
                ++quits;
                break;
            case Outcome::End::SearchFault:
                ADD_FAILURE() << scene << " seed " << seed
                              << ": the search itself failed: " << p.outcome.why << "\n  after:\n"
                              << joined(p.prefix) << joined(p.play);
                break;
            case Outcome::End::Elsewhere:
            case Outcome::End::Stuck:
                stuckSeeds.push_back(seed);
                reportStuck(scene, p);
                break;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::ostringstream figures;
    figures << scene << ": " << seeds << " probes from seed " << first << ", " << stuckSeeds.size()
            << " stuck";
    for (size_t i = 0; i < stuckSeeds.size(); ++i)
        figures << (i ? ", " : " (seeds ") << stuckSeeds[i];
    figures << (stuckSeeds.empty() ? "" : ")") << ", " << quits << " quit the game; "
            << static_cast<long>(game) << " game s in " << wall << " s";
    std::cout << figures.str() << "\n";
    RecordProperty("figures", figures.str());
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, StuckSearch, testing::ValuesIn(buildScenes()), testName);

}  // namespace
}  // namespace bw
