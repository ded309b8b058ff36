// Sound sources: play from the start, one-shot clips over the source, stop, play on start.
#include "platform/sound_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

// Stands in for the audio output and writes each call as a line of text, in order. The source's
// number is left out, and so is the volume of a one-shot, so tests can compare whole lists without
// knowing either.
class RecordingAudio : public AudioOut {
  public:
    std::vector<std::string>* calls;
    explicit RecordingAudio(std::vector<std::string>* c) : calls(c) {}
    void play(uint32_t, const std::string& clip, float volume, bool loop) override {
        // to_string gives six decimals, so 0.5 becomes "0.500000" and its first four characters
        // "0.50".
        calls->push_back("play " + clip + " " + std::to_string(volume).substr(0, 4) +
                         (loop ? " loop" : ""));
    }
    void playOneShot(uint32_t, const std::string& clip, float) override {
        calls->push_back("oneshot " + clip);
    }
    void stop(uint32_t) override { calls->push_back("stop"); }
};

class SoundTest : public ::testing::Test {
  protected:
    World w;
    std::vector<std::string> calls;
    void SetUp() override { w.engine.setAudio(std::make_unique<RecordingAudio>(&calls)); }
};

TEST_F(SoundTest, PlayOnStartPlaysTheClipWhenTheSceneStarts) {
    auto* s = w.object("Motor").add<SoundSource>();
    s->clip = "click_down";
    s->loop = true;
    s->volume = 0.5f;
    s->playOnStart = true;
    auto* quiet = w.object("Quiet").add<SoundSource>();
    quiet->clip = "click_up";
    w.finish();
    // Finishing the scene plays nothing; the sound comes with the first step. The second source
    // leaves playOnStart at its default and stays silent.
    EXPECT_TRUE(calls.empty());
    w.step();
    EXPECT_EQ(calls, std::vector<std::string>{"play click_down 0.50 loop"});
    EXPECT_TRUE(s->playing());
    EXPECT_FALSE(quiet->playing());
}

TEST_F(SoundTest, PlayingAgainStartsOverAndOneShotsPlayOverIt) {
    auto* s = w.object("Src").add<SoundSource>();
    s->clip = "click_up";
    w.finish();
    s->play();
    s->playOneShot("click_done");
    // Playing again sends a second play with no stop before it, and the one-shot in between sends
    // none either. The only stop is the one asked for.
    s->play();
    s->stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"play click_up 1.00", "oneshot click_done",
                                               "play click_up 1.00", "stop"}));
    EXPECT_FALSE(s->playing());
    auto traced = w.traced("sound");
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[1]["action"], "oneshot");
    EXPECT_EQ(traced[1]["clip"], "click_done");
    EXPECT_EQ(traced[1]["object"], "Src");
}

TEST_F(SoundTest, ASourceOnAnObjectThatIsHiddenFallsSilent) {
    GameObject& o = w.object("Src");
    auto* s = o.add<SoundSource>();
    s->clip = "click_up";
    w.finish();
    s->play();
    o.setActive(false);
    // Hiding the object is enough: the stop is sent within setActive, without a step.
    EXPECT_EQ(calls.back(), "stop");
    EXPECT_FALSE(s->playing());
}

TEST_F(SoundTest, ASceneLoadSilencesEverything) {
    std::vector<std::string> all;
    // Overrides stopAll alone, so other audio calls would leave no entry in the list.
    struct Counting : AudioOut {
        std::vector<std::string>* log;
        void stopAll() override { log->push_back("stopAll"); }
    };
    auto audio = std::make_unique<Counting>();
    // Set before the move, since the engine owns the object afterwards.
    audio->log = &all;
    w.engine.setAudio(std::move(audio));
    // No source was added, so the one stopAll comes from the scene change itself.
    w.engine.newScene("Next");
    EXPECT_EQ(all, std::vector<std::string>{"stopAll"});
}

}  // namespace
}  // namespace bw
