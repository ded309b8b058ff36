#include "platform/sound_index.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content_file.h"

namespace bw {

namespace fs = std::filesystem;

std::string SoundIndex::load(const std::string& soundsDir) {
    std::error_code ec;
    if (!fs::is_directory(soundsDir, ec)) return soundsDir + ": no sound folder";
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(soundsDir, ec))
        if (e.path().extension() == ".json" && e.is_regular_file(ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        nlohmann::json j;
        if (auto e = readContentJson(file, soundsDir, j); !e.empty()) return e;
        if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
            return file.string() + ": not a sound bank file (expected {\"clips\": {...}})";
        for (auto& [name, clip] : j["clips"].items()) {
            (void)clip;
            if (has(name))
                return file.string() + ": clips." + name + ": the name is used by another file";
            add(name);
        }
    }
    return {};
}

}  // namespace bw
