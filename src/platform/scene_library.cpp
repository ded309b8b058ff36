#include "platform/scene_library.h"

#include "platform/content_file.h"

namespace bw {

std::string SceneLibrary::pathOf(std::string_view scene) const {
    return dir_ + "/" + std::string(scene) + ".json";
}

std::string SceneLibrary::read(std::string_view scene, nlohmann::json& out) const {
    std::string path = pathOf(scene);
    // A link may not bring in a file from elsewhere.
    if (!liesInside(path, dir_)) return path + ": lies outside the scene folder";
    return readJsonFile(path, out);
}

}  // namespace bw
