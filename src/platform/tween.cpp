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

Vec3 TweenService::read(const Step& t, const GameObject& o) const {
    switch (t.kind) {
        case TweenKind::Move: return t.world ? o.position() : o.localPosition();
        case TweenKind::Scale: return o.localScale();
        case TweenKind::Rotate: return t.world ? o.euler() : o.localEuler();
    }
    return {};
}

uint32_t TweenService::keepSpec(TweenSpec spec) {
    if (freeSpecs_.empty()) {
        specs_.push_back(std::move(spec));
        return static_cast<uint32_t>(specs_.size() - 1);
    }
    uint32_t i = freeSpecs_.back();
    freeSpecs_.pop_back();
    specs_[i] = std::move(spec);
    return i;
}

void TweenService::dropSpec(uint32_t spec) {
    specs_[spec] = {};
    freeSpecs_.push_back(spec);
}

TweenService::Step* TweenService::running(ObjectRef object, TweenKind kind) {
    uint32_t slot = object.id().index;
    if (slot >= running_.size()) return nullptr;
    uint32_t at = running_[slot][static_cast<size_t>(kind)];
    if (at == 0 || at > steps_.size()) return nullptr;
    Step& t = steps_[at - 1];
    return !t.dead && t.started && t.kind == kind && t.object == object ? &t : nullptr;
}

void TweenService::setRunning(const Step& t, size_t at) {
    uint32_t slot = t.object.id().index;
    if (slot >= running_.size()) running_.resize(slot + 1);
    running_[slot][static_cast<size_t>(t.kind)] = static_cast<uint32_t>(at + 1);
}

void TweenService::add(GameObject& o, TweenKind kind, TweenSpec spec) {
    Step t;
    t.object = o.ref();
    t.kind = kind;
    t.ease = spec.ease;
    t.loop = spec.loop;
    t.world = spec.space == Space::World && kind != TweenKind::Scale;
    if (spec.delay <= 0.0f) {
        spec.delay = 0.0f;
        if (!begin(t, spec, o)) return;
        setRunning(t, steps_.size());
    }
    t.delay = spec.delay;
    t.spec = keepSpec(std::move(spec));
    steps_.push_back(t);
}

bool TweenService::begin(Step& t, const TweenSpec& spec, GameObject& o) {
    if (Step* other = running(t.object, t.kind); other && other != &t) {
        if (!other->paused && specs_[other->spec].sameSettings(spec)) return false;
        other->dead = true;
    }
    t.started = true;
    t.from = read(t, o);
    t.to = t.from;
    const std::optional<float>* axes[3] = {&spec.x, &spec.y, &spec.z};
    for (int i = 0; i < 3; ++i) {
        if (!*axes[i]) continue;
        float target = **axes[i];
        if (t.kind == TweenKind::Rotate) {
            target = adjustRotationTarget(t.from[i], target);
            t.from[i] = normalizeAngle(t.from[i]);
        }
        t.to[i] = target;
    }
    if (spec.speed) {
        float dist = length(t.to - t.from);
        t.duration = *spec.speed > 0 ? dist / *spec.speed : 0.0f;
    } else {
        t.duration = std::max(0.0f, spec.time);
    }
    return true;
}

void TweenService::apply(const Step& t, GameObject& o, float progress) const {
    float e = ease(t.ease, progress);
    Vec3 v = t.from + (t.to - t.from) * e;
    switch (t.kind) {
        case TweenKind::Move:
            if (t.world)
                o.setPosition(v);
            else
                o.setLocalPosition(v);
            break;
        case TweenKind::Scale: o.setLocalScale(v); break;
        case TweenKind::Rotate:
            if (t.world)
                o.setEuler(v);
            else
                o.setLocalEuler(v);
            break;
    }
}

void TweenService::pause(const GameObject& o) {
    for (auto& t : steps_)
        if (t.object == o.ref()) t.paused = true;
}

void TweenService::resume(const GameObject& o) {
    for (auto& t : steps_)
        if (t.object == o.ref()) t.paused = false;
}

void TweenService::stop(const GameObject& o) {
    for (auto& t : steps_)
        if (t.object == o.ref()) t.dead = true;
}

bool TweenService::isMoving(const GameObject& o) const {
    for (auto& t : steps_)
        if (!t.dead && !t.paused && t.object == o.ref()) return true;
    return false;
}

void TweenService::clear() {
    steps_.clear();
    specs_.clear();
    freeSpecs_.clear();
    running_.clear();
}

void TweenService::step(double dt) {
    static_assert(sizeof(Step) <= 56, "every step of every tween reads one");
    const SlotTable<GameObject>& objects = objectTable();
    // Ended tweens are left out as the pass goes: the rest move down, keeping their order, and
    // the place they leave reads as ended for the callbacks of this pass. Tweens added by those
    // callbacks also take their first step in it.
    size_t kept = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (!stepOne(i, objects.get(steps_[i].object.id()), dt)) {
            dropSpec(steps_[i].spec);
            continue;
        }
        if (kept != i) {
            steps_[kept] = steps_[i];
            steps_[i].dead = true;
            if (steps_[kept].started) setRunning(steps_[kept], kept);
        }
        ++kept;
    }
    steps_.resize(kept);
}

bool TweenService::stepOne(size_t i, GameObject* o, double dt) {
    Step& t = steps_[i];
    if (t.dead) return false;
    if (!o) return false;  // its object is gone: no callback (paused or not)
    if (t.paused) return true;
    ++t.frames;
    double clock = static_cast<double>(t.frames) * dt;
    if (!t.started) {
        if (!timeReached(clock, t.delay)) return true;
        if (!begin(t, specs_[t.spec], *o)) return false;
        setRunning(t, i);
    }
    double elapsed = std::max(0.0, clock - t.delay);
    double duration = t.duration;
    if (duration <= 0.0 || (t.loop == LoopMode::None && timeReached(elapsed, duration))) {
        apply(t, *o, 1.0f);
        if (t.loop != LoopMode::None && duration <= 0.0) return true;
        t.dead = true;
        TweenSpec& spec = specs_[t.spec];
        if (!spec.onComplete.empty()) {
            ObjectRef target = spec.callbackTarget.isNull() ? t.object : spec.callbackTarget;
            std::string op = std::move(spec.onComplete);
            Arg arg = spec.callbackArg;
            // The call may add tweens, so nothing of steps_ or specs_ is held across it.
            scene_.engine().invoke(target, op, arg);
        }
        return false;
    }
    double rounds = elapsed / duration;
    float p;
    if (t.loop == LoopMode::Loop) {
        p = static_cast<float>(rounds - std::floor(rounds));
    } else if (t.loop == LoopMode::PingPong) {
        double phase = std::fmod(rounds, 2.0);
        p = static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
    } else {
        p = static_cast<float>(rounds);
    }
    apply(t, *o, p);
    return true;
}

}  // namespace bw
