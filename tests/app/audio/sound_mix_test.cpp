// The game's busiest moments through the mixer: how far the sum of everything that sounds at
// once goes before the limiter, and what the limiter makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/levels.h"
#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "platform/audio_out.h"
#include "platform/content_file.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "runner/runner.h"
#include "runner/script.h"

namespace bw::audio {
namespace {

const std::string kAssets = std::string(BIKEWORKS_SOURCE_DIR) + "/assets";

// Two mixers fed alike: one as the player hears it, one turned down 24 dB, whose output times
// 16 is the plain sum of the voices, since the limiter never reaches it there.
class MixPair {
  public:
    static constexpr float kDown = 1.0f / 16;

    struct Meter {
        double sum = 0;        // the highest level of the plain sum
        double heard = 0;      // the highest level out of the mixer
        double reduction = 0;  // dB, the most the mixer took off any sample
        double limited = 0;    // seconds in which the mixer took off more than 0.1 dB
        int voices = 0;        // the most voices at once
        double at = 0;         // seconds into the run of the highest sum
    };

    MixPair() {
        // A mixer's volume glides to a new setting: let it get there before anything plays.
        down_.setMasterVolume(kDown);
        std::vector<float> silence(2 * 1024);
        down_.mix(silence.data(), 1024);
    }

    void play(int source, const std::shared_ptr<const Clip>& clip, float volume, bool loop) {
        heard_.play(source, clip, volume, loop);
        down_.play(source, clip, volume, loop);
    }
    void oneShot(int source, const std::shared_ptr<const Clip>& clip, float volume) {
        heard_.playOneShot(source, clip, volume);
        down_.playOneShot(source, clip, volume);
    }
    void stop(int source) {
        heard_.stop(source);
        down_.stop(source);
    }
    void stopAll() {
        heard_.stopAll();
        down_.stopAll();
    }

    // Mixes on up to this many frames from the start.
    void mixTo(long long frame) {
        constexpr int kBlock = 512;
        std::vector<float> heard(2 * kBlock), down(2 * kBlock);
        long long limitedFrames = 0;
        while (mixed_ < frame) {
            const int n = static_cast<int>(std::min<long long>(kBlock, frame - mixed_));
            heard_.mix(heard.data(), n);
            down_.mix(down.data(), n);
            meter_.voices = std::max(meter_.voices, heard_.activeVoices());
            for (int i = 0; i < n; ++i) {
                bool limited = false;
                for (int ch = 0; ch < 2; ++ch) {
                    const double sum = std::fabs(down[2 * i + ch]) / kDown;
                    const double out = std::fabs(heard[2 * i + ch]);
                    if (sum > meter_.sum) {
                        meter_.sum = sum;
                        meter_.at = static_cast<double>(mixed_ + i) / kDefaultSampleRate;
                    }
                    meter_.heard = std::max(meter_.heard, out);
                    if (sum > 0.01 && out > 0) {
                        const double cut = decibels(sum) - decibels(out);
                        meter_.reduction = std::max(meter_.reduction, cut);
                        limited = limited || cut > 0.1;
                    }
                }
                limitedFrames += limited;
            }
            mixed_ += n;
        }
        meter_.limited += static_cast<double>(limitedFrames) / kDefaultSampleRate;
    }

    const Meter& meter() const { return meter_; }

  private:
    Mixer heard_, down_;
    long long mixed_ = 0;
    Meter meter_;
};

// What the game plays, mixed in step with the game's clock.
class MeteredAudio final : public AudioOut {
  public:
    MeteredAudio(const Engine& engine, const SoundBank& bank) : engine_(engine), bank_(bank) {}

    void play(uint32_t source, const std::string& clip, float volume, bool loop) override {
        catchUp();
        if (auto c = find(clip)) mix.play(static_cast<int>(source), c, volume, loop);
    }
    void playOneShot(uint32_t source, const std::string& clip, float volume) override {
        catchUp();
        if (auto c = find(clip)) mix.oneShot(static_cast<int>(source), c, volume);
    }
    void stop(uint32_t source) override {
        catchUp();
        mix.stop(static_cast<int>(source));
    }
    void stopAll() override {
        catchUp();
        mix.stopAll();
    }
    void catchUp() {
        const double before = mix.meter().sum;
        mix.mixTo(std::llround(engine_.time() * kDefaultSampleRate));
        if (mix.meter().sum > before && engine_.scene()) loudestScene = engine_.scene()->name();
    }

    MixPair mix;
    std::string loudestScene;
    std::vector<std::string> missing;

  private:
    std::shared_ptr<const Clip> find(const std::string& name) {
        auto c = bank_.clip(name);
        if (!c) missing.push_back(name);
        return c;
    }
    const Engine& engine_;
    const SoundBank& bank_;
};

void report(const std::string& what, const MixPair::Meter& m) {
    std::printf(
        "%s: sum %.1f dBFS at %.2f s, out of the mixer %.1f dBFS, %d voices; limited %.2f s, "
        "by up to %.1f dB\n",
        what.c_str(), decibels(m.sum), m.at, decibels(m.heard), m.voices, m.limited, m.reduction);
}

class SoundMix : public ::testing::Test {
  protected:
    void SetUp() override {
        const LoadResult r = bank.loadFolder(kAssets + "/sounds");
        ASSERT_TRUE(r.ok()) << r.error;
    }
    SoundBank bank;
};

// The whole game as the autoplay plays it (every stage twice, the menu's music, the showcase),
// with every sound the game asks for. The game starts two or three sounds in one frame (a part
// snapping in with its own sound and the fanfare, the crane's button with the scrap it drops),
// each peaking near -3 dBFS at its start, so the sum passes full scale now and then: the
// mixer's limiter takes it in, a few dB for a few tens of milliseconds at a time.
TEST_F(SoundMix, TheWholeGameIsHeldUnderFullScaleAndRarelyLimited) {
    Engine engine({1.0 / 60, 1});
    ASSERT_EQ(engine.loadContent(kAssets), "");
    auto owned = std::make_unique<MeteredAudio>(engine, bank);
    MeteredAudio& audio = *owned;
    engine.setAudio(std::move(owned));
    std::string text;
    const std::string path = kAssets + "/walkthroughs/chain.txt";
    ASSERT_EQ(readTextFile(path, text), "");
    const auto script = runner::parseScript(text, path);
    ASSERT_TRUE(script.ok()) << script.error;
    engine.requestScene("MainMenu");
    runner::Runner run(engine);
    const auto result = run.run(script.commands, path);
    ASSERT_EQ(result.status, 0) << result.message;
    audio.catchUp();
    const double seconds = engine.time() + 5;  // and the last tails
    audio.mix.mixTo(std::llround(seconds * kDefaultSampleRate));

    EXPECT_TRUE(audio.missing.empty()) << audio.missing.front();
    const auto& m = audio.mix.meter();
    report("the whole game (the loudest in " + audio.loudestScene + ")", m);
    EXPECT_LE(m.heard, 1.0);
    // Two clips at their peaks together come to +3 dBFS, three to +6.5: beyond that, or limited
    // for long, a clip or a loop has grown too loud for the rest.
    EXPECT_LT(m.reduction, 6.0);
    EXPECT_LT(m.limited, 0.01 * seconds);
}

// Every sound a scene can make, all started in the same instant: far more than a child can set
// off at once, and the mixer holds it under full scale.
TEST_F(SoundMix, EverySoundOfASceneAtOnceStaysUnderFullScale) {
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/scenes")) {
        std::ifstream in(entry.path());
        const auto scene = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(scene.is_discarded()) << entry.path();
        MixPair mix;
        int source = 0;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
            ++source;
            for (const auto& c : object.value("components", nlohmann::json::array())) {
                std::vector<std::string> clips;
                if (c.value("type", "") == "SoundSource" && c.contains("clip")) {
                    auto clip = bank.clip(c["clip"].get<std::string>());
                    ASSERT_TRUE(clip) << c["clip"];
                    mix.play(source, clip, c.value("volume", 1.0f), c.value("loop", false));
                }
                if (c.value("type", "") == "TapButton" && c.contains("buttonDownSound")) {
                    auto clip = bank.clip(c["buttonDownSound"].get<std::string>());
                    ASSERT_TRUE(clip) << c["buttonDownSound"];
                    mix.oneShot(source, clip, 1.0f);
                }
            }
            for (const auto& child : object.value("children", nlohmann::json::array())) walk(child);
        };
        for (const auto& object : scene["objects"]) walk(object);
        mix.mixTo(10 * kDefaultSampleRate);
        const auto& m = mix.meter();
        report(entry.path().stem().string() + ", everything at once", m);
        EXPECT_LE(m.heard, 1.0) << entry.path().filename();
    }
}

}  // namespace
}  // namespace bw::audio
