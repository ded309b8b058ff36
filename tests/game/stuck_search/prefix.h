#pragma once
// A random stretch of child-like play at the start of a scene: taps on whatever can be touched, a
// press slid off a button and back, released and tapped again, long holds, fast drags, two and
// three fingers at once, Back. Every gesture is played through the hand, so it is a script.
#include <string>

namespace bw {
class Random;
}

namespace bw::stuck {

class Hand;
class Sight;

// Plays `gestures` gestures, fewer if the scene changes or the game stops. False when a line failed
// to play (the hand's error says why): a fault of the search, not of the game.
bool playPrefix(Hand& hand, const Sight& sight, Random& random, int gestures);

}  // namespace bw::stuck
