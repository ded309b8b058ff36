#pragma once
// A sound clip: float PCM at one sample rate, mono or interleaved stereo.
#include <string>
#include <vector>

namespace bw::audio {

inline constexpr int kDefaultSampleRate = 48000;

struct Clip {
    std::string name;
    int sampleRate = kDefaultSampleRate;
    int channels = 1;            // 1 or 2
    bool loop = false;           // made to loop: the last frame runs on into the first
    std::vector<float> samples;  // frames() * channels, interleaved

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

}  // namespace bw::audio
