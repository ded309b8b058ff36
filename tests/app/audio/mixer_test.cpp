/*
 * Checks the mixer sample by sample, without an audio device. Helpers build clips whose values are
 * known in advance, constants for levels and ramps for positions; a test starts voices, pulls
 * frames with mixFrames() and compares them with the sum it worked out itself. Output is
 * interleaved stereo, so frame i sits at 2 * i and 2 * i + 1. Changes such as stop and mute fade
 * over kFade frames, which is why many exact comparisons start only there. The last test runs the
 * control calls and the mixing on two threads.
 */
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace bw::audio {
namespace {

constexpr int kRate = 48000;
// Frames that a stop, restart or mute takes to fade out.
const int kFade = static_cast<int>(Mixer::kFadeSeconds * kRate);

std::shared_ptr<const Clip> clipOf(std::vector<float> samples, int channels = 1) {
    auto c = std::make_shared<Clip>();
    c->name = "test";
    c->sampleRate = kRate;
    c->channels = channels;
    c->setSamples(samples);
    return c;
}

// A sample value as the clip keeps it, in 16 bits, and so as the mixer reads it.
float stored(float value) {
    // Expected values take the same trip through 16 bits as the clip's samples; otherwise the
    // rounding would exceed the tight tolerances used below.
    return toPcm(value) / kPcmScale;
}
// How far a sample the mixer reads may be from the float it was made from.
constexpr float kStoredStep = 1.0f / kPcmScale;

std::shared_ptr<const Clip> constant(float value, int frames) {
    return clipOf(std::vector<float>(static_cast<size_t>(frames), value));
}

// 0, 0.001, 0.002, ...: every frame tells where in the clip the mixer is.
std::shared_ptr<const Clip> ramp(int frames, float step = 0.001f) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[i] = step * i;
    return clipOf(std::move(s));
}

std::vector<float> mixFrames(Mixer& m, int frames) {
    // The filler value 123 lies far outside the mix's range, so a frame that the mixer failed to
    // overwrite would show up in the comparisons.
    std::vector<float> out(2 * static_cast<size_t>(frames), 123.0f);
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, TwoVoicesMixToTheirSum) {
    Mixer m(kRate);
    std::vector<float> a(1000), l(1000), r(1000);
    for (int i = 0; i < 1000; ++i) {
        // Three different waves, so that swapped channels or a voice missing from one side cannot
        // give the right sum by chance.
        a[i] = 0.3f * std::sin(0.05f * i);
        l[i] = 0.0004f * i - 0.2f;
        r[i] = 0.1f * std::cos(0.02f * i);
    }
    std::vector<float> stereo;
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(l[i]);
        stereo.push_back(r[i]);
    }
    ASSERT_TRUE(m.play(1, clipOf(a), 0.5f));
    ASSERT_TRUE(m.play(2, clipOf(stereo, 2), 1.0f));
    const auto out = mixFrames(m, 800);
    // The mono clip has to arrive equally on both sides, while the stereo clip keeps its left and
    // right apart. 800 of the 1000 frames are mixed, so neither clip ends.
    for (int i = 0; i < 800; ++i) {
        ASSERT_NEAR(out[2 * i], 0.5f * stored(a[i]) + stored(l[i]), 1e-6f) << "frame " << i;
        ASSERT_NEAR(out[2 * i + 1], 0.5f * stored(a[i]) + stored(r[i]), 1e-6f) << "frame " << i;
    }
}

TEST(Mixer, ThirtyTwoVoicesSoundAtOnce) {
    Mixer m(kRate);
    for (int source = 0; source < 32; ++source) ASSERT_TRUE(m.play(source, constant(0.02f, 2000)));
    const auto out = mixFrames(m, 256);
    EXPECT_EQ(m.activeVoices(), 32);
    // 32 voices of 0.02 add up to about 0.64, which is still below full scale, so the plain sum is
    // expected.
    for (float s : out) ASSERT_NEAR(s, 32 * stored(0.02f), 1e-5f);
}

TEST(Mixer, StopSilencesOnlyThatSource) {
    Mixer m(kRate);
    m.play(1, constant(0.1f, 5000), 1.0f, true);
    m.playOneShot(1, constant(0.05f, 5000));
    m.play(2, constant(0.2f, 5000), 1.0f, true);
    mixFrames(m, 100);
    // Has to end both the main voice and the one-shot of source 1: a surviving one-shot would
    // leave about 0.25 instead of 0.2 after the fade.
    m.stop(1);
    const auto out = mixFrames(m, 2 * kFade);
    // A quick fade rather than a click, then only source 2.
    for (int i = 1; i < kFade; ++i) ASSERT_LE(out[2 * i], out[2 * (i - 1)] + 1e-7f) << i;
    for (int i = kFade; i < 2 * kFade; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], stored(0.2f)) << "frame " << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], stored(0.2f)) << "frame " << i;
    }
    EXPECT_EQ(m.activeVoices(), 1);
}

TEST(Mixer, OneShotPlaysOverTheLoopingMainVoice) {
    Mixer m(kRate);
    m.play(7, constant(0.1f, 300), 1.0f, true);
    m.playOneShot(7, constant(0.05f, 100), 1.0f);
    const auto out = mixFrames(m, 1000);
    for (int i = 0; i < 1000; ++i) {
        // The main clip of 300 frames loops on through all 1000, while the one-shot adds its level
        // only during its own 100 frames.
        ASSERT_FLOAT_EQ(out[2 * i], stored(0.1f) + (i < 100 ? stored(0.05f) : 0)) << "frame " << i;
    }
    // The finished one-shot has given its voice back; only the loop still counts.
    EXPECT_EQ(m.activeVoices(), 1);
}

TEST(Mixer, PlayRestartsTheMainVoiceAndLeavesItsOneShots) {
    Mixer m(kRate);
    const auto tune = ramp(4000, 0.0001f);
    m.play(3, tune, 1.0f, false);
    m.playOneShot(3, constant(0.05f, 4000));
    // Moves the tune 1000 frames on, so a restart can be told from playing on: at frame i the
    // restarted tune gives 0.0001 * i, a continued one 0.1 more.
    mixFrames(m, 1000);
    m.play(3, tune, 1.0f, false);
    const auto out = mixFrames(m, 1000);
    // Once the old main voice has faded: the tune from its start, plus the one-shot going on.
    for (int i = kFade; i < 1000; ++i) {
        ASSERT_NEAR(out[2 * i], stored(0.0001f * i) + stored(0.05f), 1e-6f) << "frame " << i;
    }
    // The restarted main voice and the one-shot; the replaced main voice no longer counts once its
    // fade is over.
    EXPECT_EQ(m.activeVoices(), 2);
}

TEST(Mixer, LoopWrapsSeamlesslyAcrossBuffers) {
    Mixer m(kRate);
    const auto clip = ramp(100, 0.004f);
    m.play(1, clip, 1.0f, true);
    std::vector<float> heard;
    // Uneven sizes put the loop's seam at different places in a buffer. The third starts at clip
    // frame 40 and runs 210 frames, so it wraps twice by itself; all five make 350 frames, three
    // and a half passes.
    for (int frames : {7, 33, 210, 1, 99}) {
        const auto out = mixFrames(m, frames);
        for (int i = 0; i < frames; ++i) heard.push_back(out[2 * i]);
    }
    for (size_t k = 0; k < heard.size(); ++k) {
        ASSERT_NEAR(heard[k], 0.004f * static_cast<float>(k % 100), kStoredStep) << "frame " << k;
    }
}

TEST(Mixer, ClipWithoutLoopEndsAndFreesItsVoice) {
    Mixer m(kRate);
    m.play(1, constant(0.3f, 100));
    const auto out = mixFrames(m, 300);
    // Frame 99 is the clip's last and must still sound at full level; silence begins exactly at
    // frame 100.
    EXPECT_FLOAT_EQ(out[2 * 99], stored(0.3f));
    for (int i = 100; i < 300; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, MuteGivesSilenceAndVoicesKeepTheirTime) {
    Mixer m(kRate);
    const int n = 5000;
    m.play(1, ramp(n, 0.0001f), 1.0f, true);
    mixFrames(m, 480);
    m.setMuted(true);
    auto out = mixFrames(m, 480);
    for (int i = kFade; i < 480; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;
    // By now the fade is over, so this buffer has to be exactly silent from its first frame.
    out = mixFrames(m, 480);
    for (float s : out) ASSERT_EQ(s, 0.0f);

    m.setMuted(false);
    out = mixFrames(m, 480);
    for (int i = kFade; i < 480; ++i) {
        // Three buffers of 480 frames went by before this one, two of them muted. The ramp must
        // therefore stand at frame 1440 + i; a mixer that paused muted voices would be 960 frames
        // behind.
        ASSERT_NEAR(out[2 * i], 0.0001f * ((3 * 480 + i) % n), kStoredStep) << "frame " << i;
    }
}

TEST(Mixer, MasterVolumeScalesTheMix) {
    Mixer m(kRate);
    m.play(1, constant(0.4f, 5000));
    m.setMasterVolume(0.25f);
    const auto out = mixFrames(m, 1000);
    // The volume is changed after play() but before the first mix; the level may only fall on its
    // way to the new value, never rise.
    for (int i = 1; i < 1000; ++i) ASSERT_LE(out[2 * i], out[2 * (i - 1)] + 1e-7f) << i;
    // Allows four fade lengths for the volume to settle before the exact level is compared.
    for (int i = 4 * kFade; i < 1000; ++i)
        ASSERT_FLOAT_EQ(out[2 * i], 0.25f * stored(0.4f)) << "frame " << i;
}

TEST(Mixer, ManyLoudVoicesStayWithinFullScale) {
    Mixer m(kRate);
    std::vector<float> square(480);
    // 60 frames up and 60 down make a period of 120, so 480 frames hold four whole periods. Clip
    // and buffer have the same length, which keeps square[i] in step with output frame i in every
    // buffer.
    for (int i = 0; i < 480; ++i) square[i] = (i / 60) % 2 ? -1.0f : 1.0f;
    for (int source = 0; source < 40; ++source) m.play(source, clipOf(square), 1.0f, true);
    for (int buffer = 0; buffer < 20; ++buffer) {
        const auto out = mixFrames(m, 480);
        for (int i = 0; i < 480; ++i) {
            const float s = out[2 * i];
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::fabs(s), 1.0f) << "buffer " << buffer << " frame " << i;
            // Limited, never wrapped round: the sign follows the voices.
            ASSERT_EQ(s > 0, square[i] > 0) << "buffer " << buffer << " frame " << i;
        }
        // The limiter must not simply turn everything down: after six buffers the level has to
        // stay above 0.5. The first six frames after each flip of the square are left out.
        if (buffer > 5) {
            for (int i = 0; i < 480; ++i) {
                if (i % 60 > 5) {
                    ASSERT_GT(std::fabs(out[2 * i]), 0.5f) << "frame " << i;
                }
            }
        }
    }
}

// One refusal each for no clip, a rate other than the mixer's, a clip without samples, a negative
// volume and a volume that is not a number. A refused call must not take up a voice either.
TEST(Mixer, RefusesClipsItCannotPlay) {
    Mixer m(kRate);
    auto other = std::make_shared<Clip>();
    other->sampleRate = 44100;
    other->samples.assign(100, toPcm(0.5f));
    auto empty = std::make_shared<Clip>();
    EXPECT_FALSE(m.play(1, nullptr));
    EXPECT_FALSE(m.play(1, other));
    EXPECT_FALSE(m.play(1, empty));
    EXPECT_FALSE(m.play(1, constant(0.5f, 100), -1.0f));
    EXPECT_FALSE(m.playOneShot(1, constant(0.5f, 100), std::nanf("")));
    const auto out = mixFrames(m, 100);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, MoreVoicesThanSlotsTakeTheOldestOneShot) {
    Mixer m(kRate);
    m.play(0, constant(0.01f, 100000), 1.0f, true);
    // Ten more one-shots than there are slots, on top of the main voice. With 100000 frames each,
    // no clip ends by itself, so a slot comes free only by taking one from another voice.
    for (int i = 0; i < Mixer::kMaxVoices + 10; ++i) m.playOneShot(1, constant(0.001f, 100000));
    const auto out = mixFrames(m, 10);
    EXPECT_EQ(m.activeVoices(), Mixer::kMaxVoices);
    // The looping main voice is kept.
    EXPECT_NEAR(out[0], stored(0.01f) + stored(0.001f) * (Mixer::kMaxVoices - 1), 1e-5f);
}

TEST(Mixer, GameAndAudioThreadsRunTogether) {
    Mixer m(kRate);
    const auto a = ramp(3000, 0.0002f), b = constant(0.3f, 700);
    std::atomic<bool> done{false};
    std::thread game([&] {
        // i % 5 picks the call and i % 13 the source; as 5 and 13 share no factor, each source
        // gets all five kinds of call. The volumes come out as 0.5, 0.75 or 1.
        for (int i = 0; i < 20000; ++i) {
            const int source = i % 13;
            switch (i % 5) {
                case 0:
                    m.play(source, a, 0.8f, i % 2 == 0);
                    break;
                case 1:
                    m.playOneShot(source, b, 0.5f);
                    break;
                case 2:
                    m.stop(source);
                    break;
                case 3:
                    m.setMuted(i % 7 == 0);
                    break;
                default:
                    m.setMasterVolume(0.5f + 0.5f * static_cast<float>(i % 3) / 2);
                    break;
            }
        }
        done = true;
    });
    std::vector<float> out(2 * 256);
    int buffers = 0, outOfRange = 0;
    // Mixes for as long as the game thread is busy, and at least 50 buffers even if that thread
    // finishes early.
    while (!done || buffers < 50) {
        m.mix(out.data(), 256);
        // Counts instead of asserting: a fatal assertion would leave the test before join(), and
        // destroying a thread that is still joinable ends the program.
        for (float s : out) outOfRange += std::fabs(s) > 1.0f;
        ++buffers;
    }
    game.join();
    EXPECT_EQ(outOfRange, 0);
    m.stopAll();
    // The stopped voices still need frames to fade out in; two buffers give them 512 before the
    // voices are counted.
    m.mix(out.data(), 256);
    m.mix(out.data(), 256);
    EXPECT_EQ(m.activeVoices(), 0);
}

}  // namespace
}  // namespace bw::audio
