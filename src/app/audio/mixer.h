#pragma once
// The game's software mixer: clips played by "sources" (an id the caller picks, one per sound
// source of a scene), mixed into interleaved stereo float.
//
// Threads: one game thread calls play/stop/... while one audio thread calls mix() (from the SDL
// audio callback). Requests go into a small command queue guarded by a mutex; the game thread
// holds it only to append, and mix() only try-locks it to take the whole queue, so the audio
// thread never waits on the game: when the lock is busy the requests are heard one buffer later.
// Everything else that mix() touches belongs to the audio thread alone. Mute and master volume
// are atomics. Keep the bank alive while the mixer plays so that clips are not freed on the
// audio thread, and stop the audio device before destroying the mixer.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/clip.h"

namespace bw::audio {

class Mixer {
  public:
    // Voices sounding at once; past this a new voice takes the place of the oldest one-shot.
    static constexpr int kMaxVoices = 64;
    // Stops, restarts, mute and volume changes ramp over this long rather than clicking.
    static constexpr double kFadeSeconds = 0.005;

    explicit Mixer(int sampleRate = kDefaultSampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Game thread. Each returns false (and does nothing) for a null clip, a clip at another
    // sample rate or a bad volume (below 0 or not a number).
    //
    // Starts the source's main voice from the beginning; the previous main voice of the source
    // fades out, its one-shots play on.
    bool play(int source, std::shared_ptr<const Clip> clip, float volume = 1.0f, bool loop = false);
    // Plays the clip once over whatever the source plays.
    bool playOneShot(int source, std::shared_ptr<const Clip> clip, float volume = 1.0f);
    // Silences every voice of the source: its main voice and its one-shots.
    void stop(int source);
    void stopAll();
    // Muted output is silent, but voices go on playing: unmuting comes back where they would be.
    void setMuted(bool muted) { muted_.store(muted); }
    bool muted() const { return muted_.load(); }
    void setMasterVolume(float volume);  // clamped to 0..1
    float masterVolume() const { return master_.load(); }

    // Audio thread: fills `frames` frames of interleaved stereo (2 * frames floats), always
    // within [-1, 1]. Levels add up unchanged until their sum nears full scale; beyond that a
    // limiter and then a soft clipper hold it in.
    void mix(float* out, int frames);

    int sampleRate() const { return sampleRate_; }
    // Voices sounding after the latest mix (fading ones included).
    int activeVoices() const { return activeVoices_.load(); }

  private:
    struct Command {
        enum class Kind { Play, OneShot, Stop, StopAll } kind;
        int source = 0;
        std::shared_ptr<const Clip> clip;
        float volume = 1;
        bool loop = false;
    };
    struct Voice {
        std::shared_ptr<const Clip> clip;  // null when the slot is free
        int source = 0;
        float volume = 1;
        bool loop = false;
        bool main = false;
        bool stopping = false;
        float fade = 1;
        int position = 0;  // next frame of the clip
        std::uint64_t started = 0;
    };

    bool accepts(const std::shared_ptr<const Clip>& clip, float volume) const;
    void push(Command command);
    void apply(Command& command);
    Voice& freeVoice();
    void mixVoice(Voice& voice, float* out, int frames);

    const int sampleRate_;
    const float fadeStep_;

    std::mutex queueMutex_;
    std::vector<Command> queue_;  // game thread side, under queueMutex_

    // Audio thread only.
    std::vector<Command> taken_;
    std::array<Voice, kMaxVoices> voices_;
    std::uint64_t serial_ = 0;
    float gain_ = 1;        // the master gain as heard, ramping to its target
    float limiterEnv_ = 0;  // the limiter's peak follower
    float limiterAttack_, limiterRelease_;

    std::atomic<bool> muted_{false};
    std::atomic<float> master_{1.0f};
    std::atomic<int> activeVoices_{0};
};

}  // namespace bw::audio
