#pragma once
// Where the scene files of a content folder are, by scene name.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene_loader.h"

namespace bw {

// A parsed file of the build, checked at start-up, so a scene load during play does not read
// and parse it again: with the plan of its build, which a load follows without looking up or
// checking again, and the bytes the build took, so a load takes one block.
struct KeptScene {
    nlohmann::json file;
    BuildPlan plan;
    size_t arenaBytes = 0;
};

class SceneLibrary {
  public:
    void setFolder(std::string scenesDir) { dir_ = std::move(scenesDir); }
    const std::string& folder() const { return dir_; }
    std::string pathOf(std::string_view scene) const;
    // Parses the scene's file; returns an error text, or empty.
    std::string read(std::string_view scene, nlohmann::json& out) const;
    void keep(std::string scene, KeptScene kept) { kept_[std::move(scene)] = std::move(kept); }
    const KeptScene* kept(std::string_view scene) const {
        auto it = kept_.find(scene);
        return it == kept_.end() ? nullptr : &it->second;
    }

  private:
    std::string dir_;
    std::map<std::string, KeptScene, std::less<>> kept_;
};

}  // namespace bw
