#pragma once
// Where the scene files of a content folder are, by scene name.
#include <map>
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
    // Keeps a parsed file (the build's scenes, checked at start-up), so a scene load during play
    // does not read and parse it again.
    void keep(std::string scene, nlohmann::json file) { kept_[std::move(scene)] = std::move(file); }
    const nlohmann::json* kept(std::string_view scene) const {
        auto it = kept_.find(scene);
        return it == kept_.end() ? nullptr : &it->second;
    }

  private:
    std::string dir_;
    std::map<std::string, nlohmann::json, std::less<>> kept_;
};

}  // namespace bw
