// How loud the clips are: the measures, tried on clips made to fail them, and the game's own
// bank held to its limits and to the table in assets/sounds/LEVELS.md.
#include "audio/levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/sound_bank.h"

namespace bw::audio {
namespace {

// The formulas below count frames at this rate. made() leaves the clip's own rate and channel
// count at their defaults, so the two must agree.
constexpr int kRate = kDefaultSampleRate;
const std::string kAssets = std::string(BIKEWORKS_SOURCE_DIR) + "/assets";

// A mono clip from a formula of the frame.
Clip made(double seconds, const std::function<double(int)>& at, bool loop = false) {
    Clip c;
    c.name = "made";
    c.loop = loop;
    // Rounded, not cut off, so that a product a hair under a whole number does not lose a frame.
    // Loops depend on the exact length: 0.1 s is 4800 frames, which hold exactly 44 cycles of 440
    // Hz.
    c.samples.resize(static_cast<size_t>(std::lround(seconds * kRate)));
    for (size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = static_cast<float>(at(static_cast<int>(i)));
    return c;
}

// The lambda copies its arguments, so the returned function stays valid after this call.
std::function<double(int)> sine(double hz, double amplitude, double phase = 0) {
    return
        [=](int i) { return amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate + phase); };
}

// Which limits a clip fails, by the first word that names each: "clipped", "peak", "silent",
// "seam". The loudness band is left out: the clip is its own median.
std::vector<std::string> failed(const Clip& c) {
    // The clip's own loudness is passed as the median below, which puts it 0 dB from the middle of
    // the band.
    const ClipLevels l = measureClip(c);
    std::vector<std::string> out;
    for (const std::string& p : levelProblems(l, l.loudness)) {
        // The break gives one word per problem, in the order levelProblems reports them, so the
        // expected lists depend on that order. A problem that has none of these words is dropped.
        for (const char* word : {"clipped", "peak", "silent", "seam"}) {
            if (p.find(word) != std::string::npos) {
                out.emplace_back(word);
                break;
            }
        }
    }
    return out;
}

using Words = std::vector<std::string>;

TEST(SoundLevels, EachMeasureCatchesItsFaultAndNothingElse) {
    struct Case {
        const char* what;
        Clip clip;
        Words fails;
    };
    // A burst of a high tone that starts 0.2 ms before a loop's seam and dies away after it.
    const int onset = kRate - 10;
    auto burst = [=](int i) {
        // Frames since the onset, counted on across the seam: the last frame gives 9 and frame 0
        // gives 10. The burst is therefore continuous when looped, though the clip's first and
        // last samples are both loud.
        const int t = i >= onset ? i - onset : i + kRate - onset;
        // After half a second the decay has long reached nothing (e to the power -120), and the
        // exact zero leaves silence before the next onset.
        return t > kRate / 2 ? 0.0
                             : 0.8 * std::exp(-t / 200.0) *
                                   std::sin(2 * std::numbers::pi * 6000.0 * t / kRate);
    };
    Clip stereo = made(0.1, sine(440, 0.5), true);
    {
        // Left joins up; right has a step at the seam.
        std::vector<float> both;
        // The samples are interleaved, left then right. The second half of the right channel is
        // raised by 0.2, so it ends 0.2 above where it starts again. Left is a loop of whole
        // cycles and would pass, so a measure that looked at the first channel alone would miss
        // this.
        for (size_t i = 0; i < stereo.samples.size(); ++i) {
            both.push_back(stereo.samples[i]);
            both.push_back(stereo.samples[i] + (i < stereo.samples.size() / 2 ? 0.0f : 0.2f));
        }
        // The channel count changes together with the samples: twice as many values in two
        // channels are still 4800 frames.
        stereo.channels = 2;
        stereo.samples = both;
    }
    Clip fullScale = made(0.2, sine(440, 0.5));
    // One sample is enough to count as clipped, and it breaks the peak limit as well, so two words
    // are expected.
    fullScale.samples[100] = 1.0f;
    // The loops differ in how they meet their start. 441.3 Hz makes 44.13 cycles in 0.1 s and so
    // ends in mid-wave. The half wave of 480 frames comes back to zero with its slope reversed:
    // there is no step, yet it must fail. The burst is loud at the seam but runs on smoothly, so
    // it must pass. The tone under the gate peaks at about -54 dBFS, so "silent" does not need
    // samples that are all zero.
    const Case cases[] = {
        {"a tone well inside the limits", made(0.2, sine(440, 0.5)), {}},
        {"a sample at full scale", fullScale, {"clipped", "peak"}},
        // Samples at 45 degrees reach -3.3 dBFS; the wave between them reaches -0.3 dBFS.
        {"a peak between the samples",
         made(0.1, sine(kRate / 4.0, 0.97, std::numbers::pi / 4), true),
         {"peak"}},
        {"nothing but zeros", made(0.1, [](int) { return 0.0; }), {"silent"}},
        {"a tone under the gate", made(0.1, sine(440, 0.002)), {"silent"}},
        {"a loop of whole cycles", made(0.1, sine(440, 0.5), true), {}},
        {"a loop that cuts its wave short", made(0.1, sine(441.3, 0.5), true), {"seam"}},
        {"a loop that turns at its seam",
         made(
             0.01, [](int i) { return 0.5 * std::fabs(std::sin(std::numbers::pi * i / 480.0)); },
             true),
         {"seam"}},
        {"a burst that crosses a loop's seam", made(1.0, burst, true), {}},
        {"a loop that clicks in one channel", stereo, {"seam"}},
    };
    for (const Case& c : cases) EXPECT_EQ(failed(c.clip), c.fails) << c.what;
}

TEST(SoundLevels, TheFiguresAreTheSignals) {
    // An amplitude of 0.5 is -6.02 dBFS. The loudness of a sine is its RMS, 0.5 / sqrt(2), or
    // -9.03 dBFS.
    const ClipLevels tone = measureClip(made(0.5, sine(440, 0.5)));
    EXPECT_NEAR(tone.peak, decibels(0.5), 0.01);
    EXPECT_NEAR(tone.truePeak, decibels(0.5), 0.01);
    EXPECT_NEAR(tone.loudness, decibels(0.5 / std::sqrt(2.0)), 0.05);
    EXPECT_NEAR(tone.audible, 0.5, 1e-9);
    EXPECT_EQ(tone.clipped, 0);

    // The true peak of a wave sampled at its slopes only.
    const ClipLevels between =
        measureClip(made(0.1, sine(kRate / 4.0, 0.97, std::numbers::pi / 4), true));
    // Each sample sits at 45 degrees, so the highest is 0.686 (-3.27 dBFS) while the wave reaches
    // 0.97 (-0.26 dBFS). The true peak has to be worked out between samples, hence its wider
    // tolerance.
    EXPECT_NEAR(between.peak, decibels(0.97 / std::sqrt(2.0)), 0.01);
    EXPECT_NEAR(between.truePeak, decibels(0.97), 0.1);

    // Loudness counts the sounding part: a tenth of a second of tone, then silence.
    const ClipLevels gap =
        measureClip(made(1.0, [](int i) { return i < kRate / 10 ? sine(440, 0.5)(i) : 0.0; }));
    // Averaged over the whole second, the tone would come out 10 dB lower, since it fills a tenth
    // of it.
    EXPECT_NEAR(gap.loudness, tone.loudness, 0.05);
    EXPECT_NEAR(gap.audible, 0.1, 0.011);
}

TEST(SoundLevels, EffectsKeepNearTheMedianAndMusicUnderIt) {
    struct Case {
        ClipKind kind;
        double fromMedian;
        const char* fails;  // a word of the problem, or nothing
    };
    // The cases sit close to both sides of each edge: effects may stray about 6 dB either way from
    // the median, and music must lie about 6 to 12 dB under it. Music at the median itself is
    // therefore too loud.
    const Case cases[] = {
        {ClipKind::Effect, 0, nullptr},         {ClipKind::Effect, 5.9, nullptr},
        {ClipKind::Effect, -5.9, nullptr},      {ClipKind::Effect, 6.2, "too loud"},
        {ClipKind::Effect, -6.2, "too quiet"},  {ClipKind::Music, -6.1, nullptr},
        {ClipKind::Music, -11.9, nullptr},      {ClipKind::Music, -5.8, "music too loud"},
        {ClipKind::Music, 0, "music too loud"}, {ClipKind::Music, -12.2, "music too quiet"},
    };
    for (const Case& c : cases) {
        ClipLevels l;
        l.kind = c.kind;
        // Harmless values for the other measures, so that the band is the only thing that can fail
        // and exactly one problem is expected below.
        l.truePeak = -3;
        l.audible = 1;
        l.loudness = -16 + c.fromMedian;
        const auto problems = levelProblems(l, -16);
        SCOPED_TRACE(std::string(c.kind == ClipKind::Music ? "music " : "effect ") +
                     std::to_string(c.fromMedian));
        if (!c.fails) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            // Matches at the start only, so an effect's "too loud" is not satisfied by a message
            // that begins with "music".
            EXPECT_EQ(problems[0].rfind(c.fails, 0), 0u) << problems[0];
        }
    }
}

TEST(SoundLevels, ATableIsCurrentUpToTheLastDigitOfEachFigure) {
    const std::string fresh =
        "| pop | effect | 0.08 | 0 | -3.0 | -14.6 | ok |\nmedian -16.5 dBFS.\n";
    struct Case {
        const char* committed;
        bool current;
    };
    // A figure may differ by one in its last digit, as -14.5 does from -14.6, which leaves room
    // for small rounding differences; -14.8 is two away and fails. Names, verdicts, the number of
    // digits (-14.60) and the number of lines must match exactly.
    const Case cases[] = {
        {"| pop | effect | 0.08 | 0 | -3.0 | -14.6 | ok |\nmedian -16.5 dBFS.\n", true},
        {"| pop | effect | 0.09 | 0 | -3.0 | -14.5 | ok |\nmedian -16.4 dBFS.\n", true},
        {"| pop | effect | 0.08 | 0 | -3.0 | -14.8 | ok |\nmedian -16.5 dBFS.\n", false},
        {"| pop | effect | 0.08 | 0 | -3.0 | -14.6 | too quiet |\nmedian -16.5 dBFS.\n", false},
        {"| pop | effect | 0.08 | 0 | -3.0 | -14.60 | ok |\nmedian -16.5 dBFS.\n", false},
        {"| pop | effect | 0.08 | 0 | -3.0 | -14.6 | ok |\n", false},
        {"| pip | effect | 0.08 | 0 | -3.0 | -14.6 | ok |\nmedian -16.5 dBFS.\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tableDifference(c.committed, fresh).empty(), c.current) << c.committed;
}

// The game's own bank, rendered as the game renders it.
class ShippedLevels : public ::testing::Test {
  protected:
    // Runs anew for each test, with every clip made at load. If the load fails, the fatal
    // assertion keeps the test body from running on an empty bank.
    void SetUp() override {
        const LoadResult r = bank.loadFolder(kAssets + "/sounds");
        ASSERT_TRUE(r.ok()) << r.error;
        levels = measureBank(bank);
    }
    // Points into levels.clips, so the result holds only while that list is unchanged. Null means
    // that no clip has the name.
    const ClipLevels* find(const std::string& name) const {
        for (const ClipLevels& c : levels.clips) {
            if (c.name == name) return &c;
        }
        return nullptr;
    }
    SoundBank bank;
    BankLevels levels;
};

TEST_F(ShippedLevels, EveryClipKeepsToTheLimits) {
    // Without this, a clip left out of the measuring would pass unnoticed. The failures below are
    // not fatal, so one run lists all problems of all clips.
    ASSERT_EQ(levels.clips.size(), bank.size());
    for (const ClipLevels& c : levels.clips) {
        for (const std::string& p : levelProblems(c, levels.effectMedian))
            ADD_FAILURE() << c.name << ": " << p;
    }
}

TEST_F(ShippedLevels, TheMusicIsInTheBankAndLoops) {
    for (const std::string& name : musicClips()) {
        const ClipLevels* c = find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->kind, ClipKind::Music);
        EXPECT_TRUE(c->loop) << name;
    }
}

TEST_F(ShippedLevels, TheCommittedTableIsCurrent) {
    std::ifstream in(kAssets + "/sounds/LEVELS.md");
    ASSERT_TRUE(in) << "assets/sounds/LEVELS.md is missing: run build/tools/sound_levels";
    std::stringstream committed;
    committed << in.rdbuf();
    // Compares with a table freshly made from the bank, within the tolerance tested above; an
    // empty result means no difference.
    const std::string diff = tableDifference(committed.str(), levelsTable(levels));
    EXPECT_EQ(diff, "") << "assets/sounds/LEVELS.md is out of date (run build/tools/sound_levels)";
}

// What a source's volume does to its clips: they are heard that much quieter, and must still
// keep to their band. (Levels belong in the clips; a scene may still turn one source down.)
TEST_F(ShippedLevels, ScenesPlayTheirClipsWithinTheirBands) {
    // Counted so that the test cannot pass by finding no sources at all, for instance after a
    // component type is renamed.
    int sources = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/scenes")) {
        std::ifstream in(entry.path());
        // With exceptions off, a file that does not parse gives a discarded value, which is
        // checked next.
        const auto scene = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(scene.is_discarded()) << entry.path();
        // A std::function, since the lambda calls itself for the children. A fatal assertion
        // inside returns from the current call only, so the walk goes on with the other objects.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
            // The source's volume applies to all clips of its object, the button's included. They
            // are collected first and judged after the loop, so the order of the components does
            // not matter.
            double volume = 1;
            std::vector<std::string> clips;
            for (const auto& c : object.value("components", nlohmann::json::array())) {
                if (c.value("type", "") == "SoundSource") {
                    volume = c.value("volume", 1.0);
                    if (c.contains("clip")) clips.push_back(c["clip"]);
                    ++sources;
                } else if (c.value("type", "") == "TapButton") {
                    for (const char* key :
                         {"buttonDownSound", "buttonUpSound", "buttonPressedSound"}) {
                        if (c.contains(key)) clips.push_back(c[key]);
                    }
                }
            }
            for (const std::string& clip : clips) {
                const ClipLevels* c = find(clip);
                ASSERT_NE(c, nullptr)
                    << entry.path().filename() << ": " << object.value("name", "") << ": " << clip;
                ClipLevels heard = *c;
                // Only the loudness is shifted: a volume of 0.5 is about -6 dB, which takes an
                // effect from 2 dB above the median to 4 dB under it.
                heard.loudness += decibels(volume);
                for (const std::string& p : levelProblems(heard, levels.effectMedian))
                    ADD_FAILURE() << entry.path().filename() << ": " << object.value("name", "")
                                  << " at volume " << volume << ": " << clip << ": " << p;
            }
            for (const auto& child : object.value("children", nlohmann::json::array())) walk(child);
        };
        for (const auto& object : scene["objects"]) walk(object);
    }
    EXPECT_GT(sources, 0);
}

}  // namespace
}  // namespace bw::audio
