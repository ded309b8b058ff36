#pragma once
// Clip synthesis: a clip's description from its group file, read into plain data, and the
// renderer that turns it into PCM. assets/sounds/README.md is the guide to the parameters; the
// rules that matter for the code are here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "audio/clip.h"

namespace bw::audio {

enum class Wave { Sine, Square, Triangle, Saw, Noise, Pink, Brown, Crackle };

// Attack is linear; decay and release fall on a soft curve. A voice is held for its duration,
// then releases, so it sounds for duration + release.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double sustain = 1;
    double release = 0.02;
};

// A value that may glide: one point holds still, more points are spread evenly over the voice's
// held time (geometrically, as pitch and cutoff are heard).
struct Ramp {
    std::vector<double> points;
    bool empty() const { return points.empty(); }
    double first() const { return points.front(); }
    double min() const;
    double max() const;
};

// One step of a note voice: a chord of one or more pitches (in Hz) from `beat` for `beats`.
struct Note {
    std::vector<double> freqs;
    double beat = 0;
    double beats = 1;
};

struct Repeat {
    int count = 1;
    double every = 0;        // seconds between the starts; 0 = the voice's own span
    double pitch = 0;        // semitones added each time
    double gain = 1;         // volume factor each time
    double pitchJitter = 0;  // ± semitones, seeded
    double timeJitter = 0;   // ± seconds, seeded
};

struct VoiceSpec {
    Wave wave = Wave::Sine;
    Ramp freq;                // Hz; empty for noises and note voices
    std::vector<Note> notes;  // rests are gaps between the notes
    double beat = 0.15;       // seconds a beat
    double totalBeats = 0;    // the note line's length, rests included
    std::optional<double> duration;
    double start = 0;
    double volume = 1;
    double pan = 0;
    double duty = 0.5;
    double detune = 0;    // cents
    double density = 40;  // crackles a second
    Envelope env;
    bool envGiven = false;
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    Ramp lowpass, highpass;                    // Hz
    int poles = 1;
    double fmRatio = 0, fmDepth = 0;  // phase modulation; the index follows the envelope
    Repeat repeat;
    std::uint32_t seed = 0;

    // Filled when the clip's layout is worked out.
    double held = 0;         // seconds held (one instance)
    bool wholeLoop = false;  // a loop clip's endless voice: made periodic over the loop
};

struct ClipSpec {
    std::string name;
    std::optional<double> length;
    bool loop = false;
    double gain = 1;
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<VoiceSpec> voices;
    double seconds = 0;  // worked out: the clip's length (the loop's period for loops)
};

// Reads one clip's description and works out its layout. On failure returns nothing and sets
// `error` to "PATH: message" ("clips.pop.voices[1].wave: unknown wave ...").
std::optional<ClipSpec> parseClip(std::string_view name, const nlohmann::json& description,
                                  std::string& error);

// Renders a parsed clip. Fails (nothing, with `error`) only for a clip that comes out silent.
std::optional<Clip> renderClip(const ClipSpec& spec, int sampleRate, std::string& error);

// "A4" = 440 Hz, "C#5", "Bb3"; nothing for a malformed name.
std::optional<double> noteFrequency(std::string_view name);

// The peak level every clip is scaled to before its own gain: -3 dBFS.
inline constexpr float kClipPeak = 0.70794578f;

}  // namespace bw::audio
