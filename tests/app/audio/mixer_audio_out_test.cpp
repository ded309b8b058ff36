// The engine's sound calls reach the mixer by clip name: heard, stopped per source, and a name
// the bank lacks is one log line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/mixer.h"
#include "audio/mixer_audio_out.h"
#include "audio/sound_bank.h"
#include "platform/log.h"
#include "platform/trace.h"

namespace bw::audio {
namespace {

// Drives MixerAudioOut against a real SoundBank and Mixer without an audio device: the tests pull
// the frames themselves and judge them by peak level. The fixture loads two small clips from this
// JSON, a looping one and a short one, and gathers error events from the trace. Mixing moves
// playback forward, so each peak() call hears the stretch that follows the previous one.
constexpr const char* kGroup = R"({"clips": {
  "hum": {"loop": true, "length": 0.5, "voices": [{"wave": "sine", "freq": 220}]},
  "tick": {"voices": [{"wave": "sine", "freq": [880, 660], "env": [0.002, 0.05, 0, 0.02]}]}
}})";

class MixerAudioOutTest : public ::testing::Test {
  protected:
    MixerAudioOutTest() : log(&trace), out(mixer, bank, log) {
        trace.addListener([this](const nlohmann::json& e) {
            if (e["ev"] == "error") errors.push_back(e["text"]);
        });
        auto r = bank.addGroup(kGroup, "test.json");
        EXPECT_TRUE(r.ok()) << r.error;
    }
    // Peak level of the next `seconds` of the mix.
    float peak(double seconds) {
        // Two floats per frame, left and right: 0.1 s at 48000 Hz would need 9600 floats.
        std::vector<float> buf(static_cast<size_t>(seconds * mixer.sampleRate()) * 2);
        mixer.mix(buf.data(), static_cast<int>(buf.size() / 2));
        float p = 0;
        for (float s : buf) p = std::max(p, std::fabs(s));
        return p;
    }
    // Declaration order matters: mixer reads the bank's rate, log takes the trace, and out takes
    // mixer, bank and log, so each has to be built after what it uses.
    SoundBank bank;
    Mixer mixer{bank.sampleRate()};
    Trace trace;
    Log log;
    MixerAudioOut out;
    std::vector<std::string> errors;
};

TEST_F(MixerAudioOutTest, APlayedClipIsHeardAndStopSilencesItsSource) {
    out.play(1, "hum", 0.8f, true);
    EXPECT_GT(peak(0.1), 0.1f);
    out.play(2, "hum", 0.8f, true);
    out.stop(1);
    peak(0.05);  // the stop fades out
    EXPECT_GT(peak(0.1), 0.1f) << "source 2 plays on";
    out.stop(2);
    peak(0.05);
    EXPECT_EQ(peak(0.1), 0.0f);
}

TEST_F(MixerAudioOutTest, OneShotsPlayOverTheSourceAndStopAllSilencesEverything) {
    out.play(1, "hum", 0.5f, true);
    out.playOneShot(1, "tick", 1.0f);
    peak(0.01);
    // The looping hum and the tick hold one voice each; 10 ms in, the tick is still sounding.
    EXPECT_EQ(mixer.activeVoices(), 2);
    out.stopAll();
    peak(0.05);
    EXPECT_EQ(peak(0.1), 0.0f);
}

TEST_F(MixerAudioOutTest, AClipTheBankLacksIsOneLogLineAndNoSound) {
    out.play(1, "missing", 1.0f, false);
    // Asks for the same missing name through the other call; the count below shows that it adds no
    // second line.
    out.playOneShot(1, "missing", 1.0f);
    EXPECT_EQ(peak(0.1), 0.0f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "sound 'missing' is not in the sound bank");
}

}  // namespace
}  // namespace bw::audio
