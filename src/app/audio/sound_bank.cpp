/*
 * Reads JSON group files into clip specs, renders them to samples and keeps the results by name;
 * it can also write a clip out as a WAV file. Loading has two stages joined by a list of Pending
 * entries: readGroup parses and checks without touching the stored clips, then renderAll
 * synthesises on several threads and stores the results. The stored clips change only after
 * everything in the list has rendered, so a failed load or add leaves them as they were. Errors
 * travel back as text in LoadResult, starting with the file or folder concerned.
 */
#include "audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "audio/synth.h"
#include "platform/content_file.h"

namespace bw::audio {
namespace {

using json = nlohmann::json;

// Clip names are what scenes write; keeping them to one style keeps them guessable.
bool isClipName(std::string_view name) {
    // The empty test must come first, since name[0] is read right after it. "step_2" passes;
    // "2step", "_step" and "Step" do not.
    if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
}

// Parses a group file, refusing a key that appears twice in one object: the JSON reader would
// otherwise keep the last one silently, and a clip defined twice is a mistake worth naming.
bool parseStrict(std::string_view text, json& out, std::string& error) {
    // One set of keys per object still open, innermost last, so the same key may appear in two
    // different objects.
    std::vector<std::set<std::string>> seen;
    std::vector<std::string> keyAt;  // the latest key at each depth
    std::string duplicate;
    auto callback = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            seen.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!seen.empty()) seen.pop_back();
        } else if (event == json::parse_event_t::key && !seen.empty()) {
            const std::string key = parsed.get<std::string>();
            const size_t d = static_cast<size_t>(depth);
            if (keyAt.size() <= d) keyAt.resize(d + 1);
            if (!seen.back().insert(key).second && duplicate.empty()) {
                // Keys of the outermost object arrive at depth 1, so clip names sit at depth 2 and
                // a clip's own keys deeper. A second "volume" inside clip "door" has d = 3 and
                // keyAt[2] = "door", which gives: clips.door: key "volume" appears twice in one
                // object.
                const bool inClips = keyAt.size() > 1 && keyAt[1] == "clips";
                if (inClips && d == 2) {
                    duplicate = "clip \"" + key + "\" is defined twice";
                } else if (inClips && d > 2) {
                    duplicate =
                        "clips." + keyAt[2] + ": key \"" + key + "\" appears twice in one object";
                } else {
                    duplicate = "key \"" + key + "\" appears twice in one object";
                }
            }
            // Set after the check, for the keys nested below this one to read.
            keyAt[d] = key;
        }
        return true;
    };
    // The caller puts the file's name in front.
    if (auto e = parseJson(text, "", out, callback); !e.empty()) {
        error = e;
        return false;
    }
    // Looked at only once the whole text has parsed, so a syntax error is reported ahead of a
    // duplicate. With several duplicates the first one met is named.
    if (!duplicate.empty()) {
        error = duplicate;
        return false;
    }
    return true;
}

// Threads that render clips at load time; the web build has none but the page's own.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr size_t kLoadThreads = 1;
#else
constexpr size_t kLoadThreads = 8;
#endif

// Written byte by byte, low byte first as WAV requires, whatever the machine's own byte order:
// 0x1234 goes out as 34 12.
void putU16(std::ostream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void putU32(std::ostream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

}  // namespace

// A clip read from its file, waiting to be rendered.
struct SoundBank::Pending {
    std::string file;
    ClipSpec spec;
    // Empty until renderAll fills it. If it is still empty after that, rendering failed and error
    // says why.
    std::optional<Clip> clip;
    std::string error;
};

SoundBank::SoundBank(int sampleRate) : sampleRate_(sampleRate) {}

LoadResult SoundBank::readFolder(const std::filesystem::path& folder,
                                 std::vector<Pending>& pending) const {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec) return {folder.string() + ": cannot read the sound folder (" + ec.message() + ")"};
    // Directory order is unspecified. Sorting makes the reading order, and so which of two files
    // is blamed for a repeated clip, the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (!liesInside(file, folder))
            return {file.filename().string() + ": lies outside " + folder.string()};
        std::string text;
        if (!readTextFile(file, text).empty())
            return {file.filename().string() + ": cannot open " + file.string()};
        LoadResult r = readGroup(text, file.filename().string(), pending);
        if (!r.ok()) return r;
    }
    return {};
}

LoadResult SoundBank::loadFolder(const std::filesystem::path& folder) {
    // A separate, empty bank, so names already held here do not count as repeats when the same
    // folder is loaded again.
    SoundBank fresh(sampleRate_);
    std::vector<Pending> pending;
    LoadResult r = fresh.readFolder(folder, pending);
    if (r.ok()) r = fresh.renderAll(pending);
    if (!r.ok()) return r;
    clips_ = std::move(fresh.clips_);
    return {};
}

LoadResult SoundBank::check(const std::filesystem::path& folder) {
    std::vector<Pending> pending;
    // Stops before rendering, so a clip that parses but would come out silent is not reported
    // here.
    return SoundBank().readFolder(folder, pending);
}

LoadResult SoundBank::addFile(const std::filesystem::path& file) {
    std::string text;
    if (!readTextFile(file, text).empty())
        return {file.filename().string() + ": cannot open " + file.string()};
    return addGroup(text, file.filename().string());
}

LoadResult SoundBank::addGroup(std::string_view jsonText, std::string_view fileName) {
    std::vector<Pending> pending;
    LoadResult r = readGroup(jsonText, fileName, pending);
    return r.ok() ? renderAll(pending) : r;
}

LoadResult SoundBank::readGroup(std::string_view jsonText, std::string_view fileName,
                                std::vector<Pending>& pending) const {
    const std::string file(fileName);
    std::string error;
    json doc;
    if (!parseStrict(jsonText, doc, error)) return {file + ": " + error};
    if (!doc.is_object()) return {file + ": must be an object {\"clips\": {...}}"};
    // Refusing other keys means a misspelt "clips" is named in the error. The value of "comment"
    // is not looked at.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "clips" && it.key() != "comment") {
            return {file + ": unknown key \"" + it.key() + "\" (known: clips, comment)"};
        }
    }
    auto clips = doc.find("clips");
    if (clips == doc.end() || !clips->is_object()) {
        return {file + ": needs \"clips\": an object of clips by name"};
    }
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        const std::string& name = it.key();
        if (!isClipName(name)) {
            return {file + ": clips." + name +
                    ": a clip name is lower case letters, digits and _, starting with a letter"};
        }
        // A name may be taken by a stored clip or by one read earlier in this same load, which is
        // not in clips_ yet, so both are searched.
        std::string earlier;
        if (auto old = clips_.find(name); old != clips_.end()) earlier = old->second.file;
        for (const Pending& p : pending) {
            if (p.spec.name == name) earlier = p.file;
        }
        if (!earlier.empty()) {
            return {file + ": clip \"" + name + "\" is already defined in " + earlier};
        }
        auto spec = parseClip(name, it.value(), error);
        if (!spec) return {file + ": " + error};
        pending.push_back(Pending{file, std::move(*spec), std::nullopt, {}});
    }
    return {};
}

LoadResult SoundBank::renderAll(std::vector<Pending>& pending) {
    // Clips are independent: render them on a few threads, longest first so that the long
    // tunes do not end up last on one thread.
    std::vector<Pending*> order;
    // These point into pending, which must not grow or move until the threads are joined.
    for (Pending& p : pending) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Pending* a, const Pending* b) {
        // Seconds times voices estimates the work: 10 s with 3 voices (30) goes before 4 s with 5
        // voices (20).
        return a->spec.seconds * a->spec.voices.size() > b->spec.seconds * b->spec.voices.size();
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread, and a thread writes only to the entry
        // it took, so no lock is needed.
        for (size_t i = next++; i < order.size(); i = next++) {
            Pending& p = *order[i];
            p.clip = renderClip(p.spec, sampleRate_, p.error);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. On 12
    // cores with a cap of 8, 20 clips get 8 threads and 3 clips get 3.
    const size_t threads = std::min<size_t>(
        {order.size(), std::max(1u, std::thread::hardware_concurrency()), kLoadThreads});
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    // The calling thread takes a share too, which is why the pool starts from 1; with a limit of
    // one thread none is created.
    work();
    for (std::thread& t : pool) t.join();

    // Checked in reading order after the join, so the error reported does not depend on which
    // thread finished first.
    for (Pending& p : pending) {
        if (!p.clip) return {p.file + ": " + p.error};
    }
    for (Pending& p : pending) {
        // The samples are moved, not copied, into a shared clip, so a caller still holding it
        // keeps it alive after the bank drops its entry.
        clips_[p.spec.name] = Entry{std::make_shared<const Clip>(std::move(*p.clip)), p.file};
    }
    return {};
}

std::shared_ptr<const Clip> SoundBank::clip(std::string_view name) const {
    // The map's transparent comparison lets the string_view be looked up without building a
    // std::string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.clip;
}

bool SoundBank::contains(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, entry] : clips_) out.push_back(name);
    return out;
}

bool writeWav(const std::filesystem::path& path, const Clip& clip) {
    if (clip.channels < 1 || clip.channels > 2 || clip.frames() == 0 || clip.sampleRate <= 0) {
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    // Two bytes per sample, with samples counted over all channels.
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: the 44-byte header less 8. One second
    // of mono at 44100 Hz has 88200 data bytes, so 88236 is written.
    putU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, channels);
    putU32(out, rate);
    // Bytes per second, then bytes per frame: stereo at 44100 Hz gives 176400 and 4.
    putU32(out, rate * channels * 2);
    putU16(out, static_cast<std::uint16_t>(channels * 2));
    putU16(out, 16);
    out.write("data", 4);
    putU32(out, dataBytes);
    std::string data;
    data.reserve(dataBytes);
    for (float s : clip.samples) {
        // Without the clamp a sample of 1.1 would scale to 36044, beyond the 16-bit limit of
        // 32767, and wrap to a negative value.
        const float c = std::clamp(s, -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        // Going unsigned makes the shift below well defined for negative samples: -1.0 becomes
        // -32767, or 0x8001, stored as 01 80.
        const auto u = static_cast<std::uint16_t>(v);
        data.push_back(static_cast<char>(u & 0xff));
        data.push_back(static_cast<char>(u >> 8));
    }
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

}  // namespace bw::audio
