/*
 * Reads the build's settings from JSON and refuses what it does not know, with an error text that
 * names the file and the setting. The scene list is required; a block that is left out keeps the
 * value the struct already has. Settings are stored as each block is checked, so the struct holds
 * the complete result only after an empty return.
 */
#include "platform/build_settings.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/content_file.h"
#include "platform/type_info.h"

namespace bw {

namespace {

// The ads block holds the settings of the game's ads component, read as a scene file gives a
// component's settings.
constexpr const char* kAdsComponent = "AdsManager";

// A scene name becomes a file name in the scene folder: no folders, nothing hidden.
bool isSceneName(const std::string& name) {
    // The leading dot also covers "." and "..", which would name folders.
    if (name.empty() || name.front() == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes of non-ASCII letters are negative where char is signed and would
        // pass for control characters.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

}  // namespace

bool BuildSettings::hasScene(const std::string& name) const {
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

std::string BuildSettings::load(const std::string& path) {
    nlohmann::json j;
    // The file must lie in its own folder once links are resolved, so a link that leads elsewhere
    // is refused.
    if (auto e = readContentJson(path, std::filesystem::path(path).parent_path(), j); !e.empty())
        return e;
    if (!j.is_object()) return path + ": expected {\"scenes\": [...]}";
    for (auto& [key, v] : j.items()) {
        // All keys are checked before anything is stored, so a misspelt name is reported instead
        // of quietly leaving a default in place.
        if (key != "scenes" && key != "ads" && key != "video" && key != "parentalGate" &&
            key != "idleHints")
            return path + ": " + key + ": unknown setting";
        (void)v;
    }
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        return path + ": scenes: expected a list of scene names";
    // Emptied first so that a second load does not find its names already listed by the one
    // before.
    scenes.clear();
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& s = j["scenes"][i];
        std::string at = path + ": scenes[" + std::to_string(i) + "]: ";
        if (!s.is_string()) return at + "expected a scene name";
        const std::string& name = s.get_ref<const std::string&>();
        if (!isSceneName(name))
            return at + "'" + name + "' is not a scene name (a file name in the scene folder)";
        // Looks only at the names accepted so far: in A, B, A the error falls on scenes[2].
        if (hasScene(name)) return at + "'" + name + "' is listed twice";
        scenes.push_back(name);
    }
    if (j.contains("ads")) {
        if (!j["ads"].is_object()) return path + ": ads: expected an object";
        const TypeInfo* type = TypeRegistry::instance().find(kAdsComponent);
        // The component type must be registered before load runs, or an ads block cannot be
        // checked.
        if (!type) return path + ": ads: no " + kAdsComponent + " in this build";
        auto probe = type->make();
        // Tries the settings on a throwaway component, so that a bad one is reported at load. What
        // is kept is the JSON itself.
        if (auto e = applySettings(probe.get(), *type, j["ads"]); !e.empty())
            return path + ": ads." + e;
        ads = j["ads"];
    }
    if (j.contains("video")) {
        const auto& v = j["video"];
        if (!v.is_object()) return path + ": video: expected an object";
        for (auto& [key, val] : v.items()) {
            // Type and range are part of each condition, so a known key with a bad value falls
            // through to the error as well: loadSeconds may be 0 but not -1.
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
    if (j.contains("parentalGate")) {
        if (!j["parentalGate"].is_boolean()) return path + ": parentalGate: expected true or false";
        parentalGate = j["parentalGate"].get<bool>();
    }
    if (j.contains("idleHints")) {
        if (!j["idleHints"].is_boolean()) return path + ": idleHints: expected true or false";
        idleHints = j["idleHints"].get<bool>();
    }
    return {};
}

}  // namespace bw
