#include "platform/sound_index.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw {

namespace fs = std::filesystem;

std::string SoundIndex::load(const std::string& soundsDir) {
    std::error_code ec;
    if (!fs::is_directory(soundsDir, ec)) return soundsDir + ": no sound folder";
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(soundsDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        std::ifstream in(file);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("clips") || !j["clips"].is_object())
            return file.string() + ": not a sound bank file (expected {\"clips\": {...}})";
        for (auto& [name, clip] : j["clips"].items()) {
            (void)clip;
            if (has(name)) return file.string() + ": clips." + name + ": the name is used by another file";
            add(name);
        }
    }
    return {};
}

}  // namespace bw
