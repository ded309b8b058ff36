#pragma once
// Builds a scene from its JSON file. Unknown component types, unknown settings, values of the
// wrong type and references to objects the file lacks (or names two objects share) are errors
// whose message names the file and the JSON path.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace bw {

class Scene;
struct Field;
struct TypeInfo;

// What a build of a file kept for the file's later builds: the component types and settings its
// keys name and the objects' positions, rotations and scales, in the order the build met them.
struct BuildPlan {
    std::vector<const TypeInfo*> types;
    std::vector<const Field*> fields;
    std::vector<Vec3> transforms;
    size_t objects = 0;
    size_t references = 0;
};

// Fills the scene with the file's objects. Returns an error text, or empty. With `plan`, a build
// that succeeds keeps its plan there.
std::string buildScene(Scene& scene, const nlohmann::json& file, std::string_view fileName,
                       BuildPlan* plan = nullptr);
// Builds a file that built before with `plan` against the same content, unchanged since: no
// type or setting is looked up by name, and no check is made again (sprites, sounds, operations,
// names that references share). The file must be the one the plan was made of.
std::string buildChecked(Scene& scene, const nlohmann::json& file, std::string_view fileName,
                         const BuildPlan& plan);

}  // namespace bw
