#pragma once
// The real menu and showcase scenes from the game's content folder, played through the input
// queue, with every trace event kept for the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace bw::test {

class Frontend {
  public:
    Engine engine;
    std::vector<nlohmann::json> events;

    Frontend() {
        engine.trace().addListener([this](const nlohmann::json& e) { events.push_back(e); });
        std::string error = engine.loadContent(BIKEWORKS_SOURCE_DIR "/assets");
        EXPECT_EQ(error, "");
    }

    // The per-build settings of build.json, read straight from the file.
    static nlohmann::json buildAds() {
        std::ifstream in(BIKEWORKS_SOURCE_DIR "/assets/build.json");
        return nlohmann::json::parse(in)["ads"];
    }

    void load(const std::string& scene) { ASSERT_EQ(engine.loadSceneNow(scene), ""); }
    Scene& scene() { return *engine.scene(); }
    std::string sceneName() { return engine.scene() ? engine.scene()->name() : ""; }

    GameObject* object(const std::string& name) { return engine.scene()->findAny(name); }
    template <class T>
    T* component(const std::string& name) {
        GameObject* o = object(name);
        return o ? o->get<T>() : nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / engine.deltaTime() - 1e-6))); }
    double now() const { return engine.time(); }

    // Where a child's finger goes for an object: the centre of its collider, else its position.
    Vec2 screenOf(const std::string& name) {
        GameObject* o = object(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        auto* box = o->get<BoxCollider>();
        Vec3 at = box ? box->worldCenter() : o->position();
        return engine.scene()->mainCamera()->worldToScreen(at);
    }

    // A press and a release over two frames, then time for the button to answer.
    void tap(const std::string& name) {
        using T = InputEvent::Type;
        Vec2 at = screenOf(name);
        engine.input().push({T::MouseDown, 0, at});
        frames(1);
        engine.input().push({T::MouseUp, 0, at});
        frames(1);
        seconds(0.15);
    }
    // The Back key held for one frame.
    void back() {
        using T = InputEvent::Type;
        engine.input().push({T::BackDown, 0, {}});
        frames(1);
        engine.input().push({T::BackUp, 0, {}});
        frames(1);
    }

    std::vector<nlohmann::json> traced(const std::string& kind,
                                       const std::string& call = "") const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == kind && (call.empty() || (e.contains("call") && e["call"] == call)))
                out.push_back(e);
        return out;
    }
    int count(const std::string& kind, const std::string& call = "") const {
        return static_cast<int>(traced(kind, call).size());
    }
    std::vector<std::string> lines(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == kind) out.push_back(e["text"].get<std::string>());
        return out;
    }
    void forget() { events.clear(); }
};

}  // namespace bw::test
