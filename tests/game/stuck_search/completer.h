#pragma once
// Plays a scene on to its next scene by pointer input alone, from whatever state a child left it
// in. It taps the live buttons in view (one that leaves for the next scene first, then one that a
// hint points at, then any other), and takes each tool to where the stage wants it: the hint that
// shows while the tool is held tells which target or region that is (a table per stage says what
// each hint stands for). Everything goes through the hand, so the play is a script too.
#include <string>
#include <vector>

namespace bw {
class Random;
}

namespace bw::stuck {

class Hand;
class Sight;

struct Outcome {
    enum class End { Next, Stuck, Elsewhere, Quit, SearchFault };
    End end = End::Stuck;
    std::string scene;  // the scene it ended in
    std::string why;    // for Stuck: what was on the screen; for SearchFault: the line that failed
};

// Plays `scene` on; `next`: the scenes that count as its next one. Gives up after `budget` seconds
// of game time, or once it has found nothing to do for `idleLimit` seconds. When the game has
// already left `scene`, the outcome says where it went.
Outcome complete(Hand& hand, const Sight& sight, Random& random, const std::string& scene,
                 const std::vector<std::string>& next, double budget, double idleLimit);

}  // namespace bw::stuck
