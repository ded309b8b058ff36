#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace bw {

bool TweenSpec::sameSettings(const TweenSpec& o) const {
    return x == o.x && y == o.y && z == o.z && time == o.time && speed == o.speed &&
           delay == o.delay && ease == o.ease && loop == o.loop && space == o.space &&
           onComplete == o.onComplete && callbackTarget == o.callbackTarget &&
           callbackArg == o.callbackArg;
}

float adjustRotationTarget(float current, float target) {
    float cur = normalizeAngle(current);
    float d = target - cur;
    if (d > 180.0f) return target - 360.0f;
    if (d < -180.0f) return target + 360.0f;
    return target;
}

Vec3 TweenService::read(const Tween& t, const GameObject& o) const {
    switch (t.kind) {
        case TweenKind::Move:
            return t.spec.space == Space::World ? o.position() : o.localPosition();
        case TweenKind::Scale: return o.localScale();
        case TweenKind::Rotate:
            return t.spec.space == Space::World ? o.euler() : o.localEuler();
    }
    return {};
}

void TweenService::add(GameObject& o, TweenKind kind, TweenSpec spec) {
    Tween t;
    t.object = o.ref();
    t.kind = kind;
    t.spec = std::move(spec);
    if (t.spec.delay <= 0.0f) {
        t.spec.delay = 0.0f;
        if (!begin(t, o)) return;
    }
    tweens_.push_back(std::move(t));
}

bool TweenService::begin(Tween& t, GameObject& o) {
    for (auto& other : tweens_) {
        if (other.dead || !other.started || other.kind != t.kind || !(other.object == t.object))
            continue;
        if (!other.paused && other.spec.sameSettings(t.spec)) return false;
        other.dead = true;
    }
    t.started = true;
    t.from = read(t, o);
    t.to = t.from;
    const std::optional<float>* axes[3] = {&t.spec.x, &t.spec.y, &t.spec.z};
    for (int i = 0; i < 3; ++i) {
        if (!*axes[i]) continue;
        float target = **axes[i];
        if (t.kind == TweenKind::Rotate) {
            target = adjustRotationTarget(t.from[i], target);
            t.from[i] = normalizeAngle(t.from[i]);
        }
        t.to[i] = target;
    }
    if (t.spec.speed) {
        float dist = length(t.to - t.from);
        t.duration = *t.spec.speed > 0 ? dist / *t.spec.speed : 0.0;
    } else {
        t.duration = std::max(0.0f, t.spec.time);
    }
    return true;
}

void TweenService::apply(Tween& t, GameObject& o, float progress) {
    float e = ease(t.spec.ease, progress);
    Vec3 v = t.from + (t.to - t.from) * e;
    switch (t.kind) {
        case TweenKind::Move:
            if (t.spec.space == Space::World)
                o.setPosition(v);
            else
                o.setLocalPosition(v);
            break;
        case TweenKind::Scale: o.setLocalScale(v); break;
        case TweenKind::Rotate:
            if (t.spec.space == Space::World)
                o.setEuler(v);
            else
                o.setLocalEuler(v);
            break;
    }
}

void TweenService::pause(const GameObject& o) {
    for (auto& t : tweens_)
        if (t.object == o.ref()) t.paused = true;
}

void TweenService::resume(const GameObject& o) {
    for (auto& t : tweens_)
        if (t.object == o.ref()) t.paused = false;
}

void TweenService::stop(const GameObject& o) {
    for (auto& t : tweens_)
        if (t.object == o.ref()) t.dead = true;
}

bool TweenService::isMoving(const GameObject& o) const {
    for (auto& t : tweens_)
        if (!t.dead && !t.paused && t.object == o.ref()) return true;
    return false;
}

void TweenService::step(double dt) {
    dt_ = dt;
    // Tweens added by callbacks during this pass also take their first step in it.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        GameObject* o = tweens_[i].object.get();
        if (!o) {
            tweens_[i].dead = true;  // its object is gone: no callback (paused or not)
            continue;
        }
        if (tweens_[i].paused) continue;
        Tween& t = tweens_[i];
        ++t.frames;
        double clock = static_cast<double>(t.frames) * dt;
        if (!t.started) {
            if (!timeReached(clock, t.spec.delay)) continue;
            Tween copy = t;
            t.dead = true;  // begin() must not see it as its own rival
            if (!begin(copy, *o)) continue;
            copy.dead = false;
            tweens_[i] = std::move(copy);
        }
        Tween& run = tweens_[i];
        double elapsed = std::max(0.0, clock - run.spec.delay);
        if (run.duration <= 0.0 || (run.spec.loop == LoopMode::None && timeReached(elapsed, run.duration))) {
            if (run.spec.loop != LoopMode::None && run.duration <= 0.0) {
                apply(run, *o, 1.0f);
                continue;
            }
            apply(run, *o, 1.0f);
            run.dead = true;
            if (!run.spec.onComplete.empty()) {
                ObjectRef target = run.spec.callbackTarget.isNull() ? run.object : run.spec.callbackTarget;
                std::string op = run.spec.onComplete;
                Arg arg = run.spec.callbackArg;
                scene_.engine().invoke(target, op, arg);
            }
            continue;
        }
        double rounds = elapsed / run.duration;
        float p;
        if (run.spec.loop == LoopMode::Loop) {
            p = static_cast<float>(rounds - std::floor(rounds));
        } else if (run.spec.loop == LoopMode::PingPong) {
            double phase = std::fmod(rounds, 2.0);
            p = static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
        } else {
            p = static_cast<float>(rounds);
        }
        apply(run, *o, p);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                  tweens_.end());
}

}  // namespace bw
