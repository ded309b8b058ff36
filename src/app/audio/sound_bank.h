#pragma once
// The sound bank: every clip of the game, synthesised from the group files of assets/sounds/
// (see the README there) and kept by name. A bank may synthesise every clip as it loads, or only
// read them then and synthesise each when it is first asked for or when the game has time to
// spare between frames (the window's bank: a clip costs memory only once it may be heard, and
// the first frame waits for none of them).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/clip.h"
#include "audio/synth.h"

namespace bw::audio {

struct LoadResult {
    // "FILE: clips.NAME.PATH: message" (or "FILE: message" for the file as a whole); empty when
    // everything loaded.
    std::string error;
    bool ok() const { return error.empty(); }
};

class SoundBank {
  public:
    enum class Render { AtLoad, WhenNeeded };

    explicit SoundBank(int sampleRate = kDefaultSampleRate);

    // Loads every *.json file of the folder, in file name order, in place of what the bank held.
    // On failure the bank keeps what it held and the error names the file and the clip. With
    // Render::WhenNeeded every clip is read and checked now, synthesised later.
    LoadResult loadFolder(const std::filesystem::path& folder, Render when = Render::AtLoad);
    // Reads every clip of a folder as loadFolder does, without synthesising any: what the game
    // checks at launch, with a window or without.
    static LoadResult check(const std::filesystem::path& folder);
    // Adds the clips of one group file. `fileName` names the group in messages. Nothing is added
    // when any clip of the group fails or repeats a name the bank already has.
    LoadResult addFile(const std::filesystem::path& file);
    LoadResult addGroup(std::string_view jsonText, std::string_view fileName);

    // The clip, or null for a name the bank lacks or a clip that came out silent (problem()
    // says which). Synthesised here if it was not yet, so the bank is used from one thread.
    // Clips never change once made, so the mixer may hold on to them while the bank is
    // reloaded.
    std::shared_ptr<const Clip> clip(std::string_view name) const;
    // Why clip(name) gave nothing: "" for a clip that plays.
    std::string problem(std::string_view name) const;
    // Synthesises the smallest clip not yet made if, by the time clips took so far, it takes no
    // more than `seconds`; false when there was none to make in the time. For the time spare
    // between frames: a clip too long for it is made when first asked for.
    bool renderNext(double seconds);
    size_t unrendered() const { return unrendered_; }
    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;  // sorted
    size_t size() const { return clips_.size(); }
    int sampleRate() const { return sampleRate_; }

  private:
    struct Pending;
    LoadResult readFolder(const std::filesystem::path& folder, std::vector<Pending>& pending) const;
    LoadResult readGroup(std::string_view jsonText, std::string_view fileName,
                         std::vector<Pending>& pending) const;
    LoadResult renderAll(std::vector<Pending>& pending);

    struct Entry {
        std::shared_ptr<const Clip> clip;
        std::string file;
        std::shared_ptr<const ClipSpec> spec;  // until the clip is made
        std::string error;                     // why it could not be
    };
    void render(Entry& entry) const;

    int sampleRate_;
    // Mutable: synthesising a clip on first use changes what the bank holds, not what it means.
    mutable std::map<std::string, Entry, std::less<>> clips_;
    mutable size_t unrendered_ = 0;
    mutable double secondsPerUnit_ = 0;  // the slowest a clip was made, by its work units
};

// Writes a clip as 16-bit PCM WAV (to listen to or to inspect with sox). False when the file
// cannot be written or the clip is empty.
bool writeWav(const std::filesystem::path& path, const Clip& clip);

}  // namespace bw::audio
