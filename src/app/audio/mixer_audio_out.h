#pragma once
// The engine's sound output on the game's mixer: clip names are looked up in the sound bank.
// No device here: the front end pulls the mix (the SDL audio device, or WebAudio on the web).
#include <set>
#include <string>

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "platform/audio_out.h"

namespace bw {
class Log;
}

namespace bw::audio {

class MixerAudioOut : public AudioOut {
  public:
    // The mixer and the bank outlive this object.
    MixerAudioOut(Mixer& mixer, const SoundBank& bank, Log& log)
        : mixer_(mixer), bank_(bank), log_(log) {}

    void play(uint32_t source, const std::string& clip, float volume, bool loop) override;
    void playOneShot(uint32_t source, const std::string& clip, float volume) override;
    void stop(uint32_t source) override;
    void stopAll() override;

  private:
    std::shared_ptr<const Clip> find(const std::string& name);

    Mixer& mixer_;
    const SoundBank& bank_;
    Log& log_;
    std::set<std::string> reported_;
};

}  // namespace bw::audio
