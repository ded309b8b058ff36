#pragma once
// The tween service: moves, scales and rotates objects over time.
//  - A rotation target more than 180 degrees from the current angle (read in 0..360) is
//    brought one turn nearer, once.
//  - A new tween of one kind on an object replaces the one of that kind it has, unless that
//    one is moving and every setting of the two is equal: then the new one is dropped.
//  - A delayed tween takes its start values and applies that rule when its delay is over.
//  - Pause, resume and stop act on every tween of an object, delayed ones included.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/easing.h"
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
    size_t count() const { return tweens_.size(); }

    // Advances every tween by one frame of dt seconds.
    void step(double dt);
    void clear() { tweens_.clear(); }

private:
    struct Tween {
        ObjectRef object;
        TweenKind kind;
        TweenSpec spec;
        int64_t frames = 0;  // frames counted while not paused
        bool started = false;
        bool paused = false;
        bool dead = false;
        Vec3 from{};
        Vec3 to{};
        double duration = 0;
    };
    // Takes the start values and applies the replacement rule; false when dropped.
    bool begin(Tween& t, GameObject& o);
    void apply(Tween& t, GameObject& o, float progress);
    Vec3 read(const Tween& t, const GameObject& o) const;

    Scene& scene_;
    std::vector<Tween> tweens_;
    double dt_ = 1.0 / 60.0;
};

// The one-turn rule for a rotation target seen from the current angle.
float adjustRotationTarget(float current, float target);

}  // namespace bw
