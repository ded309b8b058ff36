#pragma once
// Scenes built in code for the engine and game-core tests: a camera, objects with sprites and
// colliders, the mouse and fingers pressed at world points through the input queue (the same
// path a front end takes), frames stepped, and the log read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

// Tween settings name only what differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Defines a test component's type information in a header, so several test files can share it.
#define BW_TEST_COMPONENT(Class, Name)                                       \
    inline const ::bw::TypeInfo& Class::staticType() {                       \
        static const ::bw::TypeInfo info = ::bw::buildTypeInfo<Class>(Name); \
        return info;                                                         \
    }                                                                        \
    inline const bool kRegistered##Class = [] {                              \
        ::bw::TypeRegistry::instance().add(&Class::staticType());            \
        return true;                                                         \
    }();

namespace bw {
// Readable values in failure messages.
inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << '(' << v.x << ", " << v.y << ')';
}
}  // namespace bw

namespace bw::test {

// A shared record of what happened, in order ("A:start", "B:update", ...).
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A component that writes its hooks to the journal, counts them, receives the three kinds of
// operation, and runs whatever a test hands it at each hook.
class Probe : public Component {
    BW_COMPONENT(Probe)
  public:
    std::string label = "probe";
    int awakes = 0, enables = 0, disables = 0, starts = 0, updates = 0;
    int downs = 0, drags = 0, ups = 0;
    int pings = 0;
    std::vector<int> numbers;
    std::vector<std::string> taken;  // names of the objects passed to Take
    std::vector<std::string> triggers;
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onPing, onDown, onDrag, onUp;

    void awake() override { note("awake", ++awakes, onAwake); }
    void onEnable() override { note("enable", ++enables, {}); }
    void onDisable() override { note("disable", ++disables, {}); }
    void start() override { note("start", ++starts, onStart); }
    void update() override { note("update", ++updates, onUpdate); }
    bool wantsUpdate() const override { return true; }
    void onPointerDown() override { note("down", ++downs, onDown); }
    void onPointerDrag() override { note("drag", ++drags, onDrag); }
    void onPointerUp() override { note("up", ++ups, onUp); }
    void onTriggerEnter(GameObject& other) override {
        triggers.push_back(other.name() + "/" + other.tag());
        journal().push_back(label + ":trigger " + other.name());
    }

    void Ping() { note("Ping", ++pings, onPing); }
    void Count(int n) {
        numbers.push_back(n);
        journal().push_back(label + ":Count " + std::to_string(n));
    }
    void Take(GameObject* o) {
        taken.push_back(o ? o->name() : "(null)");
        journal().push_back(label + ":Take " + taken.back());
    }

  private:
    void note(const char* what, int, const std::function<void(Probe&)>& hook) {
        journal().push_back(label + ":" + what);
        if (hook) hook(*this);
    }
};

inline void Probe::describe(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.op<&Probe::Ping>("Ping");
    t.op<&Probe::Count>("Count");
    t.op<&Probe::Take>("Take");
}
BW_TEST_COMPONENT(Probe, "Probe")

// A second class with an operation of the same name as Probe's, and one of its own.
class OtherProbe : public Component {
    BW_COMPONENT(OtherProbe)
  public:
    int pings = 0;
    void Ping() {
        ++pings;
        journal().push_back("other:Ping");
    }
};

inline void OtherProbe::describe(TypeBuilder<OtherProbe>& t) {
    t.op<&OtherProbe::Ping>("Ping");
}
BW_TEST_COMPONENT(OtherProbe, "OtherProbe")

// One engine with an empty scene, a sprite catalogue of plain boxes and the log captured.
class World {
  public:
    EngineHost engine;
    Scene* scene = nullptr;
    std::vector<nlohmann::json> events;  // every trace event, in order

    explicit World(std::string_view sceneName = "T") {
        journal().clear();
        engine.trace().addListener([this](const nlohmann::json& e) { events.push_back(e); });
        engine.sprites().add({"box", "", {1, 1}, {0.5f, 0.5f}});
        engine.sprites().add({"wide", "", {2, 1}, {0.5f, 0.5f}});
        engine.sprites().add({"foot", "", {2, 1}, {0.5f, 0.0f}});  // pivot at the bottom edge
        engine.sprites().add({"up", "", {1, 1}, {0.5f, 0.5f}});
        engine.sprites().add({"down", "", {1, 1}, {0.5f, 0.5f}});
        engine.sprites().add({"pressed", "", {1, 1}, {0.5f, 0.5f}});
        for (const char* clip : {"click_down", "click_up", "click_done"}) engine.sounds().add(clip);
        scene = &engine.newScene(sceneName);
    }

    // The scene camera: CameraRig at z -10 looking along +z, 12.8 x 7.2 world units.
    GameObject& camera(Vec3 at = {0, 0, -10}) {
        GameObject* o = scene->create("CameraRig");
        o->setLocalPosition(at);
        o->add<Camera>();
        return *o;
    }

    GameObject& object(const std::string& name, Vec3 at = {}, GameObject* parent = nullptr) {
        GameObject* o = scene->create(name, parent);
        o->setLocalPosition(at);
        return *o;
    }

    // An object with a sprite view and a box collider of the sprite's size, depth 0.
    GameObject& sprite(const std::string& name, Vec3 at = {}, const std::string& spriteName = "box",
                       GameObject* parent = nullptr) {
        GameObject& o = object(name, at, parent);
        o.add<SpriteView>()->sprite = spriteName;
        o.add<BoxCollider>()->fitToSprite();
        return o;
    }

    // Runs the awake and enable hooks of everything built so far; the next frame starts them.
    void finish() { engine.finishLoading(*scene); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame();
    }
    // Steps until the condition holds; the number of frames it took, or -1 after `limit`.
    int stepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            engine.frame();
            if (done()) return i;
        }
        return -1;
    }
    int64_t frame() const { return engine.frameCount(); }

    // Screen pixels of a world point, through the scene's camera.
    Vec2 screen(Vec3 world) const {
        Camera* cam = scene->mainCamera();
        EXPECT_NE(cam, nullptr) << "the scene has no camera";
        return cam ? cam->worldToScreen(world) : Vec2{};
    }

    using T = InputEvent::Type;
    void mouseDown(Vec3 world) { engine.input().push({T::MouseDown, 0, screen(world)}); }
    void mouseMove(Vec3 world) { engine.input().push({T::MouseMove, 0, screen(world)}); }
    void mouseUp(Vec3 world) { engine.input().push({T::MouseUp, 0, screen(world)}); }
    void touchDown(int finger, Vec3 world) {
        engine.input().push({T::TouchDown, finger, screen(world)});
    }
    void touchMove(int finger, Vec3 world) {
        engine.input().push({T::TouchMove, finger, screen(world)});
    }
    void touchUp(int finger, Vec3 world) {
        engine.input().push({T::TouchUp, finger, screen(world)});
    }

    // Texts of the log lines of one kind ("error" or "log").
    std::vector<std::string> lines(const std::string& kind = "error") const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == kind) out.push_back(e["text"].get<std::string>());
        return out;
    }
    // Trace events of one kind, e.g. every "sound" event.
    std::vector<nlohmann::json> traced(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == kind) out.push_back(e);
        return out;
    }
    void forget() { events.clear(); }
};

inline int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Index of the first journal line equal to `line`, or -1.
inline int position(const std::string& line) {
    auto& j = journal();
    auto it = std::find(j.begin(), j.end(), line);
    return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

}  // namespace bw::test
