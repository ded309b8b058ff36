#include "platform/scene_library.h"

#include <fstream>
#include <sstream>

namespace bw {

std::string SceneLibrary::pathOf(std::string_view scene) const {
    return dir_ + "/" + std::string(scene) + ".json";
}

std::string SceneLibrary::read(std::string_view scene, nlohmann::json& out) const {
    std::string path = pathOf(scene);
    std::ifstream in(path);
    if (!in) return path + ": cannot be read";
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        return path + ": not valid JSON: " + e.what();
    }
    return {};
}

}  // namespace bw
