#pragma once
// A child's hand for the stuck-stage search. Every gesture is a line of the runner's script
// language, played at once through the runner and kept, so the lines played are a script that
// plays the same game again (`bikeworks --headless --scene S --seed N --script FILE`).
// Fingers held beside one another go into the input queue as the runner sends a finger's
// press, move and release; replaying those lines needs a runner that holds two fingers at once.
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "runner/runner.h"

namespace bw {
class EngineHost;
}

namespace bw::stuck {

// A number as a script writes it: at most three decimals.
std::string decimal(double v);
// "x,y" in world units, rounded as the script keeps it.
std::string point(Vec3 world);
// The same point as the runner reads it back from the script.
Vec3 rounded(Vec3 world);
// A name as a script position: quoted when it has blanks.
std::string scriptName(const std::string& name);

class Hand {
  public:
    explicit Hand(EngineHost& engine);

    // The runner's first frame: the start scene loads.
    void start();
    // Plays one script line; false when it failed (see error()) or the game has stopped.
    bool play(const std::string& line);
    // `frames N`, merged into a `frames` line just before it.
    bool frames(int n);
    void comment(const std::string& text);

    // Fingers held at once. The runner's own pointer must be up while any is held.
    bool fingerDown(int finger, Vec3 world);
    bool fingerMove(int finger, Vec3 world);
    bool fingerUp(int finger);
    bool fingersHeld() const { return !held_.empty(); }
    // Whether the script holds two fingers at once somewhere.
    bool heldTwoFingers() const { return heldTwo_; }

    // The line that says which pointer the script's lines act as now.
    const std::string& selected() const { return selected_; }
    // Whether the runner's pointer is down (after `down` and before `up`).
    bool down() const { return down_; }
    bool stopped() const { return runner_.stopped(); }
    const std::string& error() const { return error_; }
    const std::vector<std::string>& lines() const { return lines_; }
    size_t mark() const { return lines_.size(); }

  private:
    bool run(const std::string& line, bool keep);
    void select(const std::string& line);

    EngineHost& engine_;
    runner::Runner runner_;
    std::vector<std::string> lines_;
    std::string error_;
    std::string selected_ = "mouse";  // the pointer the script's lines act as now
    std::string runnerSelected_ = "mouse";
    std::map<int, Vec2> held_;  // fingers held outside the runner, at their screen points
    bool heldTwo_ = false;
    bool down_ = false;
};

}  // namespace bw::stuck
