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

TweenKind TweenService::kindOf(Target target) {
    switch (target) {
        case Target::LocalPosition:
        case Target::Position:
            return TweenKind::Move;
        case Target::LocalScale:
            return TweenKind::Scale;
        case Target::LocalEuler:
        case Target::Euler:
            break;
    }
    return TweenKind::Rotate;
}

Vec3 TweenService::read(const Step& t, const GameObject& o) {
    switch (t.target) {
        case Target::LocalPosition:
            return o.localPosition();
        case Target::Position:
            return o.position();
        case Target::LocalScale:
            return o.localScale();
        case Target::LocalEuler:
            return o.localEuler();
        case Target::Euler:
            return o.euler();
    }
    return {};
}

void TweenService::write(const Step& t, GameObject& o, float eased) {
    Vec3 v = t.from + t.delta * eased;
    switch (t.target) {
        case Target::LocalPosition:
            o.setLocalPosition(v);
            break;
        case Target::Position:
            o.setPosition(v);
            break;
        case Target::LocalScale:
            o.setLocalScale(v);
            break;
        case Target::LocalEuler:
            o.setLocalEuler(v);
            break;
        case Target::Euler:
            o.setEuler(v);
            break;
    }
}

// The eased value, written; positions, the most common, without a further call.
[[gnu::always_inline]] inline void TweenService::apply(const Step& t, GameObject& o, float eased) {
    if (t.target == Target::LocalPosition) {
        o.setLocalPosition(t.from + t.delta * eased);
    } else if (t.target == Target::Position) {
        // The point is made in the branch that uses it: made before the test, it was kept in
        // memory for the rare call.
        if (const Mat4* inv = o.keptParentInverse()) [[likely]]
            o.setLocalPosition(inv->transformPoint(t.from + t.delta * eased));
        else
            moveInTheWorld(t, o, eased);
    } else {
        write(t, o, eased);
    }
}

// A world move that is not simply through the parent's kept inverse.
[[gnu::cold, gnu::noinline]] void TweenService::moveInTheWorld(const Step& t, GameObject& o,
                                                               float eased) {
    o.setPosition(t.from + t.delta * eased);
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
    return !t.dead() && t.started() && kindOf(t.target) == kind && t.object == object ? &t
                                                                                      : nullptr;
}

void TweenService::setRunning(const Step& t, size_t at) {
    uint32_t slot = t.object.id().index;
    if (slot >= running_.size()) running_.resize(slot + 1);
    running_[slot][static_cast<size_t>(kindOf(t.target))] = static_cast<uint32_t>(at + 1);
}

void TweenService::add(GameObject& o, TweenKind kind, TweenSpec spec) {
    bool world = spec.space == Space::World;
    Step t;
    t.object = o.ref();
    switch (kind) {
        case TweenKind::Move:
            t.target = world ? Target::Position : Target::LocalPosition;
            break;
        case TweenKind::Scale:
            t.target = Target::LocalScale;
            break;
        case TweenKind::Rotate:
            t.target = world ? Target::Euler : Target::LocalEuler;
            break;
    }
    t.curve = easeManyFunction(spec.ease);
    // One added by a callback of a step takes its first frame in that step.
    t.base = stepping_ ? passes_ - 1 : passes_;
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
    const TweenKind kind = kindOf(t.target);
    if (Step* other = running(t.object, kind); other && other != &t) {
        if (!other->paused() && specs_[other->spec].sameSettings(spec)) return false;
        other->mark(Dead);
    }
    t.mark(Started);
    t.from = read(t, o);
    Vec3 to = t.from;
    const std::optional<float>* axes[3] = {&spec.x, &spec.y, &spec.z};
    for (int i = 0; i < 3; ++i) {
        if (!*axes[i]) continue;
        float target = **axes[i];
        if (kind == TweenKind::Rotate) {
            target = adjustRotationTarget(t.from[i], target);
            t.from[i] = normalizeAngle(t.from[i]);
        }
        to[i] = target;
    }
    t.delta = to - t.from;
    if (spec.speed) {
        float dist = length(t.delta);
        t.duration = *spec.speed > 0 ? dist / *spec.speed : 0.0f;
    } else {
        t.duration = std::max(0.0f, spec.time);
    }
    if (t.duration <= 0.0)
        t.run = spec.loop == LoopMode::None ? Run::Instant : Run::Held;
    else
        t.run = spec.loop == LoopMode::Loop       ? Run::Loop
                : spec.loop == LoopMode::PingPong ? Run::PingPong
                                                  : Run::Once;
    return true;
}

bool TweenService::startsNow(Step& t, GameObject& o, double clock, size_t at) {
    if (!timeReached(clock, t.delay)) return false;
    if (!begin(t, specs_[t.spec], o)) {
        t.mark(Dead);
        return false;
    }
    setRunning(t, at);
    return true;
}

void TweenService::pause(const GameObject& o) {
    for (auto& t : steps_)
        if (t.object == o.ref()) t.mark(Paused);
}

void TweenService::resume(const GameObject& o) {
    for (auto& t : steps_)
        if (t.object == o.ref()) t.unmark(Paused);
}

void TweenService::stop(const GameObject& o) {
    for (auto& t : steps_)
        if (t.object == o.ref()) t.mark(Dead);
}

bool TweenService::isMoving(const GameObject& o) const {
    for (auto& t : steps_)
        if (!t.dead() && !t.paused() && t.object == o.ref()) return true;
    return false;
}

void TweenService::clear() {
    steps_.clear();
    specs_.clear();
    freeSpecs_.clear();
    running_.clear();
}

namespace {

// The part of the current round gone by, as a fraction of it.
float fraction(double rounds) {
    // Rounds are never negative, and below 2^62 their whole part is their conversion to an
    // integer: the value std::floor gives, in fewer instructions.
    double whole =
        rounds < 0x1p62 ? static_cast<double>(static_cast<int64_t>(rounds)) : std::floor(rounds);
    return static_cast<float>(rounds - whole);
}

float there(double rounds) {
    double phase = std::fmod(rounds, 2.0);
    return static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
}

}  // namespace

TweenService::Turn TweenService::prepare(Step& t, GameObject* o, double dt, size_t at) {
    if (!o || t.dead())
        return Turn::Drop;  // stopped or replaced, or its object is gone (no callback then)
    if (t.paused()) {
        t.base += 1;  // a frame not counted
        return Turn::Keep;
    }
    if (startsNow(t, *o, frames(t) * dt, at)) return Turn::Move;
    return t.dead() ? Turn::Drop : Turn::Keep;  // dead when dropped at its start
}

[[gnu::always_inline]] inline bool TweenService::progressAt(const Step& t, double frames, double dt,
                                                            float& progress) {
    double elapsed = frames * dt - t.delay;
    elapsed = elapsed > 0.0 ? elapsed : 0.0;
    double duration = t.duration;
    // The common runs first, by plain tests rather than a table.
    if (t.run == Run::Once && !timeReached(elapsed, duration))
        progress = static_cast<float>(elapsed / duration);
    else if (t.run == Run::Loop)
        progress = fraction(elapsed / duration);
    else if (t.run == Run::PingPong)
        progress = there(elapsed / duration);
    else if (t.run == Run::Held)
        progress = 1.0f;
    else
        return false;
    return true;
}

size_t TweenService::easeRun(Step* t, const Step* end, SlotTable<GameObject>::View objects,
                             double dt, Batch& batch) const {
    // Nothing in a run calls back, and each value depends on its own record alone, so the run
    // is eased before any of it is written: the curve's chains of many tweens overlap. Its
    // objects are found here too, so that they are on their way in while the curve runs.
    float progress[kBatch];
    const EaseMany curve = t->curve;
    const size_t most = std::min(kBatch, static_cast<size_t>(end - t));
    size_t n = 0;
    for (; n < most; ++n) {
        Step& s = t[n];
        if (s.flags != Started || s.curve != curve) break;
        GameObject* o = objects.get(s.object.id());
        if (!o) break;
        if (!progressAt(s, frames(s), dt, progress[n])) break;
        __builtin_prefetch(o, 1);
        batch.objects[n] = o;
    }
    if (n) curve(progress, batch.eased, n);
    return n;
}

void TweenService::step(double dt) {
    static_assert(sizeof(Step) <= 72, "every step of every tween reads one");
    // Taken again after a callback, which may add objects and tweens.
    SlotTable<GameObject>::View objects = objectTable().view();
    passes_ += 1;
    stepping_ = true;
    Step* first = steps_.data();
    Step* end = first + steps_.size();
    // Ended tweens are left out as the pass goes: the rest move down, keeping their order, and
    // the place they leave reads as ended for the callbacks of this pass. Tweens added by those
    // callbacks also take their first step in it.
    Step* kept = first;
    auto keep = [&](Step* t) {
        if (kept != t) {
            *kept = *t;
            t->mark(Dead);
            if (kept->started()) setRunning(*kept, static_cast<size_t>(kept - first));
        }
        ++kept;
    };
    Batch batch;
    for (Step* t = first; t != end;) {
        if (size_t n = easeRun(t, end, objects, dt, batch)) [[likely]] {
            // Written in order: a world move reads its parent, which a tween before it may move.
            // No tween of a run leaves, so the places kept are the run's own when the first is.
            if (kept == t) [[likely]] {
                for (size_t i = 0; i < n; ++i) apply(t[i], *batch.objects[i], batch.eased[i]);
                t += n;
                kept += n;
                continue;
            }
            for (size_t i = 0; i < n; ++i, ++t) {
                apply(*t, *batch.objects[i], batch.eased[i]);
                keep(t);
            }
            continue;
        }
        GameObject* o = objects.get(t->object.id());
        Turn turn = Turn::Move;
        if (!o || t->flags != Started) turn = prepare(*t, o, dt, static_cast<size_t>(t - first));
        if (turn == Turn::Drop) {
            dropSpec(t->spec);
            ++t;
            continue;
        }
        if (turn == Turn::Move) {
            float progress = 1.0f, value;
            bool ends = !progressAt(*t, frames(*t), dt, progress);
            t->curve(&progress, &value, 1);
            apply(*t, *o, value);
            if (ends) {
                size_t at = static_cast<size_t>(t - first),
                       keptAt = static_cast<size_t>(kept - first);
                finish(at);
                objects = objectTable().view();
                first = steps_.data();
                end = first + steps_.size();
                t = first + at;
                kept = first + keptAt;
                dropSpec(t->spec);
                ++t;
                continue;
            }
        }
        keep(t);
        ++t;
    }
    steps_.resize(static_cast<size_t>(kept - first));
    stepping_ = false;
}

void TweenService::finish(size_t i) {
    Step& t = steps_[i];
    t.mark(Dead);
    TweenSpec& spec = specs_[t.spec];
    if (spec.onComplete.empty()) return;
    ObjectRef target = spec.callbackTarget.isNull() ? t.object : spec.callbackTarget;
    std::string op = std::move(spec.onComplete);
    Arg arg = spec.callbackArg;
    // The call may add tweens, so nothing of steps_ or specs_ is held across it.
    scene_.engine().invoke(target, op, arg);
}

}  // namespace bw
