// The parental gate before the links out of the game, on the real menu and showcase scenes: its
// sums, its number pad, what closes it, that the game under it takes no input, and the build
// setting that turns it off.
#include "core/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "frontend/frontend_fixture.h"
#include "platform/random.h"
#include "support/engine_fixture.h"

namespace bw::test {
namespace {

const std::string kStore = "market://details?id=com.bikeworks.factory";

class Gate : public ::testing::Test, public Frontend {
  protected:
    // The menu with rate us flown in and swinging.
    void menu() {
        load("MainMenu");
        seconds(4.5);
        forget();
    }
    bool panelOpen() { return object("GatePanel")->activeInHierarchy(); }
    std::vector<nlohmann::json> gateEvents(const std::string& action) {
        std::vector<nlohmann::json> out;
        for (auto& e : traced("gate"))
            if (e["action"] == action) out.push_back(e);
        return out;
    }
};

TEST_F(Gate, AsksSumsOfTwoNumbersFrom5To19DrawnFromItsOwnStream) {
    menu();
    ParentalGate* g = gate();
    ASSERT_NE(g, nullptr);
    // What the game's stream and the gate's own would give next.
    Random game = engine.random();
    Random own = engine.stream("parental gate");
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        g->ask("rate us", kStore);
        ASSERT_TRUE(g->isOpen());
        int a = own.range(5, 20), b = own.range(5, 20);
        ASSERT_EQ(g->first(), a) << "question " << i;
        ASSERT_EQ(g->second(), b) << "question " << i;
        seen.insert(a);
        seen.insert(b);
        g->Close();
    }
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(seen.size(), 15u) << "every number from 5 to 19 comes up";
    // Three hundred questions moved none of the game's own draws.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(engine.random().range(0, 1 << 30), game.range(0, 1 << 30));

    auto shown = gateEvents("shown");
    ASSERT_EQ(shown.size(), 300u);
    EXPECT_EQ(shown.back()["guards"], "rate us");
    EXPECT_EQ(shown.back()["a"], g->first());
    EXPECT_EQ(shown.back()["b"], g->second());
    EXPECT_EQ(count("url"), 0);
}

// Every way through the panel, typed on its keys. Only the right answer opens the store page;
// every way leaves the menu as it was, its buttons live and its exit dialog away.
TEST_F(Gate, OnlyTheRightAnswerOpensTheLink) {
    struct Way {
        const char* what;
        std::function<std::string(const std::string& right)> keys;  // typed on the pad
        const char* then;    // then "close" or "back", or nothing
        const char* action;  // the gate event it ends with
    };
    const Way ways[] = {
        {"the right answer", [](const std::string& r) { return r; }, "", "passed"},
        {"one more than the sum",
         [](const std::string& r) { return std::to_string(std::stoi(r) + 1); }, "", "failed"},
        // Every sum has two digits, so a leading 0 is never right.
        {"a 0, then the sum's last digit", [](const std::string& r) { return "0" + r.substr(1); },
         "", "failed"},
        {"one digit, then the close button", [](const std::string& r) { return r.substr(0, 1); },
         "close", "closed"},
        {"one digit, then Back", [](const std::string& r) { return r.substr(0, 1); }, "back",
         "closed"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        menu();
        tap("RateUsBtn");
        ASSERT_TRUE(panelOpen());
        ASSERT_EQ(gateEvents("shown").size(), 1u);
        const std::string right = rightAnswer();
        const std::string keys = way.keys(right);
        type(keys);
        if (std::string(way.then) == "close") tap("GateClose");
        if (std::string(way.then) == "back") back();
        seconds(0.3);

        EXPECT_FALSE(panelOpen());
        auto ends = traced("gate");
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[1]["action"], way.action);
        EXPECT_EQ(ends[1]["guards"], "rate us");
        if (*way.then) {
            EXPECT_EQ(ends[1]["by"], way.then);
        } else {
            EXPECT_EQ(ends[1]["typed"], keys);
        }
        auto urls = traced("url");
        if (std::string(way.action) == "passed") {
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(urls[0]["url"], kStore);
        } else {
            EXPECT_TRUE(urls.empty()) << urls[0].dump();
        }
        EXPECT_TRUE(buttonEnabled("playBtn"));
        EXPECT_TRUE(buttonEnabled("RateUsBtn"));
        EXPECT_NEAR(object("to-exit--")->position().x, -8.28f, 0.01f) << "Back was the gate's";
        EXPECT_EQ(sceneName(), "MainMenu");
    }
}

TEST_F(Gate, ADigitTypedBeforeTheCloseIsForgotten) {
    menu();
    tap("RateUsBtn");
    type(rightAnswer().substr(0, 1));
    EXPECT_TRUE(shown("GateTyped0"));
    tap("GateClose");
    tap("RateUsBtn");
    ASSERT_TRUE(panelOpen());
    EXPECT_FALSE(shown("GateTyped0"));
    EXPECT_EQ(gate()->typed(), "");
    type(rightAnswer());
    seconds(0.3);
    ASSERT_EQ(count("url"), 1);
}

// The game under the panel: Play, the privacy button and rate us itself take no touch, and Back
// held on closes the panel once and does not go on to the exit dialog.
TEST_F(Gate, TheMenuUnderThePanelTakesNoInput) {
    menu();
    tap("RateUsBtn");
    ASSERT_TRUE(panelOpen());
    // Beside the 0 key, which covers the middle of Play.
    RealScene::tap(centre("playBtn") + Vec3{0.5f, -0.5f, 0});
    seconds(0.15);
    tap("PrivacyPolicies");
    tap("RateUsBtn");
    seconds(0.5);
    EXPECT_FALSE(object("LoadingBg")->activeInHierarchy());
    EXPECT_FALSE(object("Policy")->activeInHierarchy());
    EXPECT_EQ(gateEvents("shown").size(), 1u);
    EXPECT_EQ(sends("PlayBtn") + sends("PrivacyPolicy") + sends("Rateus"), 1) << "rate us, once";

    using T = InputEvent::Type;
    engine.input().push({T::BackDown, 0, {}});
    seconds(1.5);
    EXPECT_FALSE(panelOpen());
    engine.input().push({T::BackUp, 0, {}});
    seconds(1.5);
    EXPECT_NEAR(object("to-exit--")->position().x, -8.28f, 0.01f);
    EXPECT_EQ(gateEvents("closed").size(), 1u);
    EXPECT_EQ(count("ad", "videoReady"), 0) << "the exit dialog's video was not asked for";
    // A new Back is the menu's again.
    back();
    seconds(1.2);
    EXPECT_NEAR(object("to-exit--")->position().x, 0, 0.01f);
}

// A Back hold that began before the question belongs to what came before it: the panel stays
// until a new press of Back. The showcase has no Back of its own, and its gate follows the pan.
TEST_F(Gate, ABackHeldFromBeforeTheQuestionDoesNotCloseIt) {
    load("Final Scene");
    seconds(0.5);
    using T = InputEvent::Type;
    engine.input().push({T::BackDown, 0, {}});
    frames(2);
    gate()->ask("rate us", kStore);
    seconds(0.5);
    EXPECT_TRUE(panelOpen());
    engine.input().push({T::BackUp, 0, {}});
    frames(2);
    EXPECT_TRUE(panelOpen());
    back();
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(gateEvents("closed").size(), 1u);
}

TEST_F(Gate, StandsOverWhatTheCameraShowsAndLaysTheSumOutInOneCentredRow) {
    load("Final Scene");
    seconds(8.2);  // the camera has panned to x 4.8
    ParentalGate* g = gate();
    std::set<int> lengths;  // glyphs in the question: "7+9=" 4, "12+7=" 5, "12+17=" 6
    for (int i = 0; i < 60 && lengths.size() < 3; ++i) {
        g->ask("rate us", kStore);
        SCOPED_TRACE(std::to_string(g->first()) + " + " + std::to_string(g->second()));
        EXPECT_NEAR(object("GatePanel")->position().x, 4.8f, 1e-3f);
        std::string sum = std::to_string(g->first()) + "+" + std::to_string(g->second()) + "=";
        lengths.insert(static_cast<int>(sum.size()));
        float left = 1e9f, last = -1e9f;
        for (int k = 0; k < 6; ++k) {
            const std::string name = "GateQuestion" + std::to_string(k);
            bool used = static_cast<size_t>(k) < sum.size();
            ASSERT_EQ(shown(name), used) << name;
            if (!used) continue;
            auto* view = component<SpriteView>(name);
            char c = sum[static_cast<size_t>(k)];
            std::string sprite = c == '+'   ? "gate_plus"
                                 : c == '=' ? "gate_equals"
                                            : std::string("gate_digit_") + c;
            EXPECT_EQ(view->sprite, sprite) << name;
            float x = object(name)->localPosition().x, half = view->size().x / 2;
            EXPECT_GE(x - half, last - 1e-4f) << name << " overlaps the glyph before it";
            left = std::min(left, x - half);
            last = x + half;
        }
        float boxes = object("GateAnswer1")->localPosition().x +
                      component<SpriteView>("GateAnswer1")->size().x / 2;
        EXPECT_GT(object("GateAnswer0")->localPosition().x, last);
        EXPECT_NEAR(left + boxes, 0, 0.2f) << "the row is centred on the panel";
        g->Close();
    }
    EXPECT_EQ(lengths.size(), 3u);
}

// Turned off in the build, links open at once, as they did before the gate.
TEST_F(Gate, OffInTheBuildTheLinkOpensAtOnce) {
    engine.build().parentalGate = false;
    menu();
    tap("RateUsBtn");
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(count("gate"), 0);
    ASSERT_EQ(count("url"), 1);
    EXPECT_EQ(traced("url")[0]["url"], kStore);
}

// With the gate on, a scene that has none keeps its links shut: a child alone with the game is
// not let out because a scene lacks its gate.
TEST(GateMissing, ASceneWithoutAGateKeepsItsLinksShut) {
    World w;
    w.camera();
    w.finish();
    w.step();
    ParentalGate::openLink(w.engine, "rate us", kStore);
    int urls = 0, errors = 0;
    for (auto& e : w.events) {
        urls += e["ev"] == "url";
        if (e["ev"] == "error") {
            ++errors;
            EXPECT_EQ(e["text"], "rate us: no parental gate in scene 'T', so the link stays shut");
        }
    }
    EXPECT_EQ(urls, 0);
    EXPECT_EQ(errors, 1);
    w.engine.build().parentalGate = false;
    ParentalGate::openLink(w.engine, "rate us", kStore);
    EXPECT_EQ(w.events.back()["ev"], "url");
}

}  // namespace
}  // namespace bw::test
