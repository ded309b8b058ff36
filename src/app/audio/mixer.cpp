/*
 * Turns play and stop requests into a summed stereo buffer. Requests are checked and queued on the
 * calling side; mix() takes the whole queue, applies it in order to a fixed set of voice slots,
 * then adds each occupied slot into the output. The sum then passes through a ramped master gain,
 * a peak limiter and a soft clipper, in that order. A slot is free exactly when its clip pointer
 * is null, so finishing or fading out means resetting that pointer.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace bw::audio {
namespace {

// Below this the mix passes unchanged; the limiter holds the peaks about here.
constexpr float kKnee = 0.85f;

// Identity up to the knee, then bends smoothly towards full scale without reaching past it.
inline float softClip(float x) {
    // NaN or infinity becomes silence here, so neither reaches the output.
    if (!std::isfinite(x)) return 0.0f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // The curve leaves the knee with slope 1, so there is no corner. An input of 1.0 gives 0.85 +
    // 0.15 * tanh(1), about 0.964.
    const float y = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return std::copysign(std::min(y, 1.0f), x);
}

// Per-frame weight of a one-pole follower with this time constant: 0.001 s at 48000 Hz gives 1 -
// exp(-1/48), about 0.021.
float coefficient(double seconds, int sampleRate) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * sampleRate)));
}

}  // namespace

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate),
      fadeStep_(static_cast<float>(1.0 / std::max(1.0, kFadeSeconds * sampleRate))),
      limiterAttack_(coefficient(0.001, sampleRate)),
      limiterRelease_(coefficient(0.15, sampleRate)) {
    taken_.reserve(64);
}

// mixVoice relies on these checks: it reads one or two channels without resampling, and a looping
// clip of zero frames would never let its loop advance. A NaN volume fails the >= 0 comparison.
bool Mixer::accepts(const std::shared_ptr<const Clip>& clip, float volume) const {
    return clip && clip->sampleRate == sampleRate_ &&
           (clip->channels == 1 || clip->channels == 2) && clip->frames() > 0 && volume >= 0.0f &&
           std::isfinite(volume);
}

void Mixer::push(Command command) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(command));
}

bool Mixer::play(int source, std::shared_ptr<const Clip> clip, float volume, bool loop) {
    if (!accepts(clip, volume)) return false;
    push({Command::Kind::Play, source, std::move(clip), volume, loop});
    return true;
}

bool Mixer::playOneShot(int source, std::shared_ptr<const Clip> clip, float volume) {
    if (!accepts(clip, volume)) return false;
    push({Command::Kind::OneShot, source, std::move(clip), volume, false});
    return true;
}

void Mixer::stop(int source) {
    push({Command::Kind::Stop, source, nullptr, 0, false});
}

void Mixer::stopAll() {
    push({Command::Kind::StopAll, 0, nullptr, 0, false});
}

void Mixer::setMasterVolume(float volume) {
    master_.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}

// Equal ranks go to the lowest start number, so the voice that began first is replaced first.
Mixer::Voice& Mixer::freeVoice() {
    Voice* best = nullptr;
    // A free slot; else one already fading out; else the oldest one-shot; else the oldest.
    auto rank = [](const Voice& v) { return !v.clip ? 0 : v.stopping ? 1 : !v.loop ? 2 : 3; };
    for (Voice& v : voices_) {
        if (!best || rank(v) < rank(*best) ||
            (rank(v) == rank(*best) && v.started < best->started)) {
            best = &v;
        }
    }
    return *best;
}

void Mixer::apply(Command& c) {
    switch (c.kind) {
        case Command::Kind::Play:
        case Command::Kind::OneShot: {
            const bool main = c.kind == Command::Kind::Play;
            if (main) {
                // The old main voice loses its main flag but keeps its slot while it fades, so it
                // can overlap its replacement.
                for (Voice& v : voices_) {
                    if (v.clip && v.source == c.source && v.main) {
                        v.main = false;
                        v.stopping = true;
                    }
                }
            }
            Voice& v = freeVoice();
            // Resets position, fade and flags left by the slot's previous voice.
            v = Voice{};
            v.clip = std::move(c.clip);
            v.source = c.source;
            v.volume = c.volume;
            v.loop = c.loop;
            v.main = main;
            v.started = ++serial_;
            break;
        }
        case Command::Kind::Stop:
        case Command::Kind::StopAll:
            for (Voice& v : voices_) {
                if (v.clip && (c.kind == Command::Kind::StopAll || v.source == c.source)) {
                    v.stopping = true;
                    v.main = false;
                }
            }
            break;
    }
}

void Mixer::mixVoice(Voice& v, float* out, int frames) {
    const Clip& clip = *v.clip;
    const std::int16_t* s = clip.samples.data();
    const int length = clip.frames();
    const bool stereo = clip.channels == 2;
    int i = 0;
    // A loop shorter than the buffer wraps several times: 100 frames into a buffer of 256 runs
    // 100, 100, then 56, and the next call resumes at frame 56.
    while (i < frames) {
        // Up to the end of the buffer or of the clip, whichever comes first.
        const int run = std::min(frames - i, length - v.position);
        float* o = out + 2 * static_cast<size_t>(i);
        const std::int16_t* in = s + static_cast<size_t>(v.position) * clip.channels;
        if (!v.stopping) {
            const float g = v.volume / kPcmScale;
            if (stereo) {
                for (int k = 0; k < run; ++k) {
                    o[2 * k] += in[2 * k] * g;
                    o[2 * k + 1] += in[2 * k + 1] * g;
                }
            } else {
                for (int k = 0; k < run; ++k) {
                    const float x = in[k] * g;
                    o[2 * k] += x;
                    o[2 * k + 1] += x;
                }
            }
        } else {
            for (int k = 0; k < run; ++k) {
                // The fade lives in the voice, so it carries on across buffers and loop wraps. On
                // reaching zero the slot is freed mid-buffer.
                v.fade -= fadeStep_;
                if (v.fade <= 0.0f) {
                    v.clip.reset();
                    return;
                }
                const float g = v.volume * v.fade / kPcmScale;
                const float l = stereo ? in[2 * k] : in[k];
                const float r = stereo ? in[2 * k + 1] : l;
                o[2 * k] += l * g;
                o[2 * k + 1] += r * g;
            }
        }
        i += run;
        v.position += run;
        if (v.position >= length) {
            if (!v.loop) {
                v.clip.reset();
                return;
            }
            v.position = 0;
        }
    }
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    {
        std::unique_lock lock(queueMutex_, std::try_to_lock);
        // taken_ was emptied by the previous call, so the swap hands the game side an empty vector
        // with its capacity kept for reuse.
        if (lock.owns_lock()) std::swap(queue_, taken_);
    }
    for (Command& c : taken_) apply(c);
    taken_.clear();

    // Voices add to the buffer, so it must start at zero.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    int active = 0;
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        mixVoice(v, out, frames);
        if (v.clip) ++active;
    }
    activeVoices_.store(active);

    const float target = muted_.load() ? 0.0f : master_.load();
    for (int i = 0; i < frames; ++i) {
        if (gain_ != target) {
            // The min and max make the ramp land exactly on the target, which ends it.
            gain_ = gain_ < target ? std::min(target, gain_ + fadeStep_)
                                   : std::max(target, gain_ - fadeStep_);
        }
        float l = out[2 * i] * gain_;
        float r = out[2 * i + 1] * gain_;
        // One envelope follows the louder channel and both are scaled alike, keeping the stereo
        // balance. An envelope of 1.7 halves them. Peaks that outrun the attack are left to
        // softClip.
        const float peak = std::max(std::fabs(l), std::fabs(r));
        limiterEnv_ +=
            (peak > limiterEnv_ ? limiterAttack_ : limiterRelease_) * (peak - limiterEnv_);
        if (limiterEnv_ > kKnee) {
            const float reduce = kKnee / limiterEnv_;
            l *= reduce;
            r *= reduce;
        }
        out[2 * i] = softClip(l);
        out[2 * i + 1] = softClip(r);
    }
}

}  // namespace bw::audio
