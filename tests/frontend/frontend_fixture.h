#pragma once
// The real menu and showcase scenes from the game's content folder, with what their tests share:
// the build's ad settings, taps timed by the engine's step, the Back key and the ad calls traced.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/parental_gate.h"
#include "support/real_scene.h"

namespace bw::test {

class Frontend : public RealScene {
  public:
    // The per-build settings of build.json, read straight from the file.
    static nlohmann::json buildAds() {
        std::ifstream in(BIKEWORKS_SOURCE_DIR "/assets/build.json");
        return nlohmann::json::parse(in)["ads"];
    }

    // Loads a scene at once; its start hooks run with the next frame.
    void load(const std::string& scene) { ASSERT_EQ(engine.loadSceneNow(scene), ""); }
    std::string sceneName() { return engine.scene() ? engine.scene()->name() : ""; }

    // Lookups that fail no test: the menu tests check themselves for the parts that must be absent.
    GameObject* object(const std::string& name) { return engine.scene()->findAny(name); }
    template <class T>
    T* component(const std::string& name) {
        GameObject* o = object(name);
        return o ? o->get<T>() : nullptr;
    }

    void seconds(double s) { frames(static_cast<int>(std::ceil(s / engine.deltaTime() - 1e-6))); }
    double now() const { return engine.time(); }

    // A press and a release at the middle of the object's box over two frames, then time for the
    // button to answer.
    void tap(const std::string& name) {
        RealScene::tap(centre(name));
        seconds(0.15);
    }
    // The scene's parental gate, and digits typed on its pad, one key after another.
    ParentalGate* gate() { return ParentalGate::in(*engine.scene()); }
    void type(const std::string& digits) {
        for (char d : digits) tap(std::string("GateDigit") + d);
    }
    std::string rightAnswer() {
        ParentalGate* g = gate();
        return g ? std::to_string(g->first() + g->second()) : "";
    }

    // The Back key held for one frame.
    void back() {
        using T = InputEvent::Type;
        engine.input().push({T::BackDown, 0, {}});
        frames(1);
        engine.input().push({T::BackUp, 0, {}});
        frames(1);
    }

    // Trace events of one kind, of one ad call if named.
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
};

}  // namespace bw::test
