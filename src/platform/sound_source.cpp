#include "platform/sound_source.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace bw {

BW_REGISTER_COMPONENT(SoundSource, "SoundSource")

namespace {
uint32_t gNextSource = 0;
}

void SoundSource::describe(TypeBuilder<SoundSource>& t) {
    t.sound("clip", &SoundSource::clip);
    t.field("loop", &SoundSource::loop);
    t.field("volume", &SoundSource::volume);
    t.field("playOnStart", &SoundSource::playOnStart);
}

void SoundSource::awake() {
    sourceId_ = ++gNextSource;
}

void SoundSource::start() {
    if (playOnStart) play();
}

void SoundSource::play() {
    engine().trace().event("sound",
                           {{"object", object().name()}, {"action", "play"}, {"clip", clip}});
    if (clip.empty()) return;
    playing_ = true;
    engine().audio().play(sourceId_, clip, volume, loop);
}

void SoundSource::playOneShot(const std::string& oneShot) {
    engine().trace().event("sound",
                           {{"object", object().name()}, {"action", "oneshot"}, {"clip", oneShot}});
    if (oneShot.empty()) return;
    engine().audio().playOneShot(sourceId_, oneShot, volume);
}

void SoundSource::stop() {
    engine().trace().event("sound",
                           {{"object", object().name()}, {"action", "stop"}, {"clip", clip}});
    playing_ = false;
    engine().audio().stop(sourceId_);
}

void SoundSource::onDisable() {
    // A source on a hidden object falls silent, as it would on a device.
    if (playing_) {
        playing_ = false;
        engine().audio().stop(sourceId_);
    }
}

}  // namespace bw
