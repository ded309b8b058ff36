#pragma once
// What the clip reader and the renderer agree on about a voice: the shortest edges, the control
// rate, and how long a voice and its filters ring.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/synth.h"

namespace bw::audio::voice {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest attack and release: anything quicker clicks.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.003;
constexpr double kMaxClipSeconds = 30.0;
// Ramps, vibrato and filter cutoffs move at this many samples a step: smooth enough to hear as
// a glide and far cheaper than a per-sample exp().
constexpr int kControlBlock = 32;

inline bool isOscillator(Wave w) {
    return w == Wave::Sine || w == Wave::Square || w == Wave::Triangle || w == Wave::Saw;
}

inline double envelopeMinRelease(const Envelope& e) {
    return std::max(e.release, kMinRelease);
}

// How long a voice's filters keep ringing after its input stops.
inline double filterTail(const VoiceSpec& v) {
    double lowest = 0;
    if (!v.lowpass.empty()) lowest = v.lowpass.min();
    if (!v.highpass.empty())
        lowest = lowest > 0 ? std::min(lowest, v.highpass.min()) : v.highpass.min();
    double tail = 0.002;
    if (lowest > 0) tail += std::min(0.1, v.poles * 5.0 / (kTwoPi * lowest));
    if (v.wave == Wave::Crackle) tail += 0.004;
    return tail;
}

}  // namespace bw::audio::voice
