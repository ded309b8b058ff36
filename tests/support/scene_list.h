#pragma once
// The chain's scenes as the tests know them: from the build's own list, assets/build.json, and
// nowhere else, so that a new stage is in every test over the scenes once it is in that list.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw::test {

// The small scene chain that tools/make_placeholders.py makes at build time from the build's
// list (a stand-in scene for each scene, wired to the game's own controllers), and its copy
// with one bad scene file (Sceene-4.json).
inline const std::string kChainFixture = BIKEWORKS_FIXTURES "/chain";
inline const std::string kBadSceneFixture = BIKEWORKS_FIXTURES "/bad_scene";

// The scenes of a content folder's build.json, in play order: the menu first, then the stages,
// the showcase last. A list that cannot be read comes back as one name that says so, so that a
// test over the list fails by that name rather than pass over no scene at all.
inline std::vector<std::string> buildScenes(const std::string& assets = BIKEWORKS_SOURCE_DIR
                                            "/assets") {
    std::ifstream in(assets + "/build.json");
    auto build = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> scenes;
    if (build.is_object() && build["scenes"].is_array())
        for (const auto& s : build["scenes"])
            if (s.is_string()) scenes.push_back(s);
    if (scenes.empty()) scenes.push_back(assets + "/build.json has no scene list");
    return scenes;
}

// The scenes that playing `scene` through leads to, as the game's own code chains them. The chain
// follows the list: each scene's next is the one after it. The showcase, last, is where it does
// not: it goes home to the menu (the list's first) or round again to the first stage (the
// list's second), in that order. Empty for a scene the list does not have.
inline std::vector<std::string> nextScenes(const std::string& scene,
                                           const std::vector<std::string>& scenes = buildScenes()) {
    for (size_t i = 0; i + 1 < scenes.size(); ++i)
        if (scenes[i] == scene) return {scenes[i + 1]};
    if (scenes.size() >= 2 && scenes.back() == scene) return {scenes[0], scenes[1]};
    return {};
}

// The one next scene of a scene before the showcase; empty for the showcase or an unknown scene.
inline std::string nextScene(const std::string& scene) {
    std::vector<std::string> next = nextScenes(scene);
    return next.size() == 1 ? next.front() : std::string();
}

// The list as the game's messages write it: names joined by ", ", those with blanks quoted.
inline std::string listedInMessages(const std::vector<std::string>& scenes) {
    std::string out;
    for (const auto& s : scenes)
        out += (out.empty() ? "" : ", ") + (s.find(' ') == std::string::npos ? s : "\"" + s + "\"");
    return out;
}

}  // namespace bw::test
