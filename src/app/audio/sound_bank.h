#pragma once
// The sound bank: every clip of the game, synthesised at load time from the group files of
// assets/sounds/ (see the README there) and kept by name.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/clip.h"

namespace bw::audio {

struct LoadResult {
    // "FILE: clips.NAME.PATH: message" (or "FILE: message" for the file as a whole); empty when
    // everything loaded.
    std::string error;
    bool ok() const { return error.empty(); }
};

class SoundBank {
  public:
    explicit SoundBank(int sampleRate = kDefaultSampleRate);

    // Loads every *.json file of the folder, in file name order, in place of what the bank held.
    // On failure the bank keeps what it held and the error names the file and the clip.
    LoadResult loadFolder(const std::filesystem::path& folder);
    // Reads every clip of a folder as loadFolder does, without synthesising any: what the game
    // checks at launch, with a window or without.
    static LoadResult check(const std::filesystem::path& folder);
    // Adds the clips of one group file. `fileName` names the group in messages. Nothing is added
    // when any clip of the group fails or repeats a name the bank already has.
    LoadResult addFile(const std::filesystem::path& file);
    LoadResult addGroup(std::string_view jsonText, std::string_view fileName);

    // The clip, or null for a name the bank lacks. Clips never change once loaded, so the
    // mixer may hold on to them while the bank is reloaded.
    std::shared_ptr<const Clip> clip(std::string_view name) const;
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
    };
    int sampleRate_;
    std::map<std::string, Entry, std::less<>> clips_;
};

// Writes a clip as 16-bit PCM WAV (to listen to or to inspect with sox). False when the file
// cannot be written or the clip is empty.
bool writeWav(const std::filesystem::path& path, const Clip& clip);

}  // namespace bw::audio
