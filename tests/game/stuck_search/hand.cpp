/*
 * Plays pointer actions on a running game and writes each one down in `lines_`, so that a session
 * doubles as a script. Single-pointer actions arrive as script text, which `run` parses and passes
 * to the runner. The finger calls instead push touch events straight into the engine, append the
 * matching lines themselves and advance one frame. A failure leaves its message in `error_` and
 * returns false; once the runner has stopped, actions return false without playing.
 */
#include "game/stuck_search/hand.h"

#include <cmath>
#include <cstdio>

#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/scene.h"
#include "runner/script.h"

namespace bw::stuck {

namespace {

double thousandths(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    // Rounding -0.0004 gives negative zero, which compares equal to 0 and is replaced by plain
    // 0.0.
    return r == 0 ? 0.0 : r;  // no "-0"
}

}  // namespace

// Trims the three fixed decimals: 2.500 becomes "2.5" and 100.000 becomes "100", as the point
// stops the loop before the whole part's zeros.
std::string decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", thousandths(v));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string point(Vec3 world) {
    return decimal(world.x) + "," + decimal(world.y);
}

Vec3 rounded(Vec3 world) {
    return {static_cast<float>(thousandths(world.x)), static_cast<float>(thousandths(world.y)), 0};
}

// An empty result means the name cannot be written in a script, so callers must check for it.
std::string scriptName(const std::string& name) {
    if (name.empty() || name.find('"') != std::string::npos) return {};
    if (name.find_first_of(" \t+,#") != std::string::npos) return "\"" + name + "\"";
    return name;
}

Hand::Hand(EngineHost& engine) : engine_(engine), runner_(engine) {}

void Hand::start() {
    runner_.run({}, "search");
}

bool Hand::run(const std::string& line, bool keep) {
    if (runner_.stopped()) return false;  // the game quit: nothing plays any more
    auto parsed = runner::parseScript(line, "search");
    if (!parsed.ok()) {
        error_ = parsed.error;
        return false;
    }
    using K = runner::Command::Kind;
    for (const auto& c : parsed.commands) {
        if (c.kind == K::Down) down_ = true;
        if (c.kind == K::Up) down_ = false;
        if (keep && (c.kind == K::Mouse || c.kind == K::Touch || c.kind == K::Finger))
            selected_ = runnerSelected_ = line;
    }
    // Recorded before it plays, so a line that fails while running is still the last one in the
    // script.
    if (keep) lines_.push_back(line);
    auto result = runner_.resume(parsed.commands);
    if (result.status != 0) {
        error_ = result.message;
        return false;
    }
    return !runner_.stopped();
}

bool Hand::play(const std::string& line) {
    return run(line, true);
}

bool Hand::frames(int n) {
    if (n <= 0 || stopped()) return !stopped();
    int merged = n;
    // Adjacent waits merge: "frames 5" followed by 12 more is rewritten as "frames 17", while only
    // the new 12 are played.
    if (!lines_.empty() && std::sscanf(lines_.back().c_str(), "frames %d", &merged) == 1) {
        lines_.back() = "frames " + std::to_string(merged + n);
    } else {
        lines_.push_back("frames " + std::to_string(n));
    }
    return run("frames " + std::to_string(n), false);
}

void Hand::comment(const std::string& text) {
    lines_.push_back("# " + text);
}

// Records the change of pointer without telling the runner, so `selected_` can run ahead of
// `runnerSelected_` until `fingerUp` settles it.
void Hand::select(const std::string& line) {
    if (selected_ == line) return;
    selected_ = line;
    lines_.push_back(line);
}

bool Hand::fingerDown(int finger, Vec3 world) {
    if (stopped()) return false;
    Camera* cam = engine_.scene() ? engine_.scene()->mainCamera() : nullptr;
    if (down_ || held_.count(finger) || !cam) {
        error_ = "a finger pressed twice, or beside the pointer";
        return false;
    }
    // Rounded first, so the touch lands on exactly the point that the recorded line names.
    Vec3 at = rounded(world);
    select("finger " + std::to_string(finger));
    lines_.push_back("down " + point(at));
    Vec2 screen = cam->worldToScreen(at);
    held_[finger] = screen;
    if (held_.size() > 1) heldTwo_ = true;
    engine_.input().push({InputEvent::Type::TouchDown, finger, screen});
    return run("frames 1", false);
}

bool Hand::fingerMove(int finger, Vec3 world) {
    if (stopped()) return false;
    Camera* cam = engine_.scene() ? engine_.scene()->mainCamera() : nullptr;
    if (!held_.count(finger) || !cam) {
        error_ = "a finger moved that is not down";
        return false;
    }
    Vec3 at = rounded(world);
    select("finger " + std::to_string(finger));
    lines_.push_back("move " + point(at));
    Vec2 screen = cam->worldToScreen(at);
    held_[finger] = screen;
    engine_.input().push({InputEvent::Type::TouchMove, finger, screen});
    return run("frames 1", false);
}

bool Hand::fingerUp(int finger) {
    if (stopped()) return false;
    auto it = held_.find(finger);
    if (it == held_.end()) {
        error_ = "a finger lifted that is not down";
        return false;
    }
    select("finger " + std::to_string(finger));
    lines_.push_back("up");
    // A lift carries no point of its own, so it reuses the finger's last screen position, read
    // before the entry is erased.
    engine_.input().push({InputEvent::Type::TouchUp, finger, it->second});
    held_.erase(it);
    bool ok = run("frames 1", false);
    // The runner's own pointer is the one the script names from here on.
    if (ok && held_.empty() && runnerSelected_ != selected_) {
        // After "mouse" and then a press and lift of finger 1, this plays "finger 1" unrecorded,
        // since `select` already wrote it.
        runnerSelected_ = selected_;
        ok = run(selected_, false);
    }
    return ok;
}

}  // namespace bw::stuck
