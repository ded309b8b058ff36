/*
 * Plays a script against the engine one frame at a time, as a coroutine that pauses after each
 * frame. begin() notes which trace events the script will ask about and sets up play(), and each
 * advance() carries it to the next pause; run() and resume() simply advance to the end. step()
 * turns a command into input events, frames and checks. Two exceptions end a script early: Stop
 * for a failure with its status, Halt for a quit game or a spent time limit. play() turns both
 * into result_.
 */
#include "runner/runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/game_state_fields.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/content_file.h"
#include "platform/engine_host.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw::runner {

namespace {

// Thrown to end the script with a failure. Status 1 is for a check that failed in the game, 2 for
// a script or setup that cannot work.
struct Stop {
    int status;
    std::string message;
};

// The game quit or the time limit ran out: the script ends here.
struct Halt {};

// Uses the stream's default of six significant digits without trailing zeros: 0.5 prints as 0.5.
// Meant for messages, not for comparing.
std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// The first function is the filter and the second stores. Both read readsLog_ and eventKinds_,
// which readFor() fills, so nothing is kept until a script is begun. They capture `this`, so the
// listener must be removed before the runner goes.
Runner::Runner(EngineHost& engine) : engine_(engine) {
    // Only what a check of the script reads is kept, and only that is made into JSON: the
    // other events of a run cost the runner nothing.
    listener_ = engine_.trace().addListener(
        [this](std::string_view kind) { return reads(kind); },
        [this](const TraceEvent& e) {
            if (readsLog_ && (e.kind == "log" || e.kind == "error")) {
                const TraceValue* text = e.field("text");
                logLines_.emplace_back(text ? text->text() : "");
                // Drops the oldest line beyond 10000, which bounds the memory of a long run; the
                // events below get the same bound.
                if (logLines_.size() > 10000) logLines_.pop_front();
            }
            // Not an `else`: a log event belongs in both queues when the script also asks for an
            // event of that kind.
            if (std::find(eventKinds_.begin(), eventKinds_.end(), e.kind) != eventKinds_.end()) {
                events_.push_back(e.line());
                if (events_.size() > 10000) events_.pop_front();
            }
        });
}

Runner::~Runner() {
    engine_.trace().removeListener(listener_);
}

bool Runner::reads(std::string_view kind) const {
    if (readsLog_ && (kind == "log" || kind == "error")) return true;
    return std::find(eventKinds_.begin(), eventKinds_.end(), kind) != eventKinds_.end();
}

// Must run before the commands play, because events traced earlier than this are not stored. Kinds
// are only added, so a resumed runner goes on collecting what its earlier commands asked for.
void Runner::readFor(const std::vector<Command>& commands) {
    using K = Condition::Kind;
    for (const Command& c : commands) {
        if (!c.condition) continue;
        const Condition& cond = *c.condition;
        if (cond.kind == K::Log || cond.kind == K::NoLog) readsLog_ = true;
        if ((cond.kind == K::Event || cond.kind == K::NoEvent) &&
            std::find(eventKinds_.begin(), eventKinds_.end(), cond.name) == eventKinds_.end())
            eventKinds_.push_back(cond.name);
    }
}

// A passing Event check uses up what it matched, while NoEvent leaves the queue as it is. `why`
// may be null.
bool Runner::checkEvent(const Condition& cond, std::string* why) {
    auto fits = [&](const nlohmann::json& e) {
        if (e["ev"] != cond.name) return false;
        for (const auto& [key, value] : cond.fields) {
            auto it = e.find(key);
            if (it == e.end()) return false;
            // A string is compared by its bare text, anything else by its JSON form, so a number 3
            // matches `3` and a true matches `true`. Fields of the event that the script does not
            // name are ignored.
            if ((it->is_string() ? it->get<std::string>() : it->dump()) != value) return false;
        }
        return true;
    };
    auto it = std::find_if(events_.begin(), events_.end(), fits);
    bool found = it != events_.end();
    if (cond.kind == Condition::Kind::Event) {
        if (found) {
            // Removes the match and all before it, so checks follow the order of the trace. With
            // A, B, A stored, a check for B leaves only the second A.
            events_.erase(events_.begin(), it + 1);
            return true;
        }
        if (why) {
            std::string wanted = "'" + cond.name + "'";
            for (const auto& [key, value] : cond.fields) wanted += " " + key + "=" + value;
            // What was traced of the kind, to show what came instead.
            std::string seen;
            for (const auto& e : events_)
                if (e["ev"] == cond.name) seen = e.dump();
            *why =
                "no " + wanted + " event traced" + (seen.empty() ? "" : "; the last one: " + seen);
        }
        return false;
    }
    if (found && why) *why = "traced: " + it->dump();
    return !found;
}

void Runner::setScreenshots(std::string dir, ScreenshotWriter* writer) {
    shotsDir_ = std::move(dir);
    shots_ = writer;
}

int Runner::framesFor(double seconds) const {
    return static_cast<int>(std::ceil(seconds / engine_.deltaTime() - 1e-6));
}

// The one place where the runner advances the engine. It throws Halt after the frame in which the
// game quit or the limit was reached, so that frame has run in full.
void Runner::runFrame() {
    // Once stopped, the runner stays stopped: any later request for a frame halts without touching
    // the engine.
    if (stopped_) throw Halt{};
    // The observer gets the real time the frame took, in seconds, not game time.
    if (observer_) {
        auto t0 = std::chrono::steady_clock::now();
        engine_.frame();
        observer_(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    } else {
        engine_.frame();
    }
    if (engine_.quitRequested() || (limit_ && engine_.time() >= *limit_ - 1e-9)) {
        stopped_ = true;
        throw Halt{};
    }
}

// A frame, then a pause for the front end before anything else happens.
Steps Runner::frame() {
    runFrame();
    co_await NextStep{};
}

Steps Runner::frames(int n) {
    for (int i = 0; i < n; ++i) co_await frame();
}

Steps Runner::waitSeconds(double s) {
    co_await frames(framesFor(s));
}

// Always throws, and callers depend on it: they use a pointer right after a null check that ends
// in fail(). The message gives the script, the line, the reason and the command as written.
void Runner::fail(int status, const Command& c, const std::string& what) {
    throw Stop{status, script_ + ":" + std::to_string(c.line) + ": " + what + " (" + c.text + ")"};
}

// Never returns null; a missing object or scene ends the script with status 1. The pointer is
// fresh only for now, so commands that span frames look the object up again.
GameObject* Runner::object(const std::string& name, const Command& c) {
    Scene* s = engine_.scene();
    GameObject* o = s ? s->findAny(name) : nullptr;
    if (!o) fail(1, c, "no object '" + name + "' in scene '" + (s ? s->name() : "") + "'");
    return o;
}

// Turns a script position into screen coordinates. A plain position is a world point; with an
// object named, x and y are offsets from it.
Vec2 Runner::screenOf(const Position& p, const Command& c) {
    Scene* s = engine_.scene();
    Camera* cam = s ? s->mainCamera() : nullptr;
    if (!cam) fail(1, c, "the scene has no camera");
    Vec3 world{static_cast<float>(p.x), static_cast<float>(p.y), 0};
    if (p.isObject()) {
        GameObject* o = object(p.object, c);
        if (!o->activeInHierarchy())
            fail(1, c, "'" + p.object + "' is not active: a child cannot touch it");
        auto* box = o->get<BoxCollider>();
        // The collider's centre is preferred to the object's origin, as the two may differ. With
        // the centre at (2, 1) and an offset of (0.5, 0), the point is (2.5, 1).
        Vec3 at = box ? box->worldCenter() : o->position();
        world = {at.x + static_cast<float>(p.x), at.y + static_cast<float>(p.y), 0};
    }
    Vec2 screen = cam->worldToScreen(world);
    // The edges themselves still count as in view.
    if (screen.x < 0 || screen.x > kScreenWidth || screen.y < 0 || screen.y > kScreenHeight)
        fail(
            1, c,
            "(" + fmt(world.x) + ", " + fmt(world.y) + ") is out of view: a child cannot touch it");
    return screen;
}

// Works on the pointer chosen by current_, as do moveTo() and release(). The event is only queued
// here; the caller must run a frame for the game to act on it.
void Runner::press(Vec2 at) {
    Pointer& p = pointer();
    p.at = at;
    p.down = true;
    using T = InputEvent::Type;
    if (current_ != kMouse)
        engine_.input().push({T::TouchDown, current_, at});
    else
        engine_.input().push({T::MouseDown, 0, at});
}

// A mouse reports movement with its button up or down, a finger only while it touches. The new
// place is remembered in both cases, so a later timed move starts from it.
void Runner::moveTo(Vec2 at) {
    Pointer& p = pointer();
    p.at = at;
    using T = InputEvent::Type;
    if (current_ != kMouse) {
        if (p.down) engine_.input().push({T::TouchMove, current_, at});
    } else {
        engine_.input().push({T::MouseMove, 0, at});
    }
}

void Runner::release() {
    Pointer& p = pointer();
    // A pointer that is already up sends nothing, which lets releaseAll() call this for each one.
    if (!p.down) return;
    p.down = false;
    using T = InputEvent::Type;
    if (current_ != kMouse)
        engine_.input().push({T::TouchUp, current_, p.at});
    else
        engine_.input().push({T::MouseUp, 0, p.at});
}

void Runner::releaseAll() {
    // release() acts on the current pointer, so the selection is moved over each one in turn and
    // then put back.
    const int was = current_;
    for (auto& [id, p] : pointers_) {
        current_ = id;
        release();
    }
    current_ = was;
}

// Moves in a straight line with one equal step a frame. Counting from 1 to n makes the last step
// land exactly on `to`; with 30 frames the first covers 1/30 of the way. At least one step is
// made, even for zero seconds.
Steps Runner::moveOver(Vec2 from, Vec2 to, double seconds) {
    int n = std::max(1, framesFor(seconds));
    for (int i = 1; i <= n; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        moveTo(from + (to - from) * k);
        co_await frame();
    }
}

// Finds the scene after the current one in the build's list and returns it as an ordinary Scene
// condition. It has to be called before waiting, since the answer changes with the current scene.
Condition Runner::nextScene(const Command& c) {
    const std::vector<std::string>& list = engine_.build().scenes;
    std::string now = engine_.scene() ? engine_.scene()->name() : "";
    auto at = std::find(list.begin(), list.end(), now);
    if (at == list.end() || at + 1 == list.end())
        fail(2, c,
             "'" + now + "' has no next scene in the build's list: wait-for scene NAME says which");
    Condition next;
    next.kind = Condition::Kind::Scene;
    next.name = *(at + 1);
    return next;
}

// Tests a condition against this moment and runs no frame. `why` may be null, and its text means
// something only when the result is false. Passing Log and Event checks use up what they matched,
// so asking twice is not the same as asking once.
bool Runner::check(const Condition& cond, std::string* why) {
    // Checks run every frame of a wait and nearly always pass: the message is made only for a
    // failure that will be shown.
    using K = Condition::Kind;
    Scene* s = engine_.scene();
    auto explain = [why](auto&& message) {
        if (why) *why = message();
    };
    auto find = [&](const std::string& n) -> GameObject* {
        GameObject* o = s ? s->findAny(n) : nullptr;
        if (!o) explain([&] { return "no object '" + n + "'"; });
        return o;
    };
    auto yesNo = [](bool b) { return std::string(b ? "true" : "false"); };
    switch (cond.kind) {
        case K::Scene: {
            std::string_view now = s ? std::string_view(s->name()) : std::string_view();
            explain([&] { return "the scene is '" + std::string(now) + "'"; });
            // A scene with another one already pending does not count as reached, even if its name
            // fits.
            return now == cond.name && !engine_.pendingScene();
        }
        case K::Log:
        case K::NoLog: {
            auto it = std::find_if(logLines_.begin(), logLines_.end(), [&](const std::string& l) {
                return l.find(cond.text) != std::string::npos;
            });
            bool found = it != logLines_.end();
            if (cond.kind == K::Log) {
                // Uses up the line and all before it, so the next Log check needs a later line.
                // NoLog looks only at what is left and removes nothing.
                if (found) logLines_.erase(logLines_.begin(), it + 1);
                explain([&] { return "no line logged with '" + cond.text + "'"; });
                return found;
            }
            explain([&] { return "a line was logged with '" + cond.text + "'"; });
            return !found;
        }
        case K::Event:
        case K::NoEvent:
            return checkEvent(cond, why);
        case K::State: {
            auto f = stateField(cond.name);
            // Thrown directly because no command is at hand here, so this message carries no
            // script line.
            if (!f) throw Stop{2, "unknown state field '" + cond.name + "'"};
            std::string v = f->get();
            explain([&] { return cond.name + " is " + v; });
            return v == cond.value;
        }
        case K::Active: {
            GameObject* o = find(cond.name);
            if (!o) return false;
            explain([&] { return "active is " + yesNo(o->activeInHierarchy()); });
            return o->activeInHierarchy() == cond.expected;
        }
        case K::Shown: {
            GameObject* o = find(cond.name);
            if (!o) return false;
            auto* v = o->get<SpriteView>();
            // All four must hold. An object without a SpriteView counts as not shown, which
            // satisfies a check that expects false.
            bool shown = v && v->enabled() && v->color.a > 0 && o->activeInHierarchy();
            explain([&] { return "shown is " + yesNo(shown); });
            return shown == cond.expected;
        }
        case K::Alpha: {
            GameObject* o = find(cond.name);
            if (!o) return false;
            auto* v = o->get<SpriteView>();
            if (!v) {
                explain([&] { return "'" + cond.name + "' has no SpriteView"; });
                return false;
            }
            double a = v->color.a;
            explain([&] { return "alpha is " + fmt(a); });
            // The inclusive comparisons forgive 1e-6 and Equal forgives 1e-4, so 0.4999995 passes
            // as at least 0.5. Less and Greater give no slack.
            switch (cond.compare) {
                case Condition::Compare::Less:
                    return a < cond.alpha;
                case Condition::Compare::LessEqual:
                    return a <= cond.alpha + 1e-6;
                case Condition::Compare::Equal:
                    return std::fabs(a - cond.alpha) <= 1e-4;
                case Condition::Compare::GreaterEqual:
                    return a >= cond.alpha - 1e-6;
                case Condition::Compare::Greater:
                    return a > cond.alpha;
            }
            return false;
        }
        case K::Enabled: {
            GameObject* o = find(cond.name);
            if (!o) return false;
            Component* found = nullptr;
            // Takes the first component of that type name and passes over removed ones still in
            // the list.
            for (auto& c : o->components())
                if (!c->removed() && c->typeName() == cond.component) {
                    found = c.get();
                    break;
                }
            bool on = found && found->enabled();
            explain([&] {
                return found ? cond.component + " enabled is " + yesNo(on)
                             : "no " + cond.component + " on it";
            });
            // A missing component counts as not enabled, so expecting false passes.
            if (!found) return !cond.expected;
            return on == cond.expected;
        }
        case K::Position: {
            GameObject* o = find(cond.name);
            if (!o) return false;
            Vec3 p = cond.local ? o->localPosition() : o->position();
            explain([&] { return "position is " + fmt(p.x) + "," + fmt(p.y); });
            // Each axis is measured by itself: with a tolerance of 0.1 around (2, 1), the corner
            // (2.1, 1.1) still passes although it is farther away than 0.1.
            return std::fabs(p.x - cond.x) <= cond.tolerance + 1e-6 &&
                   std::fabs(p.y - cond.y) <= cond.tolerance + 1e-6;
        }
        case K::Still: {
            GameObject* o = find(cond.name);
            if (!o) return false;
            bool moving = s->tweens().isMoving(*o);
            explain([&] { return std::string(moving ? "a tween runs on it" : ""); });
            return !moving;
        }
        case K::NextScene:
            break;  // a wait resolves it to a Scene (nextScene); the parser allows it nowhere else
    }
    return false;
}

std::string Runner::whyNot(const Condition& cond) {
    // A failed check changes nothing, so asking again in the same frame finds the same.
    std::string why;
    check(cond, &why);
    return why;
}

// Drags a held object sideways to stay below the lowest item tagged underTag, steering clear of
// those tagged avoidTag. Each turn checks the condition, picks a target from the scene as it is
// now, moves the pointer a little and runs a frame. The pointer is still down at the end.
Steps Runner::follow(const Command& c) {
    GameObject* held = object(c.object, c);
    // Being down is not enough: the press must have landed on this very object.
    if (!pointer().down || !(engine_.pointer().pressed() == held->ref()))
        fail(1, c, "follow needs the pointer down on '" + c.object + "'");
    double limit = c.seconds.value_or(30.0);
    int total = framesFor(limit);
    const float maxSpeed = 14.0f;  // world units a second: a quick child's hand
    for (int i = 0; i < total; ++i) {
        if (c.condition && check(*c.condition)) co_return;
        Scene* s = engine_.scene();
        // Looked up again each turn, since the frame before may have removed the object or changed
        // the scene.
        held = s ? s->findAny(c.object) : nullptr;
        Camera* cam = s ? s->mainCamera() : nullptr;
        if (!held || !cam) fail(1, c, "'" + c.object + "' is gone");
        Vec3 me = held->position();
        GameObject* target = nullptr;
        std::vector<GameObject*> avoid;
        for (GameObject* o : s->ordered()) {
            // Children of the held object are skipped so that it does not chase its own parts.
            if (!o->activeInHierarchy() || o == held || o->parent() == held) continue;
            Vec3 p = o->position();
            // Items level with the object or below it have been missed, and those out of view are
            // not yet to be seen.
            if (p.y <= me.y || !cam->inView(p)) continue;
            if (o->tag() == c.underTag) {
                if (!target || p.y < target->position().y) target = o;
            } else if (!c.avoidTag.empty() && o->tag() == c.avoidTag) {
                avoid.push_back(o);
            }
        }
        // With no target the object stays where it is, unless an item to avoid pushes it aside.
        float want = me.x;
        if (target) want = target->position().x;
        // Keep out from under unwanted items that would land first.
        for (GameObject* a : avoid) {
            Vec3 p = a->position();
            bool first = !target || p.y < target->position().y;
            // Only an item lower than the target matters, as it arrives first. With one at x = 2
            // and a target at 2.5, the gap of 0.5 is under 1.2, so the aim moves to 3.2, on the
            // side it was already on.
            if (first && std::fabs(p.x - want) < 1.2f) want = p.x + (want >= p.x ? 1.2f : -1.2f);
        }
        float dx = want - me.x;
        float stepMax = maxSpeed * static_cast<float>(engine_.deltaTime());
        // At 60 fps the limit is 14 / 60, about 0.23 world units a frame; a farther target is
        // approached over several frames.
        dx = std::clamp(dx, -stepMax, stepMax);
        // Shifts the pointer by the wanted step instead of placing it at the target, which keeps
        // the distance between the pointer and the object's centre. The height does not change.
        Vec3 pw = cam->screenToWorld({pointer().at.x, pointer().at.y, 0});
        Vec2 next = cam->worldToScreen({pw.x + dx, pw.y, 0});
        next.x = std::clamp(next.x, 0.0f, kScreenWidth);
        moveTo(next);
        co_await frame();
    }
    // One more check after the last frame. Without a condition, running out of time is the normal
    // end and no failure.
    if (c.condition) {
        if (check(*c.condition)) co_return;
        fail(1, c, "timed out after " + fmt(limit) + " s: " + whyNot(*c.condition));
    }
}

// Plays one command. Those that send input end with a frame, so the game has seen it before the
// next command begins.
Steps Runner::step(const Command& c) {
    using K = Command::Kind;
    switch (c.kind) {
        case K::Wait:
            co_await waitSeconds(c.seconds.value_or(0));
            break;
        case K::Frames:
            co_await frames(c.count);
            break;
        case K::Tap:
            press(screenOf(c.at, c));
            // The frame between keeps the press and the release from reaching the game in the same
            // frame.
            co_await frame();
            release();
            co_await frame();
            break;
        case K::Hold:
            press(screenOf(c.at, c));
            co_await frame();
            // Comes on top of the frame for the press: a hold of 0.5 s at 60 fps has 31 frames
            // between down and up.
            co_await waitSeconds(c.seconds.value_or(0));
            release();
            co_await frame();
            break;
        case K::Drag: {
            Vec2 from = screenOf(c.at, c);
            press(from);
            co_await frame();
            // Worked out after the press has been played, so a target that moved in that frame is
            // found at its new place.
            Vec2 to = screenOf(c.to, c);
            co_await moveOver(from, to, c.seconds.value_or(0.5));
            // Lets the pointer rest at the end for a frame before the release.
            co_await frame();
            release();
            co_await frame();
            break;
        }
        case K::Down:
            press(screenOf(c.at, c));
            co_await frame();
            break;
        case K::Move: {
            Vec2 to = screenOf(c.at, c);
            double s = c.seconds.value_or(0);
            if (s <= 0) {
                moveTo(to);
                co_await frame();
            } else {
                // Starts from where this pointer was last put, and plays its own frames.
                co_await moveOver(pointer().at, to, s);
            }
            break;
        }
        case K::Up:
            release();
            co_await frame();
            break;
        case K::Follow:
            co_await follow(c);
            break;
        case K::Touch:
        case K::Finger:
        case K::Mouse:
            // The pointer left behind keeps its state: a finger stays down until its own `up`.
            current_ = c.kind == K::Mouse ? kMouse : c.kind == K::Finger ? c.count : 0;
            break;
        case K::Back: {
            engine_.input().push({InputEvent::Type::BackDown, 0, {}});
            co_await frame();
            // Without a time the key is down for a single frame.
            if (c.seconds) co_await waitSeconds(*c.seconds);
            engine_.input().push({InputEvent::Type::BackUp, 0, {}});
            co_await frame();
            break;
        }
        case K::WaitFor: {
            double limit = c.seconds.value_or(30.0);
            int total = framesFor(limit);
            // Settled once, before the wait, so that the goal does not move on when the scene
            // changes.
            const Condition cond =
                c.condition->kind == Condition::Kind::NextScene ? nextScene(c) : *c.condition;
            // Checks once more than it runs frames: 0.05 s at 60 fps is 3 frames and 4 checks. A
            // limit of 0 therefore still checks once.
            for (int i = 0; i <= total; ++i) {
                if (check(cond)) co_return;
                if (i < total) co_await frame();
            }
            std::string why = whyNot(cond);
            if (c.condition->kind == Condition::Kind::NextScene)
                why += " (the next one: '" + cond.name + "')";
            fail(1, c, "timed out after " + fmt(limit) + " s: " + why);
        }
        case K::Expect: {
            // The check is repeated to get the reason; this works because a failed check has used
            // up nothing.
            if (!check(*c.condition)) fail(1, c, "expect failed: " + whyNot(*c.condition));
            break;
        }
        case K::Seed:
            // Set before the first frame (see play); later it would come too late.
            if (engine_.seed() != c.seed)
                fail(2, c,
                     "the seed can only be set before the first frame, as a script's first line");
            break;
        case K::Screenshot: {
            if (!shots_) break;  // no --screenshots: nothing to draw into
            std::error_code ec;
            // Made at the first screenshot and not before; a folder that already exists is no
            // error.
            std::filesystem::create_directories(shotsDir_, ec);
            if (ec) fail(2, c, "the screenshots folder cannot be made: " + ec.message());
            std::string path = shotsDir_ + "/" + c.file;
            // The script keeps names in the folder; a link in it must not lead out.
            if (!liesInside(path, shotsDir_))
                fail(2, c, "screenshot " + c.file + " would land outside the screenshots folder");
            std::string e = shots_->write(path);
            if (!e.empty()) fail(1, c, "screenshot failed: " + e);
            co_await NextStep{};  // a front end may hold the picture here
            break;
        }
    }
}

// Plays the whole script before returning. A front end that wants control between frames calls
// start() and advance() itself.
RunResult Runner::run(const std::vector<Command>& commands, const std::string& scriptName) {
    start(commands, scriptName);
    while (advance()) {
    }
    return result_;
}

// Plays more commands in the game as it stands: no reseeding, no opening frame, and pointers keep
// their state from before and afterwards. Messages go on using the script name given to start().
RunResult Runner::resume(const std::vector<Command>& commands) {
    begin(commands, false);
    while (advance()) {
    }
    return result_;
}

void Runner::start(const std::vector<Command>& commands, const std::string& scriptName) {
    script_ = scriptName;
    begin(commands, true);
}

void Runner::begin(const std::vector<Command>& commands, bool first) {
    // Copied because play() reads the commands across its pauses, by which time the caller's list
    // may be gone. It must not change while a script plays.
    commands_ = commands;
    readFor(commands_);
    result_ = {};
    playing_.emplace(play(first));
    playing_->start(&suspended_);
}

// Returns true while the script has more to do. After false, result_ holds the outcome, and
// further calls do nothing until another begin().
bool Runner::advance() {
    if (!playing_ || playing_->done()) return false;
    suspended_.resume();
    if (!playing_->done()) return true;
    playing_->rethrow();  // play() catches what a script can throw; anything else is a fault
    playing_.reset();
    return false;
}

Steps Runner::play(bool first) {
    // Lives outside the try so that the Halt handler can tell which command was playing.
    size_t i = 0;
    try {
        if (first) {
            if (!commands_.empty() && commands_.front().kind == Command::Kind::Seed &&
                engine_.frameCount() == 0)
                engine_.reseed(commands_.front().seed);
            co_await frame();  // the first frame loads the start scene
        }
        for (; i < commands_.size(); ++i) co_await step(commands_[i]);
        // Keeps a finger that the script left down from staying down. A resumed script skips this.
        if (first) releaseAll();
        result_ = {0, {}};
    } catch (const Stop& s) {
        result_ = {s.status, s.message};
    } catch (const Halt&) {
        // Reaching the time limit is a success, however many commands are left.
        result_ = {0, {}};
        // Quitting is fine during the last command. With five commands, a quit in the fourth gives
        // 4 < 5 and fails, while one in the fifth gives 5 < 5 and passes.
        if (engine_.quitRequested() && i + 1 < commands_.size())
            result_ = {1, script_ + ":" + std::to_string(commands_[i].line) +
                              ": the game quit with script lines left"};
    }
}

// Runs without a script or coroutine. With no time limit it plays one frame; with one, frames
// follow until Halt ends the loop. The status is 0 either way, also when the game quits.
RunResult Runner::idle() {
    try {
        runFrame();
        while (limit_) runFrame();
    } catch (const Halt&) {
    }
    return {0, {}};
}

}  // namespace bw::runner
