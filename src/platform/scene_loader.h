#pragma once
// Builds a scene from its JSON file. Unknown component types, unknown settings, values of the
// wrong type and references to objects the file lacks (or names two objects share) are errors
// whose message names the file and the JSON path.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bw {

class Scene;

// Fills the scene with the file's objects. Returns an error text, or empty.
std::string buildScene(Scene& scene, const nlohmann::json& file, std::string_view fileName);

}  // namespace bw
