#pragma once
// assets/build.json: the build's scene list and its per-build settings (ads, store, video, the
// parental gate before links out of the game, and the idle hints).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw {

struct BuildSettings {
    std::vector<std::string> scenes;  // the first one is loaded at launch
    nlohmann::json ads = nlohmann::json::object();
    bool videoSupported = true;
    bool videoReady = true;
    double adLoadSeconds = 0.5;
    bool parentalGate = true;  // a grown-up's answer before any link leaves the game
    bool idleHints = true;     // what would answer a touch glows after a while without one

    bool hasScene(const std::string& name) const;
    // Returns an error text, or empty.
    std::string load(const std::string& path);
};

}  // namespace bw
