#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <numbers>

#include <nlohmann/json.hpp>

namespace bw::audio {
namespace {

using json = nlohmann::json;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest attack and release: anything quicker clicks.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.003;
constexpr double kMaxClipSeconds = 30.0;
// Ramps, vibrato and filter cutoffs move at this many samples a step: smooth enough to hear as
// a glide and far cheaper than a per-sample exp().
constexpr int kControlBlock = 32;

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// --- reading the description ------------------------------------------------------------

class Reader {
  public:
    explicit Reader(std::string& error) : error_(error) {}

    bool fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = path + ": " + message;
        return false;
    }

    bool keys(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (found) continue;
            std::string list;
            for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            return fail(path, "unknown key \"" + it.key() + "\" (known: " + list + ")");
        }
        return true;
    }

    // A number in [lo, hi] (lo excluded when `above`); a missing key keeps `out`.
    bool number(const json& obj, const char* key, const std::string& path, double lo, double hi,
                double& out, bool above = false) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        return value(*it, path + "." + key, lo, hi, out, above);
    }

    bool value(const json& v, const std::string& path, double lo, double hi, double& out,
               bool above = false) {
        if (!v.is_number()) return fail(path, "must be a number (got " + v.dump() + ")");
        double d = v.get<double>();
        if (!std::isfinite(d) || d > hi || (above ? d <= lo : d < lo)) {
            return fail(path, "must be " + std::string(above ? "above " : "from ") + fmt(lo) +
                                  (above ? " and at most " : " to ") + fmt(hi) + " (got " + fmt(d) +
                                  ")");
        }
        out = d;
        return true;
    }

    bool integer(const json& obj, const char* key, const std::string& path, long long lo,
                 long long hi, long long& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string p = path + "." + key;
        if (!it->is_number()) return fail(p, "must be a whole number (got " + it->dump() + ")");
        double d = it->get<double>();
        if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
            return fail(p, "must be a whole number from " + std::to_string(lo) + " to " +
                               std::to_string(hi) + " (got " + it->dump() + ")");
        }
        out = static_cast<long long>(d);
        return true;
    }

    bool object(const json& obj, const char* key, const std::string& path) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_object()) return true;
        return fail(path + "." + key, "must be an object (got " + it->dump() + ")");
    }

  private:
    std::string& error_;
};

bool isOscillator(Wave w) {
    return w == Wave::Sine || w == Wave::Square || w == Wave::Triangle || w == Wave::Saw;
}

std::optional<Wave> waveFromName(const std::string& name) {
    static const std::pair<const char*, Wave> kNames[] = {
        {"sine", Wave::Sine},   {"square", Wave::Square},   {"triangle", Wave::Triangle},
        {"saw", Wave::Saw},     {"noise", Wave::Noise},     {"pink", Wave::Pink},
        {"brown", Wave::Brown}, {"crackle", Wave::Crackle},
    };
    for (const auto& [n, w] : kNames) {
        if (name == n) return w;
    }
    return std::nullopt;
}

// A ramp of frequencies: a number, a note name, or an array of them.
bool readRamp(Reader& r, const json& v, const std::string& path, double lo, double hi,
              bool notesAllowed, Ramp& out) {
    auto point = [&](const json& p, const std::string& pp) {
        double f = 0;
        if (p.is_string() && notesAllowed) {
            auto n = noteFrequency(p.get<std::string>());
            if (!n) return r.fail(pp, "unknown note \"" + p.get<std::string>() + "\"");
            f = *n;
        } else if (!r.value(p, pp, lo, hi, f)) {
            return false;
        }
        if (f < lo || f > hi) return r.fail(pp, "must be from " + fmt(lo) + " to " + fmt(hi));
        out.points.push_back(f);
        return true;
    };
    out.points.clear();
    if (!v.is_array()) return point(v, path);
    if (v.empty()) return r.fail(path, "needs at least one point");
    for (size_t i = 0; i < v.size(); ++i) {
        if (!point(v[i], path + "[" + std::to_string(i) + "]")) return false;
    }
    return true;
}

// "C5 E5 G5:2 - C5+E5+G5:4": notes (or chords joined by +) with an optional length in beats;
// "-" is a rest.
bool readNotes(Reader& r, const std::string& text, const std::string& path, VoiceSpec& v) {
    double at = 0;
    size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size()) break;
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string token = text.substr(pos, end - pos);
        pos = end;
        ++index;
        const std::string where = "note " + std::to_string(index) + " \"" + token + "\"";

        std::string pitches = token;
        double beats = 1;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            pitches = token.substr(0, colon);
            const std::string len = token.substr(colon + 1);
            char* stop = nullptr;
            beats = std::strtod(len.c_str(), &stop);
            if (len.empty() || *stop != '\0' || !(beats > 0) || beats > 64) {
                return r.fail(path, where + ": the length after ':' must be beats above 0");
            }
        }
        if (pitches != "-") {
            Note note;
            note.beat = at;
            note.beats = beats;
            size_t p = 0;
            while (p <= pitches.size()) {
                size_t plus = pitches.find('+', p);
                if (plus == std::string::npos) plus = pitches.size();
                auto f = noteFrequency(std::string_view(pitches).substr(p, plus - p));
                if (!f) return r.fail(path, where + ": not a note (write C4, F#5, Bb3 or -)");
                note.freqs.push_back(*f);
                p = plus + 1;
            }
            v.notes.push_back(std::move(note));
        }
        at += beats;
    }
    if (v.notes.empty()) return r.fail(path, "needs at least one note");
    v.totalBeats = at;
    return true;
}

double envelopeMinRelease(const Envelope& e) {
    return std::max(e.release, kMinRelease);
}

// How long a voice's filters keep ringing after its input stops.
double filterTail(const VoiceSpec& v) {
    double lowest = 0;
    if (!v.lowpass.empty()) lowest = v.lowpass.min();
    if (!v.highpass.empty())
        lowest = lowest > 0 ? std::min(lowest, v.highpass.min()) : v.highpass.min();
    double tail = 0.002;
    if (lowest > 0) tail += std::min(0.1, v.poles * 5.0 / (kTwoPi * lowest));
    if (v.wave == Wave::Crackle) tail += 0.004;
    return tail;
}

double echoTail(const ClipSpec& c) {
    if (c.echoMix <= 0) return 0;
    double repeats = c.echoFeedback > 0 ? std::log(0.001) / std::log(c.echoFeedback) : 1.0;
    return std::min(4.0, c.echoDelay * (repeats + 1));
}

bool readVoice(Reader& r, const json& j, const std::string& path, VoiceSpec& v) {
    if (!j.is_object()) return r.fail(path, "must be an object (got " + j.dump() + ")");
    if (!r.keys(j, path,
                {"comment", "wave",    "freq",     "notes",  "beat",    "duration", "start",
                 "volume",  "pan",     "duty",     "detune", "density", "env",      "vibrato",
                 "tremolo", "lowpass", "highpass", "poles",  "fm",      "repeat",   "seed"})) {
        return false;
    }
    if (auto it = j.find("wave"); it != j.end()) {
        auto w = it->is_string() ? waveFromName(it->get<std::string>()) : std::nullopt;
        if (!w) {
            return r.fail(path + ".wave", "unknown wave " + it->dump() +
                                              " (sine, square, triangle, saw, noise, pink, "
                                              "brown, crackle)");
        }
        v.wave = *w;
    }
    const bool osc = isOscillator(v.wave);
    const std::string waveName = j.value("wave", std::string("sine"));
    for (const char* key : {"freq", "notes", "beat", "duty", "fm", "vibrato", "detune"}) {
        if (!osc && j.contains(key)) {
            return r.fail(path + "." + key, "does nothing for a " + waveName + " voice");
        }
    }
    if (v.wave != Wave::Square && j.contains("duty")) {
        return r.fail(path + ".duty", "is only for square waves");
    }
    if (v.wave != Wave::Crackle && j.contains("density")) {
        return r.fail(path + ".density", "is only for crackle voices");
    }
    if (osc) {
        const bool hasFreq = j.contains("freq"), hasNotes = j.contains("notes");
        if (hasFreq == hasNotes) {
            return r.fail(path, hasFreq ? "give either \"freq\" or \"notes\", not both"
                                        : "needs a \"freq\" or \"notes\"");
        }
        if (hasFreq && !readRamp(r, j["freq"], path + ".freq", 20, 20000, true, v.freq)) {
            return false;
        }
        if (hasNotes) {
            const json& n = j["notes"];
            if (!n.is_string()) {
                return r.fail(path + ".notes", "must be a string like \"C5 E5 G5:2\"");
            }
            if (j.contains("duration")) {
                return r.fail(path + ".duration",
                              "a note voice takes its length from its notes and \"beat\"");
            }
            if (!readNotes(r, n.get<std::string>(), path + ".notes", v)) return false;
        } else if (j.contains("beat")) {
            return r.fail(path + ".beat", "is only for note voices");
        }
    }
    double d = 0;
    if (j.contains("duration")) {
        if (!r.number(j, "duration", path, 0, kMaxClipSeconds, d, true)) return false;
        v.duration = d;
    }
    if (!r.number(j, "beat", path, 0.01, 5, v.beat) ||
        !r.number(j, "start", path, 0, kMaxClipSeconds, v.start) ||
        !r.number(j, "volume", path, 0, 1, v.volume) || !r.number(j, "pan", path, -1, 1, v.pan) ||
        !r.number(j, "duty", path, 0.05, 0.95, v.duty) ||
        !r.number(j, "detune", path, -1200, 1200, v.detune) ||
        !r.number(j, "density", path, 0, 5000, v.density, true)) {
        return false;
    }

    if (auto it = j.find("env"); it != j.end()) {
        v.envGiven = true;
        const std::string p = path + ".env";
        if (it->is_array()) {
            if (it->size() != 4) {
                return r.fail(p, "must be [attack, decay, sustain, release] or an object");
            }
            if (!r.value((*it)[0], p + "[0]", 0, 10, v.env.attack) ||
                !r.value((*it)[1], p + "[1]", 0, 10, v.env.decay) ||
                !r.value((*it)[2], p + "[2]", 0, 1, v.env.sustain) ||
                !r.value((*it)[3], p + "[3]", 0, 10, v.env.release)) {
                return false;
            }
        } else if (it->is_object()) {
            if (!r.keys(*it, p, {"attack", "decay", "sustain", "release"}) ||
                !r.number(*it, "attack", p, 0, 10, v.env.attack) ||
                !r.number(*it, "decay", p, 0, 10, v.env.decay) ||
                !r.number(*it, "sustain", p, 0, 1, v.env.sustain) ||
                !r.number(*it, "release", p, 0, 10, v.env.release)) {
                return false;
            }
        } else {
            return r.fail(p, "must be [attack, decay, sustain, release] or an object");
        }
    }
    for (const char* key : {"vibrato", "tremolo"}) {
        if (!r.object(j, key, path)) return false;
        auto it = j.find(key);
        if (it == j.end()) continue;
        const std::string p = path + "." + key;
        const bool vib = std::string_view(key) == "vibrato";
        double& rate = vib ? v.vibratoRate : v.tremoloRate;
        double& depth = vib ? v.vibratoDepth : v.tremoloDepth;
        if (!r.keys(*it, p, {"rate", "depth"}) || !r.number(*it, "rate", p, 0, 40, rate) ||
            !r.number(*it, "depth", p, 0, vib ? 12 : 1, depth)) {
            return false;
        }
    }
    for (const char* key : {"lowpass", "highpass"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        Ramp& ramp = std::string_view(key) == "lowpass" ? v.lowpass : v.highpass;
        if (!readRamp(r, *it, path + "." + key, 10, 24000, false, ramp)) return false;
    }
    long long n = v.poles;
    if (!r.integer(j, "poles", path, 1, 4, n)) return false;
    v.poles = static_cast<int>(n);
    if (!r.object(j, "fm", path)) return false;
    if (auto it = j.find("fm"); it != j.end()) {
        const std::string p = path + ".fm";
        if (!r.keys(*it, p, {"ratio", "depth"})) return false;
        v.fmRatio = 1;
        if (!r.number(*it, "ratio", p, 0, 16, v.fmRatio, true) ||
            !r.number(*it, "depth", p, 0, 20, v.fmDepth)) {
            return false;
        }
    }
    if (!r.object(j, "repeat", path)) return false;
    if (auto it = j.find("repeat"); it != j.end()) {
        const std::string p = path + ".repeat";
        Repeat& rep = v.repeat;
        long long count = 1;
        if (!r.keys(*it, p, {"count", "every", "pitch", "gain", "pitch_jitter", "time_jitter"}) ||
            !r.integer(*it, "count", p, 1, 200, count) ||
            !r.number(*it, "every", p, 0, 10, rep.every) ||
            !r.number(*it, "pitch", p, -24, 24, rep.pitch) ||
            !r.number(*it, "gain", p, 0, 2, rep.gain) ||
            !r.number(*it, "pitch_jitter", p, 0, 12, rep.pitchJitter) ||
            !r.number(*it, "time_jitter", p, 0, 1, rep.timeJitter)) {
            return false;
        }
        rep.count = static_cast<int>(count);
    }
    long long seed = 0;
    if (!r.integer(j, "seed", path, 0, 4294967295LL, seed)) return false;
    v.seed = static_cast<std::uint32_t>(seed);
    return true;
}

// Works out how long each voice is held and how long the clip is.
bool layOut(Reader& r, const std::string& path, ClipSpec& c) {
    double loopLength = 0;
    for (size_t i = 0; i < c.voices.size(); ++i) {
        VoiceSpec& v = c.voices[i];
        const std::string p = path + ".voices[" + std::to_string(i) + "]";
        if (!v.notes.empty()) {
            v.held = v.totalBeats * v.beat;
        } else if (v.duration) {
            v.held = *v.duration;
        } else if (v.envGiven && v.env.sustain == 0) {
            v.held = std::max(v.env.attack, kMinAttack) + v.env.decay;
        } else if (c.loop && v.repeat.count == 1) {
            v.wholeLoop = true;
        } else if (c.length && *c.length > v.start) {
            v.held = *c.length - v.start;
        } else {
            return r.fail(p, c.length ? "starts after the clip's end"
                                      : "needs a \"duration\" (or give the clip a \"length\")");
        }
        if (v.repeat.every <= 0) v.repeat.every = v.held;
        if (!v.wholeLoop) {
            const double span = v.repeat.count > 1 ? v.repeat.count * v.repeat.every : v.held;
            loopLength = std::max(loopLength, v.start + span);
        }
    }
    if (c.loop) {
        if (c.length) loopLength = *c.length;
        if (loopLength <= 0) {
            return r.fail(path, "a loop whose voices all last the whole loop needs a \"length\"");
        }
        if (loopLength < 0.05) return r.fail(path, "a loop must be at least 0.05 s long");
        c.seconds = loopLength;
        for (VoiceSpec& v : c.voices) {
            if (v.wholeLoop) v.held = loopLength;
        }
    } else if (c.length) {
        c.seconds = *c.length;
    } else {
        double end = 0;
        for (const VoiceSpec& v : c.voices) {
            const double last =
                v.start + (v.repeat.count - 1) * v.repeat.every + v.repeat.timeJitter;
            end = std::max(end, last + v.held + envelopeMinRelease(v.env) + filterTail(v));
        }
        c.seconds = end + echoTail(c);
    }
    if (c.seconds > kMaxClipSeconds) {
        return r.fail(path, "comes to " + fmt(c.seconds) + " s; a clip is at most " +
                                fmt(kMaxClipSeconds) + " s");
    }
    return true;
}

// --- rendering ----------------------------------------------------------------------------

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

double Ramp::min() const {
    return *std::min_element(points.begin(), points.end());
}
double Ramp::max() const {
    return *std::max_element(points.begin(), points.end());
}

std::optional<double> noteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size() || i + 1 < name.size()) return std::nullopt;  // one octave digit
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = negative ? -(name[i] - '0') : name[i] - '0';
    const int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::optional<ClipSpec> parseClip(std::string_view name, const json& j, std::string& error) {
    Reader r(error);
    const std::string path = "clips." + std::string(name);
    ClipSpec c;
    c.name = std::string(name);
    if (!j.is_object()) {
        r.fail(path, "must be an object (got " + j.dump() + ")");
        return std::nullopt;
    }
    if (!r.keys(j, path, {"comment", "length", "loop", "gain", "echo", "voices"})) {
        return std::nullopt;
    }
    double length = 0;
    if (j.contains("length")) {
        if (!r.number(j, "length", path, 0, kMaxClipSeconds, length, true)) return std::nullopt;
        c.length = length;
    }
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) {
            r.fail(path + ".loop", "must be true or false (got " + it->dump() + ")");
            return std::nullopt;
        }
        c.loop = it->get<bool>();
    }
    if (!r.number(j, "gain", path, 0, 1, c.gain, true) || !r.object(j, "echo", path)) {
        return std::nullopt;
    }
    if (auto it = j.find("echo"); it != j.end()) {
        const std::string p = path + ".echo";
        c.echoDelay = 0.15;
        c.echoFeedback = 0.3;
        c.echoMix = 0.3;
        if (!r.keys(*it, p, {"delay", "feedback", "mix"}) ||
            !r.number(*it, "delay", p, 0.01, 2, c.echoDelay) ||
            !r.number(*it, "feedback", p, 0, 0.9, c.echoFeedback) ||
            !r.number(*it, "mix", p, 0, 1, c.echoMix)) {
            return std::nullopt;
        }
    }
    auto voices = j.find("voices");
    if (voices == j.end() || !voices->is_array() || voices->empty()) {
        r.fail(path, "needs \"voices\": a list of at least one voice");
        return std::nullopt;
    }
    for (size_t i = 0; i < voices->size(); ++i) {
        VoiceSpec v;
        if (!readVoice(r, (*voices)[i], path + ".voices[" + std::to_string(i) + "]", v)) {
            return std::nullopt;
        }
        c.voices.push_back(std::move(v));
    }
    if (!layOut(r, path, c)) return std::nullopt;
    return c;
}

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
