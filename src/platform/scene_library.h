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
    // A parsed file of the build, checked at start-up, so a scene load during play does not read
    // and parse it again; with the bytes its build took, so the next build takes one block.
    struct Kept {
        nlohmann::json file;
        size_t arenaBytes = 0;
    };
    void keep(std::string scene, nlohmann::json file, size_t arenaBytes) {
        kept_[std::move(scene)] = {std::move(file), arenaBytes};
    }
    const Kept* kept(std::string_view scene) const {
        auto it = kept_.find(scene);
        return it == kept_.end() ? nullptr : &it->second;
    }

  private:
    std::string dir_;
    std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace bw
