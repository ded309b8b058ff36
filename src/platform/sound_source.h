#pragma once
// A sound source: a clip, a loop flag, a volume and whether it plays when its scene starts.
#include <cstdint>
#include <string>

#include "platform/component.h"

namespace bw {

class SoundSource final : public Component {
    BW_COMPONENT(SoundSource)
  public:
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnStart = false;

    // Starts the clip from the beginning (again, if it was playing).
    void play();
    // Plays a clip once over whatever the source plays.
    void playOneShot(const std::string& clip);
    void stop();
    bool playing() const { return playing_; }
    uint32_t sourceId() const { return sourceId_; }

    void awake() override;
    void start() override;
    void onDisable() override;

  private:
    uint32_t sourceId_ = 0;
    bool playing_ = false;
};

}  // namespace bw
