#pragma once
// Sine, cosine and arc tangents of the engine's own, for the game's state: the C libraries of
// the desktop and the web build round these differently in the last bit, so a turn or an ease
// computed with them could set an object a hair apart on the two. These use only the basic
// operations, which round the same everywhere, in double precision, and round once to float:
// within about one unit in the last place. (The power and exponential functions of both
// libraries agree and are left to them.)
namespace bw::trig {

float sin(float radians);
float cos(float radians);
float atan2(float y, float x);
float asin(float x);  // x within -1..1

}  // namespace bw::trig
