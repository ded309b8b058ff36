#include "desktop/sound_device.h"

#include <SDL.h>

namespace bw::desktop {

namespace {
void pull(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<audio::Mixer*>(userdata);
    mixer->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

std::string SoundDevice::open(audio::Mixer& mixer) {
    close();
    SDL_AudioSpec want{}, have{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms at 48 kHz: a tap is heard with the press
    want.callback = pull;
    want.userdata = &mixer;
    // SDL converts to whatever the device wants, so the mixer's format always holds.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return SDL_GetError();
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void SoundDevice::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace bw::desktop
