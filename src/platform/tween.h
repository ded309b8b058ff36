#pragma once
// The tween service: moves, scales and rotates objects over time.
//  - A rotation target more than 180 degrees from the current angle (read in 0..360) is
//    brought one turn nearer, once.
//  - A new tween of one kind on an object replaces the one of that kind it has, unless that
//    one is moving and every setting of the two is equal: then the new one is dropped.
//  - A delayed tween takes its start values and applies that rule when its delay is over.
//  - Pause, resume and stop act on every tween of an object, delayed ones included.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/easing.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/operation.h"

namespace bw {

class Scene;

enum class TweenKind { Move, Scale, Rotate };
enum class Space { World, Local };
enum class LoopMode { None, Loop, PingPong };

struct TweenSpec {
    std::optional<float> x, y, z;
    float time = 1.0f;
    std::optional<float> speed;  // units (or degrees) a second, in place of the time
    float delay = 0.0f;
    Ease ease = Ease::OutExpo;
    LoopMode loop = LoopMode::None;
    Space space = Space::World;  // scale tweens always work on the local scale
    std::string onComplete;      // operation invoked by name when the tween ends
    ObjectRef callbackTarget;    // the tweened object itself when empty
    Arg callbackArg;

    bool sameSettings(const TweenSpec& o) const;
};

class TweenService {
  public:
    explicit TweenService(Scene& scene) : scene_(scene) {}

    void move(GameObject& o, TweenSpec spec) { add(o, TweenKind::Move, std::move(spec)); }
    void scale(GameObject& o, TweenSpec spec) { add(o, TweenKind::Scale, std::move(spec)); }
    void rotate(GameObject& o, TweenSpec spec) { add(o, TweenKind::Rotate, std::move(spec)); }
    void add(GameObject& o, TweenKind kind, TweenSpec spec);

    void pause(const GameObject& o);
    void resume(const GameObject& o);
    void stop(const GameObject& o);
    // Whether the object has a tween that is not paused (delayed ones count).
    bool isMoving(const GameObject& o) const;
    size_t count() const { return steps_.size(); }

    // Advances every tween by one frame of dt seconds.
    void step(double dt);
    void clear();

  private:
    // What a tween writes.
    enum class Target : uint8_t { LocalPosition, Position, LocalScale, LocalEuler, Euler };
    // How a started tween runs, settled when it starts.
    enum class Run : uint8_t {
        Once,
        Loop,
        PingPong,
        Instant,  // no time and no loop: at its end in its first step
        Held,     // a loop of no time: stays at its end
    };
    enum Flag : uint8_t { Started = 1, Paused = 2, Dead = 4 };
    // What a step reads of a tween, kept small and together; the request itself is in specs_.
    struct Step {
        ObjectRef object;
        Vec3 from{};
        Vec3 delta{};  // to the target
        // The frames it has counted while not paused are passes_ - base: whole numbers, exact up
        // to 2^53. A running tween's record is then only read by a step, never written.
        double base = 0;
        double duration = 0;       // seconds: a float time, or a float distance over a float speed
        double delay = 0;          // seconds, a float's value
        EaseMany curve = nullptr;  // eases a run of tweens on one curve at once
        uint32_t spec = 0;         // its request in specs_
        Target target = Target::LocalPosition;
        Run run = Run::Once;
        uint8_t flags =
            0;  // Started, Paused, Dead: one byte, so a running one is found by one test

        bool started() const { return flags & Started; }
        bool paused() const { return flags & Paused; }
        bool dead() const { return flags & Dead; }
        void mark(uint8_t flag) { flags |= flag; }
        void unmark(uint8_t flag) { flags &= static_cast<uint8_t>(~flag); }
    };
    static TweenKind kindOf(Target target);
    enum class Turn : uint8_t { Move, Keep, Drop };
    // This step of a tween that is not simply running: its frame counted unless paused, and
    // started when due.
    Turn prepare(Step& t, GameObject* o, double dt, size_t at);
    // Whether a waiting tween starts at this clock; a dropped one reads as dead.
    bool startsNow(Step& t, GameObject& o, double clock, size_t at);
    // Takes the start values and applies the replacement rule; false when dropped.
    bool begin(Step& t, const TweenSpec& spec, GameObject& o);
    // The started tween of that kind of that object, if it has one (it has at most one).
    Step* running(ObjectRef object, TweenKind kind);
    void setRunning(const Step& t, size_t at);
    // The end of steps_[i], its final value applied: its callback, once.
    void finish(size_t i);
    // Where a started tween is after `frames`: false at its end (a run of Once that has reached
    // it, or Instant), when it ends in this step.
    static bool progressAt(const Step& t, double frames, double dt, float& progress);
    // What a run of simply running tweens on one curve from t writes: each one's object and its
    // eased value. How many there are, 0 when t itself is not one.
    static constexpr size_t kBatch = 16;
    struct Batch {
        GameObject* objects[kBatch];
        float eased[kBatch];
    };
    size_t easeRun(Step* t, const Step* end, SlotTable<GameObject>::View objects, double dt,
                   Batch& batch) const;
    static void apply(const Step& t, GameObject& o, float eased);
    static void moveInTheWorld(const Step& t, GameObject& o, float eased);
    static void write(const Step& t, GameObject& o, float eased);
    static Vec3 read(const Step& t, const GameObject& o);
    uint32_t keepSpec(TweenSpec spec);
    void dropSpec(uint32_t spec);

    double frames(const Step& t) const { return passes_ - t.base; }

    Scene& scene_;
    double passes_ = 0;  // steps begun
    bool stepping_ = false;
    std::vector<Step> steps_;  // in the order they were requested
    std::vector<TweenSpec> specs_;
    std::vector<uint32_t> freeSpecs_;
    // By an object's slot and a kind: the place in steps_ of its started tween, plus one (0 for
    // none). An entry may be out of date; running() checks what it finds there.
    std::vector<std::array<uint32_t, 3>> running_;
};

// The one-turn rule for a rotation target seen from the current angle.
float adjustRotationTarget(float current, float target);

}  // namespace bw
