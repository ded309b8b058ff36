#pragma once
// Where sound sources send their clips. The headless runner only traces them; the desktop game
// mixes them.
#include <cstdint>
#include <string>

namespace bw {

class AudioOut {
  public:
    virtual ~AudioOut() = default;
    // Starts the source's clip from the beginning, replacing what the source played.
    virtual void play(uint32_t /*source*/, const std::string& /*clip*/, float /*volume*/,
                      bool /*loop*/) {}
    // Plays a clip once over whatever the source plays.
    virtual void playOneShot(uint32_t /*source*/, const std::string& /*clip*/, float /*volume*/) {}
    virtual void stop(uint32_t /*source*/) {}
    virtual void stopAll() {}
};

}  // namespace bw
