// Reading a clip's description from its group file into a ClipSpec, with a message naming the
// path of whatever is wrong, and working out how long each voice and the clip last.
#include "audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>

#include <nlohmann/json.hpp>

#include "audio/voice_rules.h"

namespace bw::audio {
namespace {

using json = nlohmann::json;
using namespace voice;

// "%g" keeps six significant digits and drops trailing zeros, so limits read naturally in
// messages: 0.05 prints as 0.05 and 20000 as 20000.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// --- reading the description ------------------------------------------------------------

class Reader {
  public:
    // Holds a reference to the caller's string, which must outlive the Reader and start empty,
    // since fail() won't write over text already there.
    explicit Reader(std::string& error) : error_(error) {}

    // Keeps the first message only, so the error names the earliest problem found. It returns
    // false so that a caller can report and give up in one statement.
    bool fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = path + ": " + message;
        return false;
    }

    // Refuses a misspelt key instead of silently ignoring it, and lists the accepted ones. `obj`
    // must already be known to be an object, because asking an iterator over any other JSON type
    // for its key throws.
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

    // Writes `out` only when the value passes, so a refused number leaves the default in place.
    bool value(const json& v, const std::string& path, double lo, double hi, double& out,
               bool above = false) {
        if (!v.is_number()) return fail(path, "must be a number (got " + v.dump() + ")");
        double d = v.get<double>();
        // The finite test comes first because NaN compares false against both limits and would
        // otherwise pass as in range.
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
        // Goes by value and not by spelling, so 3.0 is accepted as 3 while 3.5 is refused. Limits
        // passed here must be exactly representable as a double, as the largest one in use,
        // 4294967295, is.
        if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
            return fail(p, "must be a whole number from " + std::to_string(lo) + " to " +
                               std::to_string(hi) + " (got " + it->dump() + ")");
        }
        out = static_cast<long long>(d);
        return true;
    }

    // A missing key passes. Call this before keys() on a nested object, so that a wrong type gives
    // a message and not an exception.
    bool object(const json& obj, const char* key, const std::string& path) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_object()) return true;
        return fail(path + "." + key, "must be an object (got " + it->dump() + ")");
    }

  private:
    std::string& error_;
};

// The match is exact and case-sensitive; the caller turns an empty result into an error listing
// the names.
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
    // Reads one point and appends it. `pp` is the path of that point, such as ".freq[1]" for the
    // second entry of an array, so the message leads to the right element.
    auto point = [&](const json& p, const std::string& pp) {
        double f = 0;
        if (p.is_string() && notesAllowed) {
            auto n = noteFrequency(p.get<std::string>());
            if (!n) return r.fail(pp, "unknown note \"" + p.get<std::string>() + "\"");
            f = *n;
        } else if (!r.value(p, pp, lo, hi, f)) {
            return false;
        }
        // Needed for note names, which skip the range check in value(): "C0" is about 16.35 Hz and
        // is refused where the lower limit is 20.
        if (f < lo || f > hi) return r.fail(pp, "must be from " + fmt(lo) + " to " + fmt(hi));
        out.points.push_back(f);
        return true;
    };
    // Drops any points already in the ramp, so what the file gives replaces them. On success the
    // ramp holds at least one point, as Ramp::min() and max() require.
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
    // Position of the next note in beats from the start of the voice; rests move it on as well.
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
        // Counts every token, rests included, from 1, so the number in a message is the token's
        // place in the string.
        ++index;
        const std::string where = "note " + std::to_string(index) + " \"" + token + "\"";

        std::string pitches = token;
        double beats = 1;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            pitches = token.substr(0, colon);
            const std::string len = token.substr(colon + 1);
            char* stop = nullptr;
            beats = std::strtod(len.c_str(), &stop);
            // strtod must use up the whole text, so "2x" and an empty length are refused. Writing
            // the test as !(beats > 0) also catches NaN, and the limit of 64 catches infinity.
            if (len.empty() || *stop != '\0' || !(beats > 0) || beats > 64) {
                return r.fail(path, where + ": the length after ':' must be beats above 0");
            }
        }
        if (pitches != "-") {
            Note note;
            note.beat = at;
            note.beats = beats;
            size_t p = 0;
            // The `<=` lets a last empty part be seen: after "C5+" p equals the size, the empty
            // name isn't a note, and the text is refused. For "C5" p ends at 3, past the size of
            // 2, and the loop stops.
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
    // A string of rests alone is refused too. layOut() relies on this, as it recognises a note
    // voice by its list not being empty.
    if (v.notes.empty()) return r.fail(path, "needs at least one note");
    // Includes rests, also trailing ones. "C5 E5 G5:2 - C5+E5+G5:4" puts its notes at beats 0, 1,
    // 2 and 5 and comes to 9 beats.
    v.totalBeats = at;
    return true;
}

double echoTail(const ClipSpec& c) {
    if (c.echoMix <= 0) return 0;
    // Number of repeats until the echo has fallen to a thousandth of its level. With feedback 0.3
    // that is about 5.74, so a delay of 0.15 s gives a tail of 0.15 * 6.74, about 1.01 s; the
    // result is capped at 4 s. Zero feedback has no logarithm to use and counts as one repeat.
    double repeats = c.echoFeedback > 0 ? std::log(0.001) / std::log(c.echoFeedback) : 1.0;
    return std::min(4.0, c.echoDelay * (repeats + 1));
}

// Fills `v` from one voice object, leaving defaults where keys are missing. On false `v` may be
// half filled and must be dropped, as parseClip() does. The wave is read first because it decides
// which other keys are allowed.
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
    // Can't throw on a wrong type: a "wave" that isn't a string has already been refused above.
    const std::string waveName = j.value("wave", std::string("sine"));
    // A key with no effect on the chosen wave is an error, so that a description never seems to
    // set something it doesn't.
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
        // Equal means both or neither were given; an oscillator needs exactly one source of pitch.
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
        // Set only when the key is present, because layOut() treats a missing duration as a length
        // to be worked out.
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
        // Recorded apart from the values, so layOut() can tell an envelope written in the file
        // from the default one.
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
            // Unlike the array form, which needs all four values, the object form may name just
            // some; the others keep their defaults.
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
        // Both keys share this loop but not their limit: depth goes up to 12 for vibrato and up to
        // 1 for tremolo.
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
        // Note names aren't allowed for filters, so these points must be plain numbers from 10 to
        // 24000.
        if (!readRamp(r, *it, path + "." + key, 10, 24000, false, ramp)) return false;
    }
    long long n = v.poles;
    if (!r.integer(j, "poles", path, 1, 4, n)) return false;
    v.poles = static_cast<int>(n);
    if (!r.object(j, "fm", path)) return false;
    if (auto it = j.find("fm"); it != j.end()) {
        const std::string p = path + ".fm";
        if (!r.keys(*it, p, {"ratio", "depth"})) return false;
        // Applies when "fm" is given without a "ratio"; a ratio that is given must be above 0.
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
    // The upper limit is the largest 32-bit unsigned value, so the cast below loses nothing.
    if (!r.integer(j, "seed", path, 0, 4294967295LL, seed)) return false;
    v.seed = static_cast<std::uint32_t>(seed);
    return true;
}

// Works out how long each voice is held and how long the clip is.
bool layOut(Reader& r, const std::string& path, ClipSpec& c) {
    // Longest span among the voices that have a length of their own; it sets the length of a loop
    // that gives none.
    double loopLength = 0;
    for (size_t i = 0; i < c.voices.size(); ++i) {
        VoiceSpec& v = c.voices[i];
        const std::string p = path + ".voices[" + std::to_string(i) + "]";
        // The first rule that fits wins: notes, then an explicit duration, then an envelope that
        // dies away by itself, then the loop or clip length. For notes, 9 beats at 0.25 s each are
        // held for 2.25 s.
        if (!v.notes.empty()) {
            v.held = v.totalBeats * v.beat;
        } else if (v.duration) {
            v.held = *v.duration;
        } else if (v.envGiven && v.env.sustain == 0) {
            // With a sustain of 0 the voice is silent once the decay ends, so attack plus decay is
            // its natural length.
            v.held = std::max(v.env.attack, kMinAttack) + v.env.decay;
        } else if (c.loop && v.repeat.count == 1) {
            // The loop's length isn't known until all voices have been seen, so the held time is
            // filled in by the second pass below. Such a voice adds nothing to loopLength.
            v.wholeLoop = true;
        } else if (c.length && *c.length > v.start) {
            // Held to the end of the clip: a length of 2 s and a start of 0.5 s give 1.5 s.
            v.held = *c.length - v.start;
        } else {
            return r.fail(p, c.length ? "starts after the clip's end"
                                      : "needs a \"duration\" (or give the clip a \"length\")");
        }
        // Must follow the choice of `held` above, which it takes as the spacing.
        if (v.repeat.every <= 0) v.repeat.every = v.held;
        if (!v.wholeLoop) {
            // Counts the full interval after the last repeat too, so the loop comes round in step:
            // 4 repeats every 0.5 s span 2 s, even if each sounds for only 0.1 s.
            const double span = v.repeat.count > 1 ? v.repeat.count * v.repeat.every : v.held;
            loopLength = std::max(loopLength, v.start + span);
        }
    }
    if (c.loop) {
        // A length in the file wins over the one worked out, even when it is shorter than the
        // voices.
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
            // Latest moment the last repeat can begin. A start of 0.1 s with 3 repeats every 0.5 s
            // and a time jitter of 0.02 s gives 0.1 + 1.0 + 0.02 = 1.12 s.
            const double last =
                v.start + (v.repeat.count - 1) * v.repeat.every + v.repeat.timeJitter;
            // Release and filter tail are added here but not to a loop's length, since a one-shot
            // clip has to ring out before it ends.
            end = std::max(end, last + v.held + envelopeMinRelease(v.env) + filterTail(v));
        }
        c.seconds = end + echoTail(c);
    }
    // Checked again on the total, because voices that each keep within the limit can exceed it
    // once starts, repeats and tails are added.
    if (c.seconds > kMaxClipSeconds) {
        return r.fail(path, "comes to " + fmt(c.seconds) + " s; a clip is at most " +
                                fmt(kMaxClipSeconds) + " s");
    }
    return true;
}

}  // namespace

// Needs at least one point; on an empty ramp this would dereference the end iterator. The same
// holds for max().
double Ramp::min() const {
    return *std::min_element(points.begin(), points.end());
}
double Ramp::max() const {
    return *std::max_element(points.begin(), points.end());
}

std::optional<double> noteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones above C, indexed from A. Octaves change at C, which is why A and B have the
    // highest numbers.
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        // May drop below 0, which carries into the octave below: "Cb4" gives 59, the same as "B3".
        // In the same way "B#3" gives 60, the same as "C4".
        --semi;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one character must be left, so "C", "C#" and "C10" are all refused.
    if (i >= name.size() || i + 1 < name.size()) return std::nullopt;  // one octave digit
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = negative ? -(name[i] - '0') : name[i] - '0';
    // MIDI numbering, in which C4 is 60 and A4 is 69. "A4" gives (4 + 1) * 12 + 9 = 69 and so
    // exactly 440 Hz; each step of 12 doubles or halves the frequency.
    const int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

// Returns the finished spec or nothing, in which case `error` holds the path and the reason.
// Reading stops at the first problem.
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
        // An "echo" object turns the echo on with these values, even when it is empty; its keys
        // then replace them one by one.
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
    // Runs last because it needs every voice, the loop flag, the length and the echo settings to
    // work out the times.
    if (!layOut(r, path, c)) return std::nullopt;
    return c;
}

}  // namespace bw::audio
