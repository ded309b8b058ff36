/*
 * Loads clip descriptions from JSON text into a bank and checks what comes out: the exact error
 * for input that must be refused, and the names, frames and samples for input that must work. The
 * tests feed addGroup with text directly, or write group files into a TempFolder and let
 * loadFolder read them. Expected errors begin with the group's file name and then give the path to
 * the faulty value, so a change of wording in the loader shows up here. Refused groups must leave
 * the bank as it was, which the tests check through contains and size. The last test leaves the
 * bank aside and reads a written WAV file back byte by byte.
 */
#include "audio/sound_bank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace bw::audio {
namespace {

namespace fs = std::filesystem;

// The voice has no "duration", and the group still loads: its envelope has a sustain of 0, so the
// sound ends by itself. With no envelope, a missing duration is an error, as the DurationMissing
// case shows.
const char* kPop =
    R"({"clips": {"pop": {"voices": [{"freq": 600, "env": [0.001, 0.05, 0, 0.02]}]}}})";

// A folder of its own for a test, removed afterwards.
class TempFolder {
  public:
    // Must be built inside a running test, since current_test_info() is null outside one. Suite
    // and test name go into the path, so different tests do not share a folder.
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                (std::string("bw_sounds_") + info->test_suite_name() + "_" + info->name());
        // A run that was killed never reached the destructor; its old files would otherwise be
        // loaded along with the new ones.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and a load on the next line sees the whole text.
        std::ofstream(path_ / name) << text;
    }

  private:
    fs::path path_;
};

// One refused group. The label also becomes the test's name, so it must be unique in the list and
// hold only letters and digits.
struct BadGroup {
    const char* label;
    const char* json;
    const char* message;  // the whole error starts with "bad.json: " and contains this
};

// GoogleTest finds this by argument lookup and prints the label in its output instead of the raw
// bytes of the struct.
void PrintTo(const BadGroup& c, std::ostream* os) {
    *os << c.label;
}

class SoundBankRejects : public ::testing::TestWithParam<BadGroup> {};

// The rfind with position 0 can match only at the very start, so it tests for a prefix. The
// message is then looked for anywhere, and the bank must still be empty after the refusal.
TEST_P(SoundBankRejects, WithAMessageNamingFileAndClip) {
    SoundBank bank;
    const LoadResult r = bank.addGroup(GetParam().json, "bad.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind("bad.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
    EXPECT_EQ(bank.size(), 0u);
}

// Voices and list entries are counted from 0 in a path, but notes from 1: in "C5 H5 E5" the bad
// one is note 2, while the second voice is voices[1]. Column 40 in NumberTooLarge is where 1e400
// begins, counting from 1. TooLong starts at 5 and lasts 29, 34 seconds in all, and its expected
// text stops before the figure. Several cases carry an otherwise valid voice, so that the fault
// named by the label is the one reported.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SoundBankRejects,
    ::testing::Values(
        BadGroup{"NotJson", R"({"clips": {"pop": )", "not valid JSON"},
        BadGroup{"NumberTooLarge", R"({"clips": {"pop": {"voices": [{"freq": 1e400}]}}})",
                 "not valid JSON at line 1, column 40: number overflow parsing '1e400'"},
        BadGroup{"NoClips", R"({"sounds": {}})", "unknown key \"sounds\""},
        BadGroup{"ClipsNotAnObject", R"({"clips": []})", "needs \"clips\""},
        BadGroup{"ClipTwiceInOneFile",
                 R"({"clips": {"pop": {"voices": [{"freq": 600, "duration": 0.1}]},
                               "pop": {"voices": [{"freq": 700, "duration": 0.1}]}}})",
                 "clip \"pop\" is defined twice"},
        BadGroup{"KeyTwiceInAVoice",
                 R"({"clips": {"pop": {"voices": [{"freq": 600, "freq": 700, "duration": 0.1}]}}})",
                 "clips.pop: key \"freq\" appears twice"},
        BadGroup{"BadClipName",
                 R"({"clips": {"Big Pop": {"voices": [{"freq": 600, "duration": 0.1}]}}})",
                 "clips.Big Pop: a clip name is lower case"},
        BadGroup{"NoVoices", R"({"clips": {"pop": {"voices": []}}})",
                 "clips.pop: needs \"voices\""},
        BadGroup{"UnknownClipKey",
                 R"({"clips": {"pop": {"lenght": 1, "voices": [{"freq": 600}]}}})",
                 "clips.pop: unknown key \"lenght\""},
        BadGroup{"UnknownVoiceKey",
                 R"({"clips": {"pop": {"voices": [{"frq": 600, "duration": 0.1}]}}})",
                 "clips.pop.voices[0]: unknown key \"frq\""},
        BadGroup{
            "UnknownWave",
            R"({"clips": {"pop": {"voices": [{"wave": "sinus", "freq": 600, "duration": 0.1}]}}})",
            "clips.pop.voices[0].wave: unknown wave \"sinus\""},
        BadGroup{"VolumeOutOfRange",
                 R"({"clips": {"pop": {"voices": [{"freq": 600, "duration": 0.1},
                                                  {"freq": 600, "duration": 0.1, "volume": 2}]}}})",
                 "clips.pop.voices[1].volume: must be from 0 to 1 (got 2)"},
        BadGroup{"FrequencyNotANumber",
                 R"({"clips": {"pop": {"voices": [{"freq": [600, true], "duration": 0.1}]}}})",
                 "clips.pop.voices[0].freq[1]: must be a number"},
        BadGroup{"UnknownNoteName",
                 R"({"clips": {"pop": {"voices": [{"freq": "H4", "duration": 0.1}]}}})",
                 "clips.pop.voices[0].freq: unknown note \"H4\""},
        BadGroup{"BadNoteInATune", R"({"clips": {"tune": {"voices": [{"notes": "C5 H5 E5"}]}}})",
                 "clips.tune.voices[0].notes: note 2 \"H5\": not a note"},
        BadGroup{"BadNoteLength", R"({"clips": {"tune": {"voices": [{"notes": "C5 E5:x"}]}}})",
                 "clips.tune.voices[0].notes: note 2 \"E5:x\""},
        BadGroup{"OscillatorWithoutPitch", R"({"clips": {"pop": {"voices": [{"duration": 0.1}]}}})",
                 "clips.pop.voices[0]: needs a \"freq\" or \"notes\""},
        BadGroup{
            "NoiseWithPitch",
            R"({"clips": {"hiss": {"voices": [{"wave": "noise", "freq": 600, "duration": 0.1}]}}})",
            "clips.hiss.voices[0].freq: does nothing for a noise voice"},
        BadGroup{"DurationMissing", R"({"clips": {"hum": {"voices": [{"freq": 100}]}}})",
                 "clips.hum.voices[0]: needs a \"duration\""},
        BadGroup{"EnvelopeOfThree",
                 R"({"clips": {"pop": {"voices": [{"freq": 600, "env": [0.1, 0.1, 0]}]}}})",
                 "clips.pop.voices[0].env: must be [attack, decay, sustain, release]"},
        BadGroup{
            "SustainAboveOne",
            R"({"clips": {"pop": {"voices": [{"freq": 600, "duration": 0.1, "env": {"sustain": 1.5}}]}}})",
            "clips.pop.voices[0].env.sustain: must be from 0 to 1"},
        BadGroup{
            "RepeatCountNotWhole",
            R"({"clips": {"pop": {"voices": [{"freq": 600, "duration": 0.1, "repeat": {"count": 2.5}}]}}})",
            "clips.pop.voices[0].repeat.count: must be a whole number"},
        BadGroup{"LoopOfEndlessVoicesOnly",
                 R"({"clips": {"hum": {"loop": true, "voices": [{"freq": 100}]}}})",
                 "clips.hum: a loop whose voices all last the whole loop needs a \"length\""},
        BadGroup{"LoopNotABool",
                 R"({"clips": {"hum": {"loop": 1, "length": 1, "voices": [{"freq": 100}]}}})",
                 "clips.hum.loop: must be true or false"},
        BadGroup{"TooLong",
                 R"({"clips": {"hum": {"voices": [{"freq": 100, "duration": 29, "start": 5}]}}})",
                 "clips.hum: comes to"},
        BadGroup{
            "Silent",
            R"({"clips": {"hush": {"voices": [{"freq": 100, "duration": 0.5, "volume": 0}]}}})",
            "clips.hush: comes out silent"}),
    [](const ::testing::TestParamInfo<BadGroup>& param) { return param.param.label; });

// The valid clip stands first, so a loader that added clips while reading would leave "good"
// behind.
TEST(SoundBank, AGroupWithOneBadClipAddsNothing) {
    SoundBank bank;
    const LoadResult r = bank.addGroup(
        R"({"clips": {"good": {"voices": [{"freq": 600, "duration": 0.1}]},
                      "worse": {"voices": [{"freq": 600, "duration": 0.1, "pan": 3}]}}})",
        "mixed.json");
    EXPECT_EQ(r.error, "mixed.json: clips.worse.voices[0].pan: must be from -1 to 1 (got 3)");
    EXPECT_FALSE(bank.contains("good"));
}

TEST(SoundBank, ANameTakenByAnotherFileIsRefused) {
    SoundBank bank;
    ASSERT_TRUE(bank.addGroup(kPop, "shared.json").ok());
    // The text is the same as before, so even an identical definition is refused, and the error
    // names the file that had the name first.
    const LoadResult r = bank.addGroup(kPop, "molten_metal.json");
    EXPECT_EQ(r.error, "molten_metal.json: clip \"pop\" is already defined in shared.json");
}

TEST(SoundBank, LoadsEveryGroupFileOfAFolder) {
    TempFolder folder;
    folder.write("a.json", kPop);
    folder.write("b.json",
                 R"({"comment": "scene sounds", "clips": {"hum": {"loop": true, "length": 0.5,
                     "voices": [{"wave": "saw", "freq": 80, "lowpass": 500}]}}})");
    // A file that is not JSON would fail the load if it were read, so this shows that it is passed
    // over.
    folder.write("README.md", "not a group");
    SoundBank bank;
    const LoadResult r = bank.loadFolder(folder.path());
    ASSERT_TRUE(r.ok()) << r.error;
    // The names come back in alphabetical order, not load order: "pop" is in a.json, which sorts
    // before the file with "hum".
    EXPECT_EQ(bank.names(), (std::vector<std::string>{"hum", "pop"}));
    auto hum = bank.clip("hum");
    ASSERT_TRUE(hum);
    EXPECT_TRUE(hum->loop);
    // A length of 0.5 s at the default 48000 frames a second.
    EXPECT_EQ(hum->frames(), 24000);
    EXPECT_EQ(bank.clip("missing"), nullptr);
}

TEST(SoundBank, AFailedReloadKeepsWhatTheBankHad) {
    TempFolder folder;
    folder.write("a.json", kPop);
    SoundBank bank;
    ASSERT_TRUE(bank.loadFolder(folder.path()).ok());
    folder.write("b.json", kPop);
    // The folder still holds a.json, whose "pop" is already in the bank. The error blames b.json,
    // not a.json, so a reload must compare the files with each other and not with the old
    // contents.
    const LoadResult r = bank.loadFolder(folder.path());
    EXPECT_EQ(r.error, "b.json: clip \"pop\" is already defined in a.json");
    EXPECT_TRUE(bank.contains("pop"));
    EXPECT_EQ(bank.size(), 1u);
}

// A bank that makes its clips when needed: read and checked at load, each clip made when first
// asked for or in the time given it, and the same sound as a bank that made them all at once.
TEST(SoundBank, ClipsMadeWhenNeededSoundAsIfMadeAtLoad) {
    TempFolder folder;
    folder.write("a.json", kPop);
    folder.write("b.json", R"({"clips": {"long": {"voices": [{"freq": 300, "duration": 2},
                                                             {"freq": 450, "duration": 2}]},
                                         "hush": {"voices": [{"freq": 100, "duration": 0.5,
                                                              "volume": 0}]}}})");
    // The same folder goes through both ways of loading; "hush" has volume 0, so it is well formed
    // but fails once it is made.
    SoundBank now, later;
    // The silent clip fails a bank that makes every clip at load.
    EXPECT_NE(now.loadFolder(folder.path()).error.find("b.json: clips.hush: comes out silent"),
              std::string::npos);
    ASSERT_TRUE(later.loadFolder(folder.path(), SoundBank::Render::WhenNeeded).ok());
    EXPECT_EQ(later.size(), 3u);
    EXPECT_EQ(later.unrendered(), 3u);

    // Asked for: made then and there.
    auto pop = later.clip("pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(later.unrendered(), 2u);
    SoundBank reference;
    ASSERT_TRUE(reference.addGroup(kPop, "a.json").ok());
    EXPECT_EQ(pop->samples, reference.clip("pop")->samples);
    // Compares the pointers, not the samples: a second request must hand out the same clip.
    EXPECT_EQ(later.clip("pop"), pop) << "made once";

    // In spare time, smallest first, and only what fits the time by what clips took so far.
    EXPECT_FALSE(later.renderNext(0)) << "once a clip has been timed, none takes no time";
    EXPECT_EQ(later.unrendered(), 2u);
    // Left to make are "hush" (one voice, 0.5 s) and "long" (two voices, 2 s). Both calls return
    // true although "hush" comes out silent: a failed clip counts as dealt with and is not tried
    // again. The third call finds nothing left.
    EXPECT_TRUE(later.renderNext(10));
    EXPECT_TRUE(later.renderNext(10));
    EXPECT_FALSE(later.renderNext(10));
    EXPECT_EQ(later.unrendered(), 0u);
    // Each voice lasts 2 s, which is 96000 frames, and the clip must run beyond that.
    EXPECT_GT(later.clip("long")->frames(), 2 * kDefaultSampleRate);

    // A clip that comes out silent is found when it is made, and says why it has no sound.
    EXPECT_EQ(later.clip("hush"), nullptr);
    EXPECT_EQ(later.problem("hush"), "b.json: clips.hush: comes out silent");
    EXPECT_EQ(later.problem("pop"), "");
    EXPECT_EQ(later.problem("missing"), "not in the sound bank");

    // A clip that cannot be read still fails the load.
    folder.write("c.json", R"({"clips": {"bad": {"voices": [{"freq": -1}]}}})");
    EXPECT_FALSE(later.loadFolder(folder.path(), SoundBank::Render::WhenNeeded).ok());
    EXPECT_EQ(later.size(), 3u);
}

TEST(SoundBank, AMissingFolderIsAnError) {
    SoundBank bank;
    const LoadResult r = bank.loadFolder("/nonexistent/sounds");
    EXPECT_NE(r.error.find("/nonexistent/sounds: cannot read the sound folder"), std::string::npos)
        << r.error;
}

TEST(SoundBank, ClipsAreMadeAtTheBanksSampleRate) {
    // The rates are all even, so half a second is a whole number of frames, such as 11025 at
    // 22050. The clip's "length" bounds the voice, which has no duration.
    for (int rate : {22050, 44100, 48000}) {
        SoundBank bank(rate);
        ASSERT_TRUE(
            bank.addGroup(R"({"clips": {"tone": {"length": 0.5, "voices": [{"freq": 440}]}}})",
                          "rate.json")
                .ok());
        EXPECT_EQ(bank.clip("tone")->sampleRate, rate);
        EXPECT_EQ(bank.clip("tone")->frames(), rate / 2) << rate;
    }
}

TEST(SoundBank, WritesAWavFileThatReadsBack) {
    TempFolder folder;
    Clip clip;
    clip.sampleRate = 22050;
    clip.channels = 2;
    // Six samples in two channels are three frames. At 16 bits they take 12 bytes, which follow a
    // 44-byte header.
    clip.setSamples({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f});
    const fs::path file = folder.path() / "x.wav";
    ASSERT_TRUE(writeWav(file, clip));

    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fatal on a mismatch, because the lines below index into the bytes without checking.
    ASSERT_EQ(bytes.size(), 44u + 12u);
    // WAV numbers are little-endian. The casts to unsigned char stop bytes above 127 from being
    // sign-extended and spoiling the upper bits.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                     static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 56 in the file, 48 here.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u);      // PCM
    EXPECT_EQ(u16(22), 2u);      // channels
    EXPECT_EQ(u32(24), 22050u);  // rate
    EXPECT_EQ(u16(34), 16u);     // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 12u);
    // Samples are scaled by 32767 and rounded, so 0.5 gives 16383.5 and then 16384. Full scale is
    // symmetric: -1.0 gives -32767, not -32768.
    const int expected[] = {0, 16384, -16384, 32767, -32767, 32767};  // clamped to full scale
    for (int i = 0; i < 6; ++i) {
        // The cast brings the sign back: -16384 is stored as 49152.
        EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * i)), expected[i]) << "sample " << i;
    }
    // Missing parent folders are not created, and a clip without samples is refused; both are
    // reported by the return value.
    EXPECT_FALSE(writeWav(folder.path() / "no" / "such" / "x.wav", clip));
    EXPECT_FALSE(writeWav(folder.path() / "empty.wav", Clip{}));
}

}  // namespace
}  // namespace bw::audio
