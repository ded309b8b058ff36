#pragma once
// How loud each clip of the sound bank is, measured on its rendered samples: the figures of
// assets/sounds/LEVELS.md and the limits every clip is held to. The table is written by
// tools/sound_levels and checked by the tests, both from this code.
#include <string>
#include <string_view>
#include <vector>

#include "audio/clip.h"

namespace bw::audio {

class SoundBank;

// Music plays under everything else, so it is held quieter than the effects.
enum class ClipKind { Effect, Music };
// The clips that are music; every other clip is an effect.
ClipKind clipKind(std::string_view name);
const std::vector<std::string>& musicClips();

// The limits.
inline constexpr double kPeakLimit = -1.0;      // dBFS, between the samples too
inline constexpr double kLoudnessGate = -50.0;  // dBFS: quieter 10 ms blocks do not count
inline constexpr double kEffectSpread = 6.0;    // dB either side of the effects' median
inline constexpr double kMusicBelowLeast = 6.0, kMusicBelowMost = 12.0;  // dB under that median
// A loop's seam may step, or bend, at most this many times the largest step (or bend) in the
// millisecond either side of it. Noise would need a step of 5 times its RMS to pass it, next
// to 96 steps none above 2.5; a smooth wave's neighbouring steps are all but equal.
inline constexpr double kSeamLimit = 2.0;

struct ClipLevels {
    std::string name;
    ClipKind kind = ClipKind::Effect;
    bool loop = false;
    double seconds = 0;
    int clipped = 0;      // samples at or past full scale, or not a number
    double peak = 0;      // dBFS, the largest sample
    double truePeak = 0;  // dBFS, between the samples too (4 times oversampled)
    double loudness = 0;  // dBFS, RMS over the 10 ms blocks above the gate
    double audible = 0;   // seconds above the gate
    double seamJump = 0;  // loops: the step from the last frame to the first / the largest near it
    double seamBend = 0;  // loops: the change of slope across the seam / the largest near it
};

ClipLevels measureClip(const Clip& clip);

struct BankLevels {
    std::vector<ClipLevels> clips;  // by name
    double effectMedian = 0;        // dBFS, the effects' median loudness
};
BankLevels measureBank(const SoundBank& bank);

// What a clip fails of the limits, one phrase each; empty when it passes.
std::vector<std::string> levelProblems(const ClipLevels& clip, double effectMedian);

// The text of assets/sounds/LEVELS.md.
std::string levelsTable(const BankLevels& levels);

// The first difference between a committed table and a fresh one, or empty when they agree.
// A figure may differ by one in its last digit: compilers round the synthesis a little apart.
std::string tableDifference(std::string_view committed, std::string_view fresh);

// dBFS of an amplitude (full scale 1), at least -120.
double decibels(double amplitude);

}  // namespace bw::audio
