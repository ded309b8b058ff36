#pragma once
// A sound clip: 16-bit PCM at one sample rate, mono or interleaved stereo. Clips are made in
// floats and kept in 16 bits: half the memory, and no more than a player hears.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace bw::audio {

inline constexpr int kDefaultSampleRate = 48000;

// Full scale of a stored sample.
inline constexpr float kPcmScale = 32767.0f;

// A float sample (full scale ±1) as stored: clamped, rounded.
inline std::int16_t toPcm(float s) {
    if (!(s == s)) return 0;  // NaN
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kPcmScale));
}

struct Clip {
    std::string name;
    int sampleRate = kDefaultSampleRate;
    int channels = 1;                   // 1 or 2
    bool loop = false;                  // made to loop: the last frame runs on into the first
    std::vector<std::int16_t> samples;  // frames() * channels, interleaved

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
    // Sample i (interleaved) at full scale ±1.
    float at(size_t i) const { return samples[i] / kPcmScale; }
    std::vector<float> floats() const {
        std::vector<float> out(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) out[i] = at(i);
        return out;
    }
    void setSamples(const std::vector<float>& from) {
        samples.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) samples[i] = toPcm(from[i]);
    }
};

}  // namespace bw::audio
