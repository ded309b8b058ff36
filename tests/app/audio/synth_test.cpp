// What the synthesis parameters do, heard through the bank as a group file would use them.
#include "audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "audio/sound_bank.h"

namespace bw::audio {
namespace {

// Renders short clips from JSON descriptions through a SoundBank at 48000 frames a second and
// measures the samples: peak, RMS over a span, pitch from zero crossings, and the jumps between
// frames. Each test gets its clip from make, which wraps the description as clip "c" of a small
// group, and compares the measurements with numbers worked out from the parameters. Nothing
// carries over between tests, since make builds a new bank on each call. The parameterised
// SynthLoop cases put one seam check to loops made from different kinds of voice.
constexpr int kRate = 48000;

// Loads one clip from its description.
Clip make(const std::string& description) {
    // The bank ends with this call, so the clip is copied out. A failed load is recorded without
    // stopping the test, which goes on with a default Clip if there is no "c".
    SoundBank bank(kRate);
    const LoadResult r = bank.addGroup(R"({"clips": {"c": )" + description + "}}", "test.json");
    EXPECT_TRUE(r.ok()) << r.error;
    auto clip = bank.clip("c");
    return clip ? *clip : Clip{};
}

// Samples are interleaved: frame 10, channel 1 of a stereo clip is index 21. The cast comes before
// the multiplication so that the index is worked out in size_t.
float channelAt(const Clip& c, int frame, int channel = 0) {
    return c.at(static_cast<size_t>(frame) * c.channels + channel);
}

float peakOf(const Clip& c) {
    float p = 0;
    for (float s : c.floats()) p = std::max(p, std::fabs(s));
    return p;
}

// Covers the frames from `from` up to but not including `to`, cut short at the clip's end. A span
// with no frames gives 0, which reads the same as silence.
double rmsBetween(const Clip& c, double from, double to, int channel = 0) {
    double sum = 0;
    int n = 0;
    const int end = std::min(c.frames(), static_cast<int>(to * kRate));
    for (int i = static_cast<int>(from * kRate); i < end; ++i, ++n) {
        sum += channelAt(c, i, channel) * channelAt(c, i, channel);
    }
    return n ? std::sqrt(sum / n) : 0.0;
}

// The pitch between two times, from the upward zero crossings.
double pitchBetween(const Clip& c, double from, double to) {
    // Reads channel 0 and does not stop at the clip's end, so the caller must keep `to` inside the
    // clip.
    int first = -1, last = -1, crossings = 0;
    for (int i = static_cast<int>(from * kRate) + 1; i < static_cast<int>(to * kRate); ++i) {
        if (channelAt(c, i - 1) < 0 && channelAt(c, i) >= 0) {
            if (first < 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // N crossings enclose N - 1 periods: 11 crossings with 480 frames from first to last give 10 *
    // 48000 / 480 = 1000 Hz. Fewer than two crossings give 0.
    return crossings > 1 ? (crossings - 1) * static_cast<double>(kRate) / (last - first) : 0.0;
}

// The largest jump between neighbouring frames inside the clip, and the one across the seam.
struct Steps {
    float inside = 0, seam = 0;
};
// Takes the largest step over the channels. Frames 0 and n - 1 are read without a check, so the
// clip must have at least one frame.
Steps steps(const Clip& c) {
    Steps s;
    const int n = c.frames();
    for (int ch = 0; ch < c.channels; ++ch) {
        for (int i = 1; i < n; ++i) {
            s.inside = std::max(s.inside, std::fabs(channelAt(c, i, ch) - channelAt(c, i - 1, ch)));
        }
        s.seam = std::max(s.seam, std::fabs(channelAt(c, 0, ch) - channelAt(c, n - 1, ch)));
    }
    return s;
}

TEST(Synth, NoteNamesGiveEqualTemperedPitches) {
    struct Case {
        const char* name;
        double hz;
    };
    // A4 at 440 Hz is the reference: C4 lies nine semitones below it, 440 * 2^(-9/12) = 261.6256
    // Hz. The letter's case does not matter, and A#4 and Bb4 are one pitch.
    for (const Case& c : {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"C4", 261.6256},
                          Case{"c4", 261.6256}, Case{"A#4", 466.1638}, Case{"Bb4", 466.1638},
                          Case{"E6", 1318.510}, Case{"C-1", 8.1758}}) {
        auto hz = noteFrequency(c.name);
        ASSERT_TRUE(hz) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.001) << c.name;
    }
    // Refused are an empty name, a missing octave, a letter outside the scale, an octave of two
    // digits, a wrong order, two accidentals and a stray character.
    for (const char* bad : {"", "A", "H4", "A10", "4A", "A#b4", "Ax"}) {
        EXPECT_FALSE(noteFrequency(bad)) << bad;
    }
}

TEST(Synth, AVoicePlaysAtItsFrequencyAndIsNormalisedToMinus3dB) {
    for (const char* wave : {"sine", "triangle", "square", "saw"}) {
        const Clip c = make(std::string(R"({"voices": [{"wave": ")") + wave +
                            R"(", "freq": 1000, "duration": 0.3}]})");
        // The span keeps clear of the fades at both ends. Crossings fall on whole frames, which
        // over 0.2 s shifts the result by only about 0.1 Hz, well inside the tolerance.
        EXPECT_NEAR(pitchBetween(c, 0.05, 0.25), 1000.0, 5.0) << wave;
        EXPECT_NEAR(peakOf(c), kClipPeak, 1e-4f) << wave;
        EXPECT_EQ(c.channels, 1) << wave;
    }
}

TEST(Synth, GainScalesTheNormalisedPeak) {
    const Clip c = make(R"({"gain": 0.5, "voices": [{"freq": 300, "duration": 0.2}]})");
    // The gain has to act after normalisation; applied before it, the scaling to the peak would
    // cancel it.
    EXPECT_NEAR(peakOf(c), 0.5f * kClipPeak, 1e-4f);
}

TEST(Synth, APitchRampGlidesOverTheHeldTime) {
    const Clip c = make(R"({"voices": [{"freq": [400, 1600], "duration": 1.0}]})");
    // Geometric: half way through is the geometric mean, 800 Hz.
    EXPECT_NEAR(pitchBetween(c, 0.0, 0.1), 400 * std::pow(4.0, 0.05), 15);
    // The window is centred on 0.5 s, since the crossings give an average over the window that is
    // compared with the pitch at its middle.
    EXPECT_NEAR(pitchBetween(c, 0.48, 0.52), 800, 20);
    // The pitch climbs from about 1393 to 1600 Hz inside this window, hence the widest tolerance;
    // the middle, at 0.95 s, is about 1493 Hz.
    EXPECT_NEAR(pitchBetween(c, 0.9, 1.0), 400 * std::pow(4.0, 0.95), 40);
}

TEST(Synth, NotesFollowTheBeatWithRestsBetween) {
    // With a beat of 0.2 s, A4 holds from 0 to 0.2 s, the rest lasts to 0.4 s and A5, two beats
    // long, to 0.8 s. The envelope's final 0.02 s comes on top.
    const Clip c = make(R"({"voices": [{"notes": "A4 - A5:2", "beat": 0.2,
                                        "env": [0.005, 0, 1, 0.02]}]})");
    EXPECT_NEAR(pitchBetween(c, 0.02, 0.18), 440, 5);
    // Starts at 0.25 s because A4 still fades until about 0.22 s.
    EXPECT_LT(rmsBetween(c, 0.25, 0.38), 1e-4);
    EXPECT_NEAR(pitchBetween(c, 0.42, 0.78), 880, 5);
    EXPECT_NEAR(c.seconds(), 0.8 + 0.02, 0.01);
}

TEST(Synth, RepeatsSoundAtTheirIntervals) {
    const Clip c = make(R"({"voices": [{"freq": 800, "env": [0.001, 0.03, 0, 0.01],
                                        "repeat": {"count": 3, "every": 0.1}}]})");
    for (double at : {0.0, 0.1, 0.2}) EXPECT_GT(rmsBetween(c, at, at + 0.02), 0.1) << at;
    // Each sound is over about 0.041 s after it starts, so the gap is silent from 0.05 s. The span
    // stops just short of the next repeat.
    for (double at : {0.0, 0.1}) EXPECT_LT(rmsBetween(c, at + 0.05, at + 0.095), 1e-4) << at;
}

TEST(Synth, EveryClipStartsAndEndsSoftly) {
    // A voice that would start and stop at full level.
    const Clip c = make(R"({"voices": [{"wave": "square", "freq": 200, "duration": 0.2,
                                        "env": [0, 0, 1, 0]}]})");
    // Faded in over 2 ms and out over 10 ms.
    const int in = kRate / 500, out = kRate / 100, n = c.frames();
    // The limit rises in a line over 96 frames: frame 0 must be silent and frame 48 may reach half
    // the peak. The added 1 / kPcmScale leaves room for rounding.
    for (int i = 0; i < in; ++i) {
        ASSERT_LE(std::fabs(channelAt(c, i)), kClipPeak * i / in + 1.0f / kPcmScale)
            << "frame " << i;
    }
    // The same limit counted back from the last frame, over 480 frames.
    for (int i = 0; i < out; ++i) {
        ASSERT_LE(std::fabs(channelAt(c, n - 1 - i)), kClipPeak * i / out + 1.0f / kPcmScale)
            << "frame " << i;
    }
    EXPECT_NEAR(peakOf(c), kClipPeak, 1e-4f);
}

TEST(Synth, PanningMakesAStereoClip) {
    const Clip c = make(R"({"voices": [{"freq": 300, "duration": 0.2, "pan": -1},
                                       {"freq": 500, "duration": 0.2, "start": 0.2}]})");
    // Stops the test on a mono clip, where asking for channel 1 would read the next frame instead.
    ASSERT_EQ(c.channels, 2);
    EXPECT_GT(rmsBetween(c, 0.05, 0.15, 0), 0.1);
    EXPECT_LT(rmsBetween(c, 0.05, 0.15, 1), 1e-6);                                  // hard left
    EXPECT_NEAR(rmsBetween(c, 0.25, 0.35, 0), rmsBetween(c, 0.25, 0.35, 1), 1e-6);  // centred
}

TEST(Synth, PulseWavesCarryNoOffset) {
    // A pulse between -1 and 1 that is high for a fifth of its cycle averages 0.2 - 0.8 = -0.6, so
    // without a correction the mean would be far from zero.
    const Clip c =
        make(R"({"voices": [{"wave": "square", "duty": 0.2, "freq": 250, "duration": 0.4}]})");
    double mean = 0;
    for (float s : c.floats()) mean += s;
    EXPECT_LT(std::fabs(mean / c.samples.size()), 0.005);
}

TEST(Synth, FiltersSoftenTheSound) {
    const Clip raw = make(R"({"voices": [{"wave": "noise", "duration": 0.5}]})");
    const Clip low =
        make(R"({"voices": [{"wave": "noise", "duration": 0.5, "lowpass": 500, "poles": 2}]})");
    // Normalised alike, so the filtered one moves far less from frame to frame.
    EXPECT_LT(steps(low).inside * 5, steps(raw).inside);
    // Brown noise is mostly slow movement. With the low part filtered out, normalising brings the
    // faster remainder up to the same peak, so its steps grow.
    const Clip high = make(R"({"voices": [{"wave": "brown", "duration": 0.5, "highpass": 2000}]})");
    const Clip brown = make(R"({"voices": [{"wave": "brown", "duration": 0.5}]})");
    EXPECT_GT(steps(high).inside, steps(brown).inside * 2);
}

TEST(Synth, SameDescriptionSameSound) {
    const std::string d = R"({"voices": [{"wave": "pink", "duration": 0.3},
                                          {"freq": 300, "duration": 0.3, "repeat": {"count": 2, "pitch_jitter": 3}}]})";
    // Compared sample for sample. Each side is rendered in a bank of its own, so the noise and the
    // pitch jitter have to repeat without any state carried over.
    EXPECT_EQ(make(d).samples, make(d).samples);
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LoopCase {
    const char* label;
    const char* description;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.label;
}

class SynthLoop : public ::testing::TestWithParam<LoopCase> {};

// A loop's last frame runs on into its first as smoothly as any two neighbouring frames.
TEST_P(SynthLoop, JoinsItselfSeamlessly) {
    const Clip c = make(GetParam().description);
    ASSERT_TRUE(c.loop);
    // Needed before steps, which reads the first and the last frame.
    ASSERT_GT(c.frames(), 0);
    const Steps s = steps(c);
    EXPECT_LE(s.seam, s.inside) << "seam " << s.seam << " inside " << s.inside;
    // A silent clip would pass the seam check with 0 <= 0, so some movement is required as well.
    EXPECT_GT(s.inside, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SynthLoop,
    ::testing::Values(
        // 441.3 Hz does not fit 0.1 s in whole cycles: the loop tunes it so that it does.
        LoopCase{"OddFrequency", R"({"loop": true, "length": 0.1, "voices": [{"freq": 441.3}]})"},
        LoopCase{"SawThroughFilters",
                 R"({"loop": true, "length": 0.25, "voices": [{"wave": "saw", "freq": 61.7,
                     "lowpass": 300, "highpass": 40, "poles": 2}]})"},
        LoopCase{
            "VibratoAndTremolo",
            R"({"loop": true, "length": 0.7, "voices": [{"freq": 220, "vibrato": {"rate": 5.3, "depth": 1},
                     "tremolo": {"rate": 3.3, "depth": 0.8}}]})"},
        LoopCase{"BrownNoise",
                 R"({"loop": true, "length": 0.5, "voices": [{"wave": "brown", "lowpass": 150}]})"},
        LoopCase{
            "PinkNoise",
            R"({"loop": true, "length": 0.5, "voices": [{"wave": "pink", "lowpass": 300, "poles": 3}]})"},
        LoopCase{
            "PhaseModulation",
            R"({"loop": true, "length": 0.3, "voices": [{"freq": 333, "fm": {"ratio": 1.37, "depth": 3}}]})"},
        LoopCase{
            "VoiceOverTheSeam",
            R"({"loop": true, "length": 0.5, "voices": [{"freq": 300, "start": 0.4, "duration": 0.2,
                     "env": [0.01, 0, 1, 0.1]}]})"},
        LoopCase{
            "EndlessVoiceWithAnEnvelope",
            R"({"loop": true, "length": 0.5, "voices": [{"freq": 300, "env": [0.05, 0, 1, 0.2]}]})"},
        LoopCase{
            "Echo",
            R"({"loop": true, "length": 0.6, "echo": {"delay": 0.25, "feedback": 0.5, "mix": 0.5},
                     "voices": [{"freq": 900, "env": [0.001, 0.05, 0, 0.02]}]})"}),
    [](const ::testing::TestParamInfo<LoopCase>& param) { return param.param.label; });

TEST(Synth, AVoiceThatOverrunsALoopWrapsRoundToItsStart) {
    // The voice holds until 1.1 s and fades until 1.15 s, so its last 0.15 s lands at the start of
    // the loop, and the frame count stays that of the given length.
    const Clip c = make(R"({"loop": true, "length": 1.0,
                            "voices": [{"freq": 300, "start": 0.9, "duration": 0.2, "env": [0.01, 0, 1, 0.05]}]})");
    EXPECT_EQ(c.frames(), kRate);
    EXPECT_GT(rmsBetween(c, 0.0, 0.1), 0.1);    // the overrun
    EXPECT_LT(rmsBetween(c, 0.2, 0.85), 1e-6);  // silence until it starts again
    EXPECT_GT(rmsBetween(c, 0.9, 1.0), 0.1);
}

TEST(Synth, ALoopIsAsLongAsItsLongestVoice) {
    // No length is given and the brown voice has no duration, so the repeats decide: 4 * 0.25 s =
    // 1 s, counting the full interval after the last one.
    const Clip c = make(R"({"loop": true, "voices": [{"wave": "brown"},
                            {"freq": 900, "env": [0.001, 0.02, 0, 0.01], "repeat": {"count": 4, "every": 0.25}}]})");
    EXPECT_EQ(c.frames(), kRate);
}

TEST(Synth, EchoRepeatsTheSoundSofter) {
    const Clip c = make(R"({"echo": {"delay": 0.2, "feedback": 0.5, "mix": 0.5},
                            "voices": [{"freq": 700, "env": [0.001, 0.05, 0, 0.01]}]})");
    // Ratios to the dry sound do not depend on normalisation. The first echo comes at the mix,
    // 0.5, and the second at mix times feedback, 0.25.
    const double dry = rmsBetween(c, 0.0, 0.05), first = rmsBetween(c, 0.2, 0.25),
                 second = rmsBetween(c, 0.4, 0.45);
    EXPECT_NEAR(first / dry, 0.5, 0.05);
    EXPECT_NEAR(second / dry, 0.25, 0.05);
    EXPECT_LT(rmsBetween(c, 0.1, 0.19), 1e-4);
}

}  // namespace
}  // namespace bw::audio
