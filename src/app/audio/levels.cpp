#include "audio/levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "audio/sound_bank.h"

namespace bw::audio {
namespace {

// The true peak: the signal between the samples, rebuilt at 4 times the rate by a windowed sinc.
constexpr int kOversample = 4;
constexpr int kTaps = 32;  // per phase: 16 samples either side

using Phase = std::array<double, kTaps>;

const std::array<Phase, kOversample - 1>& interpolators() {
    static const auto table = [] {
        std::array<Phase, kOversample - 1> t{};
        for (int p = 1; p < kOversample; ++p) {
            const double frac = static_cast<double>(p) / kOversample;
            double sum = 0;
            for (int j = 0; j < kTaps; ++j) {
                const double x = (j - kTaps / 2 + 1) - frac;  // distance from the point wanted
                const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double hann = 0.5 * (1.0 + std::cos(std::numbers::pi * x / (kTaps / 2)));
                t[p - 1][j] = sinc * hann;
                sum += t[p - 1][j];
            }
            for (double& c : t[p - 1]) c /= sum;  // a steady level stays where it is
        }
        return t;
    }();
    return table;
}

float sampleAt(const Clip& c, long long frame, int channel) {
    const long long n = c.frames();
    if (c.loop) {
        frame = ((frame % n) + n) % n;  // a loop runs on round its seam
    } else if (frame < 0 || frame >= n) {
        return 0.0f;
    }
    return c.samples[static_cast<size_t>(frame) * c.channels + channel];
}

double truePeakOf(const Clip& c, double samplePeak) {
    const auto& phases = interpolators();
    double peak = samplePeak;
    const int n = c.frames();
    constexpr int kBefore = kTaps / 2 - 1, kAfter = kTaps / 2;
    // One channel with what comes before and after it: silence, or for a loop, itself.
    std::vector<double> x(static_cast<size_t>(n + kBefore + kAfter + 1));
    for (int ch = 0; ch < c.channels; ++ch) {
        for (int i = 0; i < static_cast<int>(x.size()); ++i)
            x[i] = sampleAt(c, i - kBefore - 1, ch);
        // Between frames i and i + 1, for every i from before the first to the last.
        for (int i = -1; i < n; ++i) {
            const double* from = x.data() + (i + 1);
            for (const Phase& h : phases) {
                double y = 0;
                for (int j = 0; j < kTaps; ++j) y += h[j] * from[j];
                peak = std::max(peak, std::fabs(y));
            }
        }
    }
    return peak;
}

struct Loudness {
    double db = -120;
    double seconds = 0;
};

// RMS over the 10 ms blocks whose own RMS is above the gate, all channels together.
Loudness loudnessOf(const Clip& c) {
    const int block = std::max(1, c.sampleRate / 100);
    const double gate = std::pow(10.0, kLoudnessGate / 10.0);  // as a mean square
    double energy = 0;
    long long counted = 0;
    for (int start = 0; start < c.frames(); start += block) {
        const int frames = std::min(block, c.frames() - start);
        double sum = 0;
        for (int i = 0; i < frames * c.channels; ++i) {
            const double s = c.samples[static_cast<size_t>(start) * c.channels + i];
            sum += s * s;
        }
        if (sum / (frames * c.channels) < gate) continue;
        energy += sum;
        counted += frames;
    }
    Loudness l;
    if (counted > 0) {
        l.db = std::max(-120.0, 10.0 * std::log10(energy / (counted * c.channels)));
        l.seconds = static_cast<double>(counted) / c.sampleRate;
    }
    return l;
}

double ratio(double at, double typical) {
    if (typical > 0) return at / typical;
    return at > 0 ? 1e9 : 0.0;
}

// The seam of a loop against the millisecond on either side of it: the step from the last
// frame to the first, and the change of slope there, each against the largest of its like
// around the seam. A fault of the seam stands out from its neighbours; a loud sound that
// happens to cross the seam (a crackle, a drum) steps as much just before and after it, and
// masks a click that small anyway.
void measureSeam(const Clip& c, ClipLevels& out) {
    const int n = c.frames();
    const int side = std::max(2, std::min(c.sampleRate / 1000, n / 4));
    for (int ch = 0; ch < c.channels; ++ch) {
        auto x = [&](long long i) { return static_cast<double>(sampleAt(c, i, ch)); };
        auto step = [&](long long i) { return x(i) - x(i - 1); };  // into frame i
        auto bend = [&](long long i) { return step(i) - step(i - 1); };
        double steps = 0, bends = 0;
        for (long long i = -side; i <= side; ++i) {
            if (i == 0 || i == 1) continue;  // the seam's own step and bends
            steps = std::max(steps, std::fabs(step(i)));
            bends = std::max(bends, std::fabs(bend(i)));
        }
        out.seamJump = std::max(out.seamJump, ratio(std::fabs(step(0)), steps));
        out.seamBend =
            std::max(out.seamBend, ratio(std::max(std::fabs(bend(0)), std::fabs(bend(1))), bends));
    }
}

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s == "-0.0" || s == "-0.00") s.erase(0, 1);
    return s;
}

std::string signedFixed(double v, int decimals) {
    std::string s = fixed(v, decimals);
    return s[0] == '-' || std::atof(s.c_str()) == 0 ? s : "+" + s;
}

// A number written with a fixed count of decimals, and that count; false for any other word.
bool figure(const std::string& word, double& value, int& decimals) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) return false;
    const auto dot = word.find('.');
    decimals = dot == std::string::npos ? 0 : static_cast<int>(word.size() - dot - 1);
    return true;
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

double decibels(double amplitude) {
    return amplitude > 0 ? std::max(-120.0, 20.0 * std::log10(amplitude)) : -120.0;
}

const std::vector<std::string>& musicClips() {
    static const std::vector<std::string> names = {"menu_music"};
    return names;
}

ClipKind clipKind(std::string_view name) {
    const auto& music = musicClips();
    return std::find(music.begin(), music.end(), name) != music.end() ? ClipKind::Music
                                                                      : ClipKind::Effect;
}

ClipLevels measureClip(const Clip& c) {
    ClipLevels out;
    out.name = c.name;
    out.kind = clipKind(c.name);
    out.loop = c.loop;
    out.seconds = c.seconds();
    if (c.frames() == 0 || c.channels < 1) {
        out.peak = out.truePeak = out.loudness = -120;
        return out;
    }
    float peak = 0;
    for (float s : c.samples) {
        if (!std::isfinite(s) || std::fabs(s) >= 1.0f) ++out.clipped;
        if (std::isfinite(s)) peak = std::max(peak, std::fabs(s));
    }
    out.peak = decibels(peak);
    out.truePeak = decibels(truePeakOf(c, peak));
    const Loudness l = loudnessOf(c);
    out.loudness = l.db;
    out.audible = l.seconds;
    if (c.loop) measureSeam(c, out);
    return out;
}

BankLevels measureBank(const SoundBank& bank) {
    BankLevels levels;
    std::vector<double> effects;
    for (const std::string& name : bank.names()) {
        levels.clips.push_back(measureClip(*bank.clip(name)));
        if (levels.clips.back().kind == ClipKind::Effect)
            effects.push_back(levels.clips.back().loudness);
    }
    std::sort(effects.begin(), effects.end());
    const size_t n = effects.size();
    if (n > 0)
        levels.effectMedian = n % 2 ? effects[n / 2] : (effects[n / 2 - 1] + effects[n / 2]) / 2;
    return levels;
}

std::vector<std::string> levelProblems(const ClipLevels& c, double median) {
    std::vector<std::string> out;
    if (c.clipped > 0) out.push_back(std::to_string(c.clipped) + " samples clipped");
    if (c.truePeak > kPeakLimit)
        out.push_back("peak " + fixed(c.truePeak, 1) + " dBFS, above " + fixed(kPeakLimit, 0));
    if (c.audible <= 0) {
        out.push_back("silent: nothing above " + fixed(kLoudnessGate, 0) + " dBFS");
        return out;
    }
    const double off = c.loudness - median;
    if (c.kind == ClipKind::Effect && std::fabs(off) > kEffectSpread) {
        out.push_back(std::string(off > 0 ? "too loud: " : "too quiet: ") + signedFixed(off, 1) +
                      " dB from the effects' median, at most " + fixed(kEffectSpread, 0));
    }
    if (c.kind == ClipKind::Music && (-off < kMusicBelowLeast || -off > kMusicBelowMost)) {
        out.push_back(
            std::string(-off < kMusicBelowLeast ? "music too loud: " : "music too quiet: ") +
            signedFixed(off, 1) + " dB from the effects' median, wanted " +
            fixed(-kMusicBelowMost, 0) + " to " + fixed(-kMusicBelowLeast, 0));
    }
    if (c.loop && (c.seamJump > kSeamLimit || c.seamBend > kSeamLimit)) {
        out.push_back("clicks at its seam: a step " + fixed(c.seamJump, 1) + " and a bend " +
                      fixed(c.seamBend, 1) + " times the typical, at most " + fixed(kSeamLimit, 0));
    }
    return out;
}

std::string levelsTable(const BankLevels& levels) {
    std::ostringstream t;
    t << "# Sound levels\n\n"
         "Every clip of the sound bank as the game renders it, measured. "
         "`build/tools/sound_levels`\n"
         "writes this file; a test renders the bank again and fails when a clip breaks a limit or "
         "this\n"
         "table is out of date. Do not edit it by hand: change the clip files and run the tool.\n\n"
         "- **clipped**: samples at or past full scale. None may be.\n"
         "- **peak**: the largest sample, dBFS. **true peak**: the largest level between the "
         "samples\n"
         "  too, 4 times oversampled, dBFS; at most "
      << fixed(kPeakLimit, 0)
      << ".\n"
         "- **loudness**: the RMS of all channels over the 10 ms blocks whose own RMS is above "
      << fixed(kLoudnessGate, 0)
      << "\n"
         "  dBFS, dBFS. A clip with no such block is silent.\n"
         "- **vs median**: loudness minus the effects' median loudness, dB; effects within ±"
      << fixed(kEffectSpread, 0) << ",\n  music " << fixed(-kMusicBelowMost, 0) << " to "
      << fixed(-kMusicBelowLeast, 0)
      << ".\n"
         "- **seam step**, loops only: the step from the last frame to the first, against the "
         "largest\n"
         "  step in the millisecond either side. **seam bend**: the change of slope across the "
         "seam,\n"
         "  against the largest change of slope there. Each at most "
      << fixed(kSeamLimit, 0) << ".\n\n";
    t << "The effects' median loudness: " << fixed(levels.effectMedian, 1) << " dBFS.\n\n";
    t << "| clip | kind | seconds | clipped | peak | true peak | loudness | vs median | seam step "
         "| "
         "seam bend | check |\n"
         "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|---|\n";
    for (const ClipLevels& c : levels.clips) {
        const auto problems = levelProblems(c, levels.effectMedian);
        std::string check = problems.empty() ? "ok" : "";
        for (const std::string& p : problems) check += (check.empty() ? "" : "; ") + p;
        t << "| " << c.name << " | " << (c.kind == ClipKind::Music ? "music" : "effect")
          << (c.loop ? ", loop" : "") << " | " << fixed(c.seconds, 2) << " | " << c.clipped << " | "
          << fixed(c.peak, 1) << " | " << fixed(c.truePeak, 1) << " | " << fixed(c.loudness, 1)
          << " | " << signedFixed(c.loudness - levels.effectMedian, 1) << " | "
          << (c.loop ? fixed(c.seamJump, 2) : "-") << " | " << (c.loop ? fixed(c.seamBend, 2) : "-")
          << " | " << check << " |\n";
    }
    return t.str();
}

std::string tableDifference(std::string_view committed, std::string_view fresh) {
    const auto a = lines(committed), b = lines(fresh);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string_view was = i < a.size() ? a[i] : "(nothing)";
        const std::string_view now = i < b.size() ? b[i] : "(nothing)";
        const auto wa = words(was), wb = words(now);
        bool same = wa.size() == wb.size();
        for (size_t k = 0; same && k < wa.size(); ++k) {
            double x = 0, y = 0;
            int dx = 0, dy = 0;
            if (wa[k] == wb[k]) continue;
            same = figure(wa[k], x, dx) && figure(wb[k], y, dy) && dx == dy &&
                   std::fabs(x - y) <= 1.01 * std::pow(10.0, -dx);
        }
        if (!same) {
            return "line " + std::to_string(i + 1) + ": is \"" + std::string(was) +
                   "\", should be \"" + std::string(now) + "\"";
        }
    }
    return {};
}

}  // namespace bw::audio
