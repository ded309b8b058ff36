#pragma once
// The molten metal stage on its real scene, played through the input queue the way a child plays
// it: the lighter dragged through the burners, the crane and pan buttons tapped.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/tap_button.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "stages/molten_metal/lighter_drag.h"
#include "stages/molten_metal/s1_molten_metal.h"

namespace bw::test {

class MoltenMetalStage : public ::testing::Test {
protected:
    Engine engine;
    Scene* scene = nullptr;
    std::vector<nlohmann::json> events;

    void SetUp() override {
        engine.trace().addListener([this](const nlohmann::json& e) { events.push_back(e); });
        ASSERT_EQ(engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets"), "");
        ASSERT_EQ(engine.loadSceneNow("Sceene-1"), "");
        scene = engine.scene();
        engine.frame();  // the start slot
    }

    GameObject& named(const std::string& name) const {
        GameObject* o = scene->findAny(name);
        EXPECT_NE(o, nullptr) << "no object " << name;
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    S1MoltenMetal& stage() const { return *named("S1MoltenMetal").get<S1MoltenMetal>(); }
    bool shown(const std::string& name) const {
        auto* v = named(name).get<SpriteView>();
        return v && v->enabled() && v->color.a > 0;
    }
    bool tapEnabled(const std::string& name) const {
        auto* t = named(name).get<TapButton>();
        return t && t->enabled();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60 - 1e-6))); }
    // Frames until the condition holds; fails the test after `limit` seconds.
    void until(const std::function<bool()>& done, double limit, const std::string& what) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return;
            engine.frame();
        }
        ADD_FAILURE() << "timed out waiting for " << what;
        throw std::runtime_error("timed out waiting for " + what);
    }

    // ---- the pointer, at world points seen through the scene's camera ----
    Vec2 screen(Vec3 world) const { return scene->mainCamera()->worldToScreen(world); }
    void mouse(InputEvent::Type type, Vec3 world) { engine.input().push({type, 0, screen(world)}); }
    Vec3 colliderCentre(const std::string& name) const {
        GameObject& o = named(name);
        auto* box = o.get<BoxCollider>();
        return box ? box->worldCenter() : o.position();
    }
    // A press and release over two frames, then time for the button's press routine to finish.
    void tap(const std::string& name) {
        Vec3 at = colliderCentre(name);
        mouse(InputEvent::Type::MouseDown, at);
        frames(1);
        mouse(InputEvent::Type::MouseUp, at);
        frames(1);
        seconds(0.2);
    }

    // ---- the lighter ----
    GameObject& lighter() const { return named("LighterDrag"); }
    Vec3 pointer_{};
    void grabLighter() {
        pointer_ = colliderCentre("LighterDrag");
        mouse(InputEvent::Type::MouseDown, pointer_);
        frames(1);
    }
    // Moves the pointer so that the lighter's flame goes to `target` (world), over `steps` frames.
    void moveFlameTo(Vec3 target, int steps = 20) {
        Vec3 offset = lighter().get<LighterDrag>() ? lighter().get<LighterDrag>()->offset : Vec3{};
        Vec3 goal = target - offset;
        Vec3 from = pointer_;
        for (int i = 1; i <= steps; ++i) {
            pointer_ = lerp(from, goal, static_cast<float>(i) / static_cast<float>(steps));
            mouse(InputEvent::Type::MouseMove, pointer_);
            frames(1);
        }
    }
    void release() {
        mouse(InputEvent::Type::MouseUp, pointer_);
        frames(1);
    }
    Vec3 burner(int n) const { return named("Fire" + std::to_string(n)).position(); }
    void lightAllBurners() {
        until(
            [&] {
                return distance(lighter().position(), {7.88f, 0.06f, 0}) < 1e-3f;
            },
            3, "the lighter");
        grabLighter();
        for (int n = 0; n < 3; ++n) moveFlameTo(burner(n));
        release();
    }

    // ---- the crane ----
    void waitForCraneButton() {
        until([&] { return tapEnabled("upBtn"); }, 6, "the crane button");
    }
    void waitFor(const std::string& button) {
        until([&] { return tapEnabled(button); }, 4, button);
    }
    // From the start to the moment the given batch (1 to 3) hangs over the furnace.
    void carryBatchToFurnace(int batch) {
        lightAllBurners();
        for (int b = 1; b <= batch; ++b) {
            waitForCraneButton();
            tap("upBtn");
            waitFor("LeftMove");
            tap("LeftMove");
            waitForCraneButton();
            if (b == batch) return;
            tap("upBtn");
            waitFor("RigtMove");
            tap("RigtMove");
        }
    }

    int sends(const std::string& op) const {
        int n = 0;
        for (auto& e : events)
            if (e["ev"] == "send" && e["op"] == op) ++n;
        return n;
    }
    // Game time of the first and the last invocation of an operation (-1 when none).
    double firstSend(const std::string& op) const {
        for (auto& e : events)
            if (e["ev"] == "send" && e["op"] == op) return e["t"].get<double>();
        return -1;
    }
    double lastSend(const std::string& op) const {
        double t = -1;
        for (auto& e : events)
            if (e["ev"] == "send" && e["op"] == op) t = e["t"].get<double>();
        return t;
    }
    int sounds(const std::string& object) const {
        int n = 0;
        for (auto& e : events)
            if (e["ev"] == "sound" && e["object"] == object) ++n;
        return n;
    }

    // The drawn box of an object's sprite in world units: x0, y0, x1, y1.
    struct Box {
        float x0, y0, x1, y1;
    };
    Box drawn(const std::string& name) const {
        GameObject& o = named(name);
        auto* v = o.get<SpriteView>();
        Vec2 size = v->size(), pivot = v->pivot();
        Vec3 s = o.lossyScale(), p = o.position();
        float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
        float x0 = p.x - pivot.x * w, y0 = p.y - pivot.y * h;
        return {x0, y0, x0 + w, y0 + h};
    }
    // Whether any of the box lies in the 12.8 x 7.2 view of a camera at (cx, 0).
    static bool anyInView(const Box& b, float cx) {
        return b.x1 > cx - 6.4f && b.x0 < cx + 6.4f && b.y1 > -3.6f && b.y0 < 3.6f;
    }
    static bool wholeInView(const Box& b, float cx) {
        return b.x0 >= cx - 6.4f && b.x1 <= cx + 6.4f && b.y0 >= -3.6f && b.y1 <= 3.6f;
    }
};

}  // namespace bw::test
