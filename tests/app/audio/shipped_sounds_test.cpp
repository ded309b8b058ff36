// The game's own sound bank, every group file of assets/sounds/: it loads, and every clip is
// something a child can hear and nothing that hurts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_bank.h"
#include "audio/synth.h"

namespace bw::audio {
namespace {

// Loads the shipped sound folder once for the whole suite and measures the finished clips. One
// test covers loading, one walks through all names in the bank and checks length, loudness and the
// clip's ends, and one looks up a fixed list of names with their loop flags. The bank and its load
// result are shared statics, so tests should only read them. The folder path comes from a
// build-time macro, so the working directory does not matter.
const std::string kSounds = std::string(BIKEWORKS_SOURCE_DIR) + "/assets/sounds";

class ShippedSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bank_ = new SoundBank();
        result_ = new LoadResult(bank_->loadFolder(kSounds));
    }
    static void TearDownTestSuite() {
        delete bank_;
        delete result_;
    }
    static SoundBank* bank_;
    static LoadResult* result_;
};
SoundBank* ShippedSounds::bank_ = nullptr;
LoadResult* ShippedSounds::result_ = nullptr;

TEST_F(ShippedSounds, Load) {
    // Fatal, and repeated in the other tests, because each test can run alone and a bank that
    // failed to load would only produce misleading errors further on.
    ASSERT_TRUE(result_->ok()) << result_->error;
    EXPECT_GT(bank_->size(), 0u);
}

TEST_F(ShippedSounds, EveryClipIsAudibleSoftAndOfASaneLength) {
    ASSERT_TRUE(result_->ok()) << result_->error;
    for (const std::string& name : bank_->names()) {
        const auto clip = bank_->clip(name);
        // Adds the clip's name to each failure message within this pass of the loop.
        SCOPED_TRACE(name);
        ASSERT_TRUE(clip->channels == 1 || clip->channels == 2);
        EXPECT_GE(clip->seconds(), 0.03);
        EXPECT_LE(clip->seconds(), 20.0);
        float peak = 0;
        double sum = 0;
        for (float s : clip->floats()) {
            // Has to come before the peak: std::max(peak, NaN) returns peak, so a broken sample
            // would go unnoticed there.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            sum += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, kClipPeak + 1e-4f);  // about -3 dBFS, never more
        EXPECT_GE(peak, 0.1f);
        // The root mean square catches clips that are nearly silent despite one loud sample: a
        // single 0.1 among 1000 samples passes the peak check but gives only about 0.003 here.
        EXPECT_GT(std::sqrt(sum / clip->samples.size()), 0.01);
        const int last = clip->frames() - 1;
        for (int ch = 0; ch < clip->channels; ++ch) {
            const float first = clip->at(ch);
            // Samples are interleaved by channel: in a stereo clip of 100 frames, last is 99 and
            // the end of channel 1 is sample 199.
            const float end = clip->at(static_cast<size_t>(last) * clip->channels + ch);
            if (clip->loop) {
                // The seam is no bigger a step than the clip takes anywhere else.
                float inside = 0;
                for (int i = 1; i <= last; ++i) {
                    // Finds the largest step between neighbouring frames of this channel, the
                    // yardstick for the jump from the last frame back to the first.
                    inside = std::max(
                        inside,
                        std::fabs(clip->at(static_cast<size_t>(i) * clip->channels + ch) -
                                  clip->at(static_cast<size_t>(i - 1) * clip->channels + ch)));
                }
                EXPECT_LE(std::fabs(first - end), inside) << "channel " << ch;
            } else {
                // A clip that doesn't loop has to start and end close to zero, since a sudden jump
                // from or to silence is heard as a click.
                EXPECT_LT(std::fabs(first), 1e-3f) << "channel " << ch;
                EXPECT_LT(std::fabs(end), 1e-3f) << "channel " << ch;
            }
        }
    }
}

TEST_F(ShippedSounds, TheSharedGroupHasTheClipsEveryScenePicksFrom) {
    ASSERT_TRUE(result_->ok()) << result_->error;
    struct Expected {
        const char* name;
        bool loop;
    };
    for (const Expected& e :
         {Expected{"button_down", false}, Expected{"button_up", false},
          Expected{"button_pressed", false}, Expected{"pop", false}, Expected{"whoosh", false},
          Expected{"sparkle", false}, Expected{"chime_tinkle", false}, Expected{"success", false},
          Expected{"task_done", false}, Expected{"belt_motor", true}, Expected{"gear_click", false},
          Expected{"hint_ding", false}, Expected{"error_buzz", false},
          Expected{"menu_music", true}}) {
        const auto clip = bank_->clip(e.name);
        // Fatal, since the next line reads through the pointer.
        ASSERT_TRUE(clip) << e.name;
        EXPECT_EQ(clip->loop, e.loop) << e.name;
    }
    const auto music = bank_->clip("menu_music");
    EXPECT_GE(music->seconds(), 8.0);
    EXPECT_LE(music->seconds(), 16.0);
}

}  // namespace
}  // namespace bw::audio
