#pragma once
// The SDL audio device that plays the mixer. Opening may fail (no sound card, a headless CI):
// the game then runs silent.
#include <string>

#include "audio/mixer.h"

namespace bw::desktop {

class SoundDevice {
  public:
    SoundDevice() = default;
    ~SoundDevice() { close(); }
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Starts pulling the mixer. Returns an error text, or empty. Needs SDL's audio subsystem.
    std::string open(audio::Mixer& mixer);
    // Stops the callback; the mixer may be destroyed afterwards.
    void close();
    bool isOpen() const { return device_ != 0; }

  private:
    unsigned device_ = 0;
};

}  // namespace bw::desktop
