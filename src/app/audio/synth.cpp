// Rendering a ClipSpec into PCM: oscillators and noises, envelopes, filters and echo, each
// voice in floats, the clip scaled to its peak.
#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <numbers>

#include "audio/voice_rules.h"

namespace bw::audio {
namespace {

using namespace voice;

class Rng {
  public:
    explicit Rng(std::uint32_t seed) {
        // splitmix-style scramble so that neighbouring seeds give unrelated streams
        std::uint32_t z = seed + 0x9E3779B9u;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        state_ = (z ^ (z >> 16)) | 1u;
    }
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float signedUnit() { return unit() * 2.0f - 1.0f; }                              // [-1, 1)

  private:
    std::uint32_t state_;
};

std::uint32_t hashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char ch : s) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

constexpr int kSineTableSize = 4096;

const std::array<float, kSineTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
        }
        return t;
    }();
    return table;
}

// sin(2π phase) for a phase in [0, 1).
inline float fastSine(const std::array<float, kSineTableSize + 1>& t, double phase) {
    const double x = phase * kSineTableSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Band-limited step correction: keeps square and saw edges from aliasing into a harsh fizz.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double rampAt(const Ramp& r, const std::vector<double>& logs, double x) {
    if (logs.size() == 1) return r.points.front();
    x = std::clamp(x, 0.0, 1.0);
    const double seg = x * static_cast<double>(logs.size() - 1);
    const size_t i = std::min(static_cast<size_t>(seg), logs.size() - 2);
    const double f = seg - static_cast<double>(i);
    return std::exp(logs[i] + (logs[i + 1] - logs[i]) * f);
}

std::vector<double> rampLogs(const Ramp& r) {
    std::vector<double> logs;
    for (double p : r.points) logs.push_back(std::log(p));
    return logs;
}

// Fills `out` with the ramp over `held` seconds, at control rate, joined linearly.
void fillRamp(std::vector<float>& out, const Ramp& r, double held, double sr) {
    const auto logs = rampLogs(r);
    const int n = static_cast<int>(out.size());
    if (logs.size() == 1) {
        std::fill(out.begin(), out.end(), static_cast<float>(r.points.front()));
        return;
    }
    auto at = [&](int i) { return rampAt(r, logs, held > 0 ? i / sr / held : 1.0); };
    for (int b = 0; b < n; b += kControlBlock) {
        const double v0 = at(b), v1 = at(b + kControlBlock);
        const int m = std::min(kControlBlock, n - b);
        for (int k = 0; k < m; ++k) {
            out[b + k] = static_cast<float>(v0 + (v1 - v0) * k / kControlBlock);
        }
    }
}

// Runs a stateful pass `pass(buffer, from, to, state, write)` over a buffer. A periodic buffer's
// tail is run first, without writing, so the state at the seam is what it will be at the end:
// the output then joins itself seamlessly. `settle` is how many frames the state needs to
// forget where it started.
template <typename State, typename Pass>
void runPass(std::vector<float>& buf, bool periodic, int settle, State state, Pass pass) {
    const int n = static_cast<int>(buf.size());
    if (periodic) pass(buf, std::max(0, n - settle), n, state, false);
    pass(buf, 0, n, state, true);
}

// Frames for a one-pole state to settle: a dozen time constants.
int settleFrames(double poleCoefficient) {
    return static_cast<int>(12.0 / std::max(1e-6, -std::log(poleCoefficient))) + 1;
}

// A voice's filters: `poles` times a high pass and a low pass, one-pole each, the cutoffs
// following their ramps, all stages in one loop.
void filter(std::vector<float>& buf, const VoiceSpec& v, double held, double sr, bool periodic) {
    struct Stage {
        const Ramp* cutoff;
        std::vector<double> logs;
        double high;  // 1 for a high pass (x - low), 0 for a low pass
    };
    std::vector<Stage> stages;
    for (int k = 0; k < v.poles; ++k) {
        if (!v.highpass.empty()) stages.push_back({&v.highpass, rampLogs(v.highpass), 1.0});
        if (!v.lowpass.empty()) stages.push_back({&v.lowpass, rampLogs(v.lowpass), 0.0});
    }
    if (stages.empty()) return;
    constexpr size_t kMaxStages = 8;
    const size_t count = stages.size();
    int settle = 0;
    for (const Stage& st : stages) {
        settle = std::max(settle, settleFrames(std::exp(-kTwoPi * st.cutoff->min() / sr)));
    }
    using State = std::array<double, kMaxStages>;
    runPass(buf, periodic, settle * static_cast<int>(count), State{},
            [&](std::vector<float>& b, int from, int to, State& y, bool write) {
                std::array<double, kMaxStages> keep{}, a{}, high{};
                for (int start = from; start < to; start += kControlBlock) {
                    const double t = (start + kControlBlock / 2) / sr;
                    for (size_t k = 0; k < count; ++k) {
                        const Stage& st = stages[k];
                        const double fc = std::min(
                            rampAt(*st.cutoff, st.logs, held > 0 ? t / held : 1.0), 0.49 * sr);
                        keep[k] = std::exp(-kTwoPi * fc / sr);
                        a[k] = 1.0 - keep[k];
                        high[k] = st.high;
                    }
                    const int end = std::min(to, start + kControlBlock);
                    for (int i = start; i < end; ++i) {
                        double x = b[i];
                        for (size_t k = 0; k < count; ++k) {
                            y[k] = keep[k] * y[k] + a[k] * x;
                            x = y[k] + high[k] * (x - 2.0 * y[k]);  // high: x - y; low: y
                        }
                        if (write) b[i] = static_cast<float>(x);
                    }
                }
            });
}

// Fills the envelope segment by segment: attack, decay, sustain, then release from wherever the
// level stood when the voice let go.
void fillEnvelope(std::vector<float>& out, const Envelope& e, double held, double sr) {
    const int n = static_cast<int>(out.size());
    const double a = std::max(e.attack, kMinAttack) * sr;
    const double d = e.decay * sr;
    const double h = held * sr;
    const double r = envelopeMinRelease(e) * sr;
    const double s = e.sustain;
    auto level = [&](double u) {
        if (u < a) return u / a;
        if (u < a + d) {
            const double x = 1.0 - (u - a) / d;
            return s + (1.0 - s) * x * x;
        }
        return s;
    };
    auto upTo = [n](double frames) {
        return static_cast<int>(std::clamp(std::ceil(frames), 0.0, static_cast<double>(n)));
    };
    const int heldEnd = upTo(h);
    const int attackEnd = std::min(heldEnd, upTo(a));
    const int decayEnd = std::min(heldEnd, upTo(a + d));
    const int releaseEnd = upTo(h + r);
    int i = 0;
    for (; i < attackEnd; ++i) out[i] = static_cast<float>(i / a);
    for (; i < decayEnd; ++i) {
        const double x = 1.0 - (i - a) / d;
        out[i] = static_cast<float>(s + (1.0 - s) * x * x);
    }
    for (; i < heldEnd; ++i) out[i] = static_cast<float>(s);
    const double from = level(h);
    for (; i < releaseEnd; ++i) {
        const double x = 1.0 - (i - h) / r;
        out[i] = x > 0 ? static_cast<float>(from * x * x) : 0.0f;
    }
    for (; i < n; ++i) out[i] = 0.0f;
}

// Whole cycles over a loop, so an endless voice's LFO meets itself at the seam.
double loopRate(double rate, double loopSeconds) {
    if (rate <= 0) return 0;
    return std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds;
}

struct Instance {
    const Ramp* freq = nullptr;
    double held = 0;
    double pitch = 1;  // frequency factor
    double gain = 1;
    std::uint32_t seed = 1;
};

// The oscillator proper, one loop per wave so that the inner loops stay branch-free.
template <Wave W>
void oscillate(std::vector<float>& sig, const std::vector<float>& freq,
               const std::vector<float>& env, const VoiceSpec& v, double carrierScale,
               double modScale, double sr) {
    const auto& sine = sineTable();
    const int n = static_cast<int>(sig.size());
    const double scale = carrierScale / sr;
    const bool fm = v.fmDepth > 0;
    const double modDepth = v.fmDepth / kTwoPi;
    const double modStep = v.fmRatio * modScale;
    // A pulse wave's average is not zero; take it off so layers do not pile up an offset.
    const double pulseOffset = 2.0 * v.duty - 1.0;
    double phase = 0, modPhase = 0;
    for (int i = 0; i < n; ++i) {
        const double dt = freq[i] * scale;
        double p = phase;
        if (fm) {
            p += modDepth * env[i] * fastSine(sine, modPhase);
            p -= std::floor(p);
            modPhase += dt * modStep;
            modPhase -= std::floor(modPhase);
        }
        double s;
        if constexpr (W == Wave::Sine) {
            s = fastSine(sine, p);
        } else if constexpr (W == Wave::Triangle) {
            s = p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
        } else if constexpr (W == Wave::Saw) {
            double t = p + 0.5;  // starts at 0, not at an edge
            if (t >= 1.0) t -= 1.0;
            s = 2 * t - 1 - polyBlep(t, dt);
        } else {
            double t = p + 1.0 - v.duty;
            if (t >= 1.0) t -= 1.0;
            s = (p < v.duty ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(t, dt) - pulseOffset;
        }
        sig[i] = static_cast<float>(s);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
}

// Renders one sounding of a voice: a note, a repeat or the voice itself. `period` is the loop's
// length in frames for an endless voice, which is flat (no envelope) and exactly one period
// long; 0 otherwise.
std::vector<float> renderInstance(const VoiceSpec& v, const Instance& in, double sr, int period) {
    const bool periodic = period > 0;
    const double release = periodic ? 0.0 : envelopeMinRelease(v.env);
    const int n =
        periodic ? period : static_cast<int>(std::ceil((in.held + release + filterTail(v)) * sr));
    const double seconds = n / sr;
    const auto& sine = sineTable();
    Rng rng(in.seed);

    std::vector<float> env(static_cast<size_t>(n), 1.0f);
    if (!periodic) fillEnvelope(env, v.env, in.held, sr);

    std::vector<float> sig(static_cast<size_t>(n), 0.0f);
    if (isOscillator(v.wave)) {
        std::vector<float> freq(static_cast<size_t>(n));
        fillRamp(freq, *in.freq, in.held, sr);
        const double factor = in.pitch * std::exp2(v.detune / 1200.0);
        const double vibRate = periodic ? loopRate(v.vibratoRate, seconds) : v.vibratoRate;
        const bool vibrato = v.vibratoDepth > 0 && vibRate > 0;
        const double top = 0.45 * sr;
        for (int b = 0; b < n && !vibrato; ++b) {
            freq[b] = static_cast<float>(std::min(freq[b] * factor, top));
        }
        for (int b = 0; b < n && vibrato; b += kControlBlock) {
            double vib0 = 1, vib1 = 1;
            {
                vib0 = std::exp2(v.vibratoDepth / 12.0 * std::sin(kTwoPi * vibRate * b / sr));
                vib1 = std::exp2(v.vibratoDepth / 12.0 *
                                 std::sin(kTwoPi * vibRate * (b + kControlBlock) / sr));
            }
            const int m = std::min(kControlBlock, n - b);
            for (int k = 0; k < m; ++k) {
                const double vib = vib0 + (vib1 - vib0) * k / kControlBlock;
                freq[b + k] = static_cast<float>(std::clamp(freq[b + k] * factor * vib, 1.0, top));
            }
        }
        double carrierScale = 1, modScale = 1;
        if (periodic) {
            // Whole cycles over the period: the wave runs on into its own start.
            double cycles = 0;
            for (float f : freq) cycles += f;
            cycles /= sr;
            const double whole = std::max(1.0, std::round(cycles));
            carrierScale = whole / cycles;
            if (v.fmDepth > 0) {
                const double mc = whole * v.fmRatio;
                modScale = std::max(1.0, std::round(mc)) / mc;
            }
        }
        switch (v.wave) {
            case Wave::Sine:
                oscillate<Wave::Sine>(sig, freq, env, v, carrierScale, modScale, sr);
                break;
            case Wave::Triangle:
                oscillate<Wave::Triangle>(sig, freq, env, v, carrierScale, modScale, sr);
                break;
            case Wave::Saw:
                oscillate<Wave::Saw>(sig, freq, env, v, carrierScale, modScale, sr);
                break;
            default:
                oscillate<Wave::Square>(sig, freq, env, v, carrierScale, modScale, sr);
                break;
        }
    } else {
        for (float& s : sig) s = rng.signedUnit();
        if (v.wave == Wave::Pink) {
            // Paul Kellet's economy pink filter over the white noise.
            runPass(sig, periodic, settleFrames(0.99765), std::array<double, 3>{},
                    [](std::vector<float>& b, int from, int to, auto& st, bool write) {
                        for (int i = from; i < to; ++i) {
                            const double w = b[i];
                            st[0] = 0.99765 * st[0] + w * 0.0990460;
                            st[1] = 0.96300 * st[1] + w * 0.2965164;
                            st[2] = 0.57000 * st[2] + w * 1.0526913;
                            if (write) {
                                b[i] =
                                    static_cast<float>((st[0] + st[1] + st[2] + w * 0.1848) * 0.22);
                            }
                        }
                    });
        } else if (v.wave == Wave::Brown) {
            // A leaky integrator: brown noise that never drifts away.
            runPass(sig, periodic, settleFrames(1 / 1.02), 0.0,
                    [](std::vector<float>& b, int from, int to, double& y, bool write) {
                        for (int i = from; i < to; ++i) {
                            y = (y + 0.02 * b[i]) / 1.02;
                            if (write) b[i] = static_cast<float>(y * 6.0);
                        }
                    });
        } else if (v.wave == Wave::Crackle) {
            // Sparse little noise bursts, each dying away within a couple of milliseconds.
            std::vector<float> sparks(static_cast<size_t>(n), 0.0f);
            const double chance = v.density / sr;
            for (float& s : sparks) {
                if (rng.unit() < chance) s = 0.3f + 0.7f * rng.unit();
            }
            const double decay = std::exp(-1.0 / (0.0006 * sr));
            runPass(sparks, periodic, settleFrames(decay), 0.0,
                    [decay](std::vector<float>& b, int from, int to, double& a, bool write) {
                        for (int i = from; i < to; ++i) {
                            a = std::max<double>(b[i], a * decay);
                            if (write) b[i] = static_cast<float>(a);
                        }
                    });
            for (int i = 0; i < n; ++i) sig[i] *= sparks[i];
        }
    }

    const float level = static_cast<float>(v.volume * in.gain);
    if (v.tremoloDepth > 0 && v.tremoloRate > 0) {
        const double rate = periodic ? loopRate(v.tremoloRate, seconds) : v.tremoloRate;
        const double step = rate / sr;
        const double depth = v.tremoloDepth * 0.5;
        double ph = 0.75;  // sine at its lowest: the tremolo starts at full level
        for (int i = 0; i < n; ++i) {
            sig[i] *= env[i] * level * static_cast<float>(1.0 - depth * (1.0 + fastSine(sine, ph)));
            ph += step;
            if (ph >= 1.0) ph -= 1.0;
        }
    } else {
        for (int i = 0; i < n; ++i) sig[i] *= env[i] * level;
    }

    filter(sig, v, in.held, sr, periodic);
    return sig;
}

// The clip's feedback echo, per channel; a loop's echo runs round the loop until it settles.
void applyEcho(std::vector<float>& buf, int frames, int channels, const ClipSpec& c, double sr) {
    if (c.echoMix <= 0 || frames <= 0) return;
    const int d = std::max(1, static_cast<int>(std::lround(c.echoDelay * sr)));
    int passes = 1;
    if (c.loop) {
        const double repeats = c.echoFeedback > 0 ? std::log(0.001) / std::log(c.echoFeedback) : 1;
        passes = std::clamp(static_cast<int>(std::ceil(repeats * d / frames)) + 1, 2, 64);
    }
    std::vector<float> wet(static_cast<size_t>(frames));
    for (int ch = 0; ch < channels; ++ch) {
        std::fill(wet.begin(), wet.end(), 0.0f);
        for (int pass = 0; pass < passes; ++pass) {
            for (int i = 0; i < frames; ++i) {
                int j = i - d;
                if (c.loop) {
                    j = ((j % frames) + frames) % frames;
                } else if (j < 0) {
                    continue;
                }
                wet[i] = buf[static_cast<size_t>(j) * channels + ch] +
                         static_cast<float>(c.echoFeedback) * wet[j];
            }
        }
        for (int i = 0; i < frames; ++i) {
            buf[static_cast<size_t>(i) * channels + ch] += static_cast<float>(c.echoMix) * wet[i];
        }
    }
}

}  // namespace

std::optional<Clip> renderClip(const ClipSpec& c, int sampleRate, std::string& error) {
    const double sr = sampleRate;
    bool stereo = false;
    for (const VoiceSpec& v : c.voices) stereo = stereo || v.pan != 0;
    const int channels = stereo ? 2 : 1;
    const int frames = std::max(
        1, static_cast<int>(c.loop ? std::lround(c.seconds * sr) : std::ceil(c.seconds * sr)));
    std::vector<float> buf(static_cast<size_t>(frames) * channels, 0.0f);

    auto add = [&](const std::vector<float>& sound, double at, double pan) {
        // Balance law: a centred voice is at full level in both channels.
        const float balance[2] = {static_cast<float>(std::min(1.0, 1.0 - pan)),
                                  static_cast<float>(std::min(1.0, 1.0 + pan))};
        long long idx = std::llround(at * sr);
        if (c.loop) idx %= frames;
        size_t done = 0;
        while (done < sound.size() && idx < frames) {
            // A loop's voices run on round the seam into its start.
            const size_t span = std::min(sound.size() - done, static_cast<size_t>(frames - idx));
            float* dst = buf.data() + static_cast<size_t>(idx) * channels;
            const float* src = sound.data() + done;
            if (channels == 1) {
                for (size_t i = 0; i < span; ++i) dst[i] += src[i];
            } else {
                for (size_t i = 0; i < span; ++i) {
                    dst[2 * i] += src[i] * balance[0];
                    dst[2 * i + 1] += src[i] * balance[1];
                }
            }
            done += span;
            idx = c.loop ? 0 : frames;
        }
    };

    const std::uint32_t clipHash = hashName(c.name);
    for (size_t vi = 0; vi < c.voices.size(); ++vi) {
        const VoiceSpec& v = c.voices[vi];
        const std::uint32_t voiceSeed =
            clipHash ^ (static_cast<std::uint32_t>(vi + 1) * 0x9E3779B9u) ^ (v.seed * 0x85EBCA6Bu);
        Rng jitter(voiceSeed ^ 0x5bd1e995u);
        std::uint32_t instanceSeed = voiceSeed;
        if (v.wholeLoop) {
            // With an envelope of its own it swells once a loop; its release wraps round onto
            // the next attack, so it still joins up.
            Instance in{&v.freq, v.held, 1, 1, instanceSeed};
            add(renderInstance(v, in, sr, v.envGiven ? 0 : frames), v.start, v.pan);
            continue;
        }
        // Oscillators start from phase 0 every time, so the same note at the same length
        // sounds the same: render it once (tunes repeat their notes and chords a lot).
        // Noises get a fresh seed each time.
        std::map<std::array<double, 4>, std::vector<float>> rendered;
        std::vector<float> once;
        auto sound = [&](const Ramp& freq, double held, double pitch,
                         double gain) -> const std::vector<float>& {
            Instance in{&freq, held, pitch, gain, ++instanceSeed};
            if (!isOscillator(v.wave)) {
                once = renderInstance(v, in, sr, 0);
                return once;
            }
            auto [it, fresh] = rendered.try_emplace({freq.first(), held, pitch, gain});
            if (fresh) it->second = renderInstance(v, in, sr, 0);
            return it->second;
        };
        for (int rep = 0; rep < v.repeat.count; ++rep) {
            const double at = std::max(
                0.0, v.start + rep * v.repeat.every + v.repeat.timeJitter * jitter.signedUnit());
            const double semis = rep * v.repeat.pitch + v.repeat.pitchJitter * jitter.signedUnit();
            const double pitch = std::exp2(semis / 12.0);
            const double gain = std::pow(v.repeat.gain, rep);
            if (v.notes.empty()) {
                add(sound(v.freq, v.held, pitch, gain), at, v.pan);
                continue;
            }
            for (const Note& note : v.notes) {
                // A chord is about as loud as one of its notes.
                const double share = 1.0 / std::sqrt(static_cast<double>(note.freqs.size()));
                for (double f : note.freqs) {
                    const Ramp one{{f}};
                    add(sound(one, note.beats * v.beat, pitch, gain * share),
                        at + note.beat * v.beat, v.pan);
                }
            }
        }
    }

    applyEcho(buf, frames, channels, c, sr);

    if (!c.loop) {
        // Short fades at both ends: whatever the voices do, the clip starts and stops softly.
        const int fadeIn = std::min(frames / 4, static_cast<int>(0.002 * sr));
        const int fadeOut = std::min(frames / 4, static_cast<int>(0.010 * sr));
        for (int i = 0; i < fadeIn; ++i) {
            const float g = static_cast<float>(i) / fadeIn;
            for (int ch = 0; ch < channels; ++ch) buf[static_cast<size_t>(i) * channels + ch] *= g;
        }
        for (int i = 0; i < fadeOut; ++i) {
            const float g = static_cast<float>(i) / fadeOut;
            const size_t frame = static_cast<size_t>(frames - 1 - i);
            for (int ch = 0; ch < channels; ++ch) buf[frame * channels + ch] *= g;
        }
    }

    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    if (!(peak > 1e-6f)) {
        error = "clips." + c.name + ": comes out silent";
        return std::nullopt;
    }
    const float scale = static_cast<float>(kClipPeak * c.gain / peak);
    for (float& s : buf) s *= scale;

    Clip clip;
    clip.name = c.name;
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.loop = c.loop;
    clip.setSamples(buf);
    return clip;
}

}  // namespace bw::audio
