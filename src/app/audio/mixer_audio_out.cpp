/*
 * Turns calls that name a clip into mixer calls that carry the clip itself. Both play methods go
 * through find and do nothing when it gives null; the stop methods pass straight on.
 */
#include "audio/mixer_audio_out.h"

#include "platform/log.h"

namespace bw::audio {

std::shared_ptr<const Clip> MixerAudioOut::find(const std::string& name) {
    auto clip = bank_.clip(name);
    // The insert succeeds only once per name, so a missing clip asked for repeatedly is logged
    // once.
    if (!clip && reported_.insert(name).second)
        log_.error("sound '" + name + "' is not in the sound bank");
    return clip;
}

// Source ids count up from 1 and stay far below the mixer's int range.
void MixerAudioOut::play(uint32_t source, const std::string& clip, float volume, bool loop) {
    if (auto c = find(clip)) mixer_.play(static_cast<int>(source), std::move(c), volume, loop);
}

void MixerAudioOut::playOneShot(uint32_t source, const std::string& clip, float volume) {
    if (auto c = find(clip)) mixer_.playOneShot(static_cast<int>(source), std::move(c), volume);
}

void MixerAudioOut::stop(uint32_t source) {
    mixer_.stop(static_cast<int>(source));
}

void MixerAudioOut::stopAll() {
    mixer_.stopAll();
}

}  // namespace bw::audio
