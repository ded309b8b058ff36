// A monkey in every scene: random taps, holds and drags, seeded and reproducible, for a long
// stretch of game time. Nothing may crash, and no error line may appear but those the game's
// own rules lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "support/scene_list.h"

namespace bw {
namespace {

struct MonkeyCase {
    std::string scene;
    uint64_t seed;
};

void PrintTo(const MonkeyCase& c, std::ostream* os) {
    *os << c.scene << " seed " << c.seed;
}

// Error lines that the game's own rules produce when a child plays out of turn.
bool expectedError(const std::string& scene, const std::string& text) {
    static const std::vector<std::pair<std::string, std::regex>> allowed = {
        // The pressing stage's end state: a tap on the first wheel looks for its spent mask.
        {"Sceene-2", std::regex("DepthMask1")},
    };
    for (auto& [s, pattern] : allowed)
        if (s == scene && std::regex_search(text, pattern)) return true;
    return false;
}

class Monkey : public testing::TestWithParam<MonkeyCase> {};

TEST_P(Monkey, PlaysForAWhileWithoutCrashOrUnexpectedErrors) {
    const MonkeyCase c = GetParam();
    EngineHost engine({1.0 / 60.0, c.seed});
    std::vector<std::string> errors;
    int sends = 0;
    engine.trace().addListener([&](const nlohmann::json& e) {
        if (e["ev"] == "error") errors.push_back(e["text"].get<std::string>());
        if (e["ev"] == "send") ++sends;
    });
    ASSERT_EQ(engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets"), "");
    engine.requestScene(c.scene);
    engine.frame();
    Random monkey(c.seed * 7919 + 17);
    using T = InputEvent::Type;
    bool down = false;
    int finger = -1;  // -1: the mouse
    Vec2 at{640, 360};
    // Most touches go where a child looks: onto something that can be touched, a little off
    // its middle; the rest anywhere on the screen.
    auto somewhere = [&]() -> Vec2 {
        Scene* scene = engine.scene();
        Camera* cam = scene ? scene->mainCamera() : nullptr;
        std::vector<BoxCollider*> targets;
        if (cam && monkey.range(0, 10) < 7)
            for (GameObject* o : scene->ordered())
                if (auto* b = o->get<BoxCollider>();
                    b && b->live() && !b->isTrigger && cam->inView(b->worldCenter()))
                    targets.push_back(b);
        if (targets.empty()) return {monkey.range(0.0f, 1280.0f), monkey.range(0.0f, 720.0f)};
        Vec3 mid = targets[static_cast<size_t>(monkey.range(0, static_cast<int>(targets.size())))]
                       ->worldCenter();
        Vec2 p = cam->worldToScreen(mid) +
                 Vec2{monkey.range(-25.0f, 25.0f), monkey.range(-25.0f, 25.0f)};
        return {std::clamp(p.x, 0.0f, 1280.0f), std::clamp(p.y, 0.0f, 720.0f)};
    };
    Vec2 heading = at;
    const int frames = 60 * 180;  // three minutes of game time
    for (int f = 0; f < frames && !engine.quitRequested(); ++f) {
        int roll = monkey.range(0, 100);
        if (!down && roll < 8) {
            at = somewhere();
            heading = somewhere();
            finger = monkey.range(0, 3) == 0 ? monkey.range(0, 3) : -1;
            engine.input().push(
                {finger < 0 ? T::MouseDown : T::TouchDown, std::max(finger, 0), at});
            down = true;
        } else if (down && roll < 40) {
            // Drags head for another thing on the screen, with a shaky hand.
            at = at + (heading - at) * 0.08f +
                 Vec2{monkey.range(-8.0f, 8.0f), monkey.range(-8.0f, 8.0f)};
            engine.input().push(
                {finger < 0 ? T::MouseMove : T::TouchMove, std::max(finger, 0), at});
        } else if (down && roll < 43) {
            engine.input().push({finger < 0 ? T::MouseUp : T::TouchUp, std::max(finger, 0), at});
            down = false;
        } else if (roll == 99) {
            engine.input().push({T::BackDown, 0, {}});
            engine.input().push({T::BackUp, 0, {}});
        }
        engine.frame();
        // The monkey stays in its scene: a load elsewhere is fine, but we bring it back.
        if (engine.scene() && engine.scene()->name() != c.scene && !engine.pendingScene())
            engine.requestScene(c.scene);
    }
    RecordProperty("operations", sends);
    for (const auto& e : errors)
        EXPECT_TRUE(expectedError(c.scene, e)) << c.scene << " seed " << c.seed << ": " << e;
}

// Every scene of the build's list, so a new stage is in the monkey's round as soon as it is there.
std::vector<MonkeyCase> everySceneThreeTimes() {
    std::vector<MonkeyCase> cases;
    for (const std::string& scene : test::buildScenes())
        for (uint64_t seed = 1; seed <= 3; ++seed) cases.push_back({scene, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Monkey, testing::ValuesIn(everySceneThreeTimes()));

}  // namespace
}  // namespace bw
