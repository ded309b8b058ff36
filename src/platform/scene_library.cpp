#include "platform/scene_library.h"

#include "platform/content_file.h"

namespace bw {

std::string SceneLibrary::pathOf(std::string_view scene) const {
    return dir_ + "/" + std::string(scene) + ".json";
}

std::string SceneLibrary::read(std::string_view scene, nlohmann::json& out) const {
    return readContentJson(pathOf(scene), dir_, out);
}

}  // namespace bw
