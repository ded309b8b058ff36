#include "platform/build_settings.h"

#include <algorithm>
#include <fstream>

namespace bw {

bool BuildSettings::hasScene(const std::string& name) const {
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

std::string BuildSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return path + ": cannot be read";
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return path + ": not valid JSON";
    for (auto& [key, v] : j.items()) {
        if (key != "scenes" && key != "ads" && key != "video")
            return path + ": " + key + ": unknown setting";
        (void)v;
    }
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        return path + ": scenes: expected a list of scene names";
    scenes.clear();
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        if (!j["scenes"][i].is_string())
            return path + ": scenes[" + std::to_string(i) + "]: expected a scene name";
        scenes.push_back(j["scenes"][i].get<std::string>());
    }
    if (j.contains("ads")) {
        if (!j["ads"].is_object()) return path + ": ads: expected an object";
        ads = j["ads"];
    }
    if (j.contains("video")) {
        const auto& v = j["video"];
        if (!v.is_object()) return path + ": video: expected an object";
        for (auto& [key, val] : v.items()) {
            if (key == "supported" && val.is_boolean())
                videoSupported = val.get<bool>();
            else if (key == "ready" && val.is_boolean())
                videoReady = val.get<bool>();
            else if (key == "loadSeconds" && val.is_number() && val.get<double>() >= 0)
                adLoadSeconds = val.get<double>();
            else
                return path + ": video." + key + ": unknown setting or wrong type";
        }
    }
    return {};
}

}  // namespace bw
