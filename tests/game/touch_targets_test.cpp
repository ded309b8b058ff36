// Every button and every tool that a child touches is at least 1 x 1 world unit (a fingertip on a
// phone held sideways) and clear of every other one that takes a touch at the same time. The
// scenes are played by their own walkthroughs, so that the tools that get their drag handle at run
// time are measured where the stage hands it to them. No place that the stages fix leaves too
// little room for that, so there is no exception. A button wholly under a nearer collider (the
// full-view blocker of a panel over the game) takes no touch while it is covered, so it is not
// live then: the panel's own buttons are measured against each other, not against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/drag_handle.h"
#include "core/tap_button.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui_button.h"
#include "runner/runner.h"
#include "runner/script.h"

namespace bw {
namespace {

namespace fs = std::filesystem;
const std::string kAssets = BIKEWORKS_SOURCE_DIR "/assets";
constexpr float kSmallest = 1.0f;

// A walkthrough and the scene it starts in: "Sceene-6-short.txt" plays "Sceene-6".
struct Walk {
    std::string file, scene;
};

void PrintTo(const Walk& w, std::ostream* os) {
    *os << w.file;
}

std::vector<Walk> walkthroughs() {
    std::vector<Walk> out;
    for (const auto& entry : fs::directory_iterator(kAssets + "/walkthroughs")) {
        std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".txt" || name == "chain") continue;
        std::string scene = name;
        if (!fs::exists(kAssets + "/scenes/" + name + ".json"))
            scene = name.substr(0, name.rfind('-'));
        out.push_back({entry.path().filename().string(), scene});
    }
    std::sort(out.begin(), out.end(), [](const Walk& a, const Walk& b) { return a.file < b.file; });
    return out;
}

// Something that takes a touch now: an enabled tap button or UI button, or a drag handle, on an
// active object whose collider is there and enabled.
struct Target {
    GameObject* object;
    const Component* by;
    const char* kind;
    BoxCollider* box;
};

bool covered(const BoxCollider& box, const Scene& scene);

std::vector<Target> liveTargets(Scene& scene) {
    std::vector<Target> out;
    for (GameObject* o : scene.ordered()) {
        auto* box = o->get<BoxCollider>();
        if (!box || !box->live() || box->isTrigger) continue;
        for (const auto& c : o->components()) {
            if (c->removed()) continue;
            const char* kind = nullptr;
            if (dynamic_cast<const TapButton*>(c.get()) || dynamic_cast<const UiButton*>(c.get())) {
                if (c->enabled()) kind = "button";
            } else if (dynamic_cast<const DragHandle*>(c.get())) {
                kind = "drag handle";  // pointer events reach it enabled or not
            }
            if (kind && !covered(*box, scene)) out.push_back({o, c.get(), kind, box});
        }
    }
    return out;
}

// The box as drawn on the x-y plane the camera looks at: centre and two half-extent vectors.
struct Rect {
    Vec2 c, u, v;
};

Rect rectOf(const BoxCollider& b) {
    Mat4 m = b.object().worldMatrix();
    Vec3 c = m.transformPoint(b.center);
    Vec3 u = m.transformVector({b.size.x * 0.5f, 0, 0});
    Vec3 v = m.transformVector({0, b.size.y * 0.5f, 0});
    return {{c.x, c.y}, {u.x, u.y}, {v.x, v.y}};
}

float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Separating axes of two rectangles; touching edges do not count as overlapping.
bool overlap(const Rect& a, const Rect& b) {
    const Vec2 d{b.c.x - a.c.x, b.c.y - a.c.y};
    for (Vec2 axis : {a.u, a.v, b.u, b.v}) {
        float len = std::sqrt(dot2(axis, axis));
        if (len < 1e-6f) continue;
        Vec2 l{axis.x / len, axis.y / len};
        float ra = std::fabs(dot2(a.u, l)) + std::fabs(dot2(a.v, l));
        float rb = std::fabs(dot2(b.u, l)) + std::fabs(dot2(b.v, l));
        if (std::fabs(dot2(d, l)) >= ra + rb - 1e-3f) return false;
    }
    return true;
}

// The nearest z of the box along the camera's view (+z).
float frontZ(const BoxCollider& b) {
    Mat4 m = b.object().worldMatrix();
    return m.transformPoint(b.center).z - std::fabs(m.transformVector({0, 0, b.size.z * 0.5f}).z);
}

bool inside(Vec2 p, const Rect& r) {
    const Vec2 d{p.x - r.c.x, p.y - r.c.y};
    for (Vec2 axis : {r.u, r.v}) {
        float len2 = dot2(axis, axis);
        if (len2 < 1e-12f) return false;
        if (std::fabs(dot2(d, axis)) > len2 + 1e-4f) return false;  // |d . axis| / |axis| > |axis|
    }
    return true;
}

// Wholly behind another collider that a press meets first.
bool covered(const BoxCollider& box, const Scene& scene) {
    const Rect r = rectOf(box);
    const float z = frontZ(box);
    for (GameObject* o : scene.ordered()) {
        auto* other = o->get<BoxCollider>();
        if (!other || other == &box || !other->live() || other->isTrigger) continue;
        if (frontZ(*other) >= z - 0.01f) continue;
        const Rect c = rectOf(*other);
        bool all = true;
        for (float su : {-1.0f, 1.0f})
            for (float sv : {-1.0f, 1.0f})
                all = all &&
                      inside({r.c.x + su * r.u.x + sv * r.v.x, r.c.y + su * r.u.y + sv * r.v.y}, c);
        if (all) return true;
    }
    return false;
}

bool inView(const Rect& r, const Camera& camera) {
    float ex = std::fabs(r.u.x) + std::fabs(r.v.x), ey = std::fabs(r.u.y) + std::fabs(r.v.y);
    Vec3 cam = camera.object().position();
    return std::fabs(r.c.x - cam.x) < 6.4f + ex && std::fabs(r.c.y - cam.y) < 3.6f + ey;
}

// World width and height of the box along its own sides.
Vec2 worldSize(const BoxCollider& b) {
    Rect r = rectOf(b);
    return {2 * std::sqrt(dot2(r.u, r.u)), 2 * std::sqrt(dot2(r.v, r.v))};
}

// Held, a button grows a little and a tool goes wherever the finger takes it: neither is at rest.
bool inHand(const Target& t, Engine& engine) {
    auto* tap = dynamic_cast<const TapButton*>(t.by);
    return (tap && tap->buttonDown) || engine.pointer().pressed().get() == t.object;
}

class TouchTargets : public testing::TestWithParam<Walk> {};

TEST_P(TouchTargets, AreAtLeastOneUnitAndApartFromEachOther) {
    const Walk walk = GetParam();
    std::ifstream in(kAssets + "/walkthroughs/" + walk.file);
    std::stringstream text;
    text << in.rdbuf();
    auto script = runner::parseScript(text.str(), walk.file);
    ASSERT_TRUE(script.ok()) << script.error;

    Engine engine({1.0 / 60.0, 1});
    ASSERT_EQ(engine.loadContent(kAssets), "");
    engine.requestScene(walk.scene);
    runner::Runner runner(engine);

    std::set<std::pair<const GameObject*, const Component*>> wasLive;
    std::set<std::string> small, overlapping;
    int measured = 0;
    runner.setFrameObserver([&](double) {
        Scene* scene = engine.scene();
        Camera* camera = scene ? scene->mainCamera() : nullptr;
        if (!camera) return;
        std::vector<Target> live = liveTargets(*scene);
        std::set<std::pair<const GameObject*, const Component*>> now;
        for (const Target& t : live) {
            now.insert({t.object, t.by});
            if (wasLive.count({t.object, t.by})) continue;
            // At rest: in the frame in which it begins to take touches.
            ++measured;
            Vec2 size = worldSize(*t.box);
            if (size.x < kSmallest - 1e-3f || size.y < kSmallest - 1e-3f) {
                std::ostringstream s;
                s << scene->name() << ": " << t.kind << " '" << t.object->name() << "' is "
                  << size.x << " x " << size.y;
                small.insert(s.str());
            }
        }
        wasLive = std::move(now);
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                const Target &a = live[i], &b = live[j];
                if (a.object == b.object || inHand(a, engine) || inHand(b, engine)) continue;
                Rect ra = rectOf(*a.box), rb = rectOf(*b.box);
                if (!inView(ra, *camera) || !inView(rb, *camera) || !overlap(ra, rb)) continue;
                overlapping.insert(scene->name() + ": '" + a.object->name() + "' and '" +
                                   b.object->name() + "'");
            }
    });
    auto result = runner.run(script.commands, walk.file);
    ASSERT_EQ(result.status, 0) << result.message;
    EXPECT_GT(measured, 0);
    for (const std::string& s : small) ADD_FAILURE() << s;
    for (const std::string& s : overlapping) ADD_FAILURE() << s << " overlap";
}

INSTANTIATE_TEST_SUITE_P(Walkthroughs, TouchTargets, testing::ValuesIn(walkthroughs()),
                         [](const testing::TestParamInfo<Walk>& p) {
                             std::string name = p.param.file.substr(0, p.param.file.size() - 4);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The test above sees only the scenes that a walkthrough starts in.
TEST(TouchTargetsCoverage, EveryBuildSceneHasAWalkthrough) {
    std::ifstream in(kAssets + "/build.json");
    auto build = nlohmann::json::parse(in);
    std::set<std::string> walked;
    for (const Walk& w : walkthroughs()) walked.insert(w.scene);
    for (const auto& scene : build["scenes"])
        EXPECT_TRUE(walked.count(scene.get<std::string>())) << scene;
}

}  // namespace
}  // namespace bw
