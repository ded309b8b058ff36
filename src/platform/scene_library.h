#pragma once
// Where the scene files of a content folder are, by scene name.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bw {

class SceneLibrary {
public:
    void setFolder(std::string scenesDir) { dir_ = std::move(scenesDir); }
    const std::string& folder() const { return dir_; }
    std::string pathOf(std::string_view scene) const;
    // Parses the scene's file; returns an error text, or empty.
    std::string read(std::string_view scene, nlohmann::json& out) const;

private:
    std::string dir_;
};

}  // namespace bw
