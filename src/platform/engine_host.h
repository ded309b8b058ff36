#pragma once
// The engine as a front end (the desktop game, the headless runner, the page) or a test drives
// it: content loaded and checked, scenes built, frames stepped, the platform's services plugged
// in. Game code reaches the engine as Engine alone and never includes this header.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine.h"

namespace bw {

struct KeptScene;

class EngineHost final : public Engine {
  public:
    explicit EngineHost(EngineOptions options = {});
    ~EngineHost();

    // Reads build.json, the sprite catalogue and the sound bank of a content folder, and checks
    // every scene of the build's list. Returns an error text, or empty.
    std::string loadContent(const std::string& assetsDir);
    // Takes the content that another engine has loaded and checked, as loading it again would
    // give it, without the work: for tests that make many engines of one content folder.
    void useContentOf(const EngineHost& loaded);
    SceneLibrary& library() { return *library_; }
    using Engine::build;
    BuildSettings& build() { return build_; }

    // Builds a scene now, from the library or from a parsed file. Returns an error text, or empty.
    std::string loadSceneNow(std::string_view name);
    std::string loadSceneFromJson(std::string_view name, const nlohmann::json& file,
                                  std::string_view fileName);
    // An empty scene for code to fill (tests), loading: no hook runs until finishLoading, which
    // runs the awake hooks, then the enable hooks, in the order the objects were made.
    Scene& newScene(std::string_view name);
    void beginLoading(Scene& scene);
    void finishLoading(Scene& scene);

    // One frame in the engine's order.
    void frame();
    void setStep(double step) { step_ = step; }
    // The run's seed set again, before the first frame (a script that names its seed).
    void reseed(uint64_t seed);

    void setApp(std::unique_ptr<AppServices> app) { app_ = std::move(app); }
    void setAudio(std::unique_ptr<AudioOut> audio) { audio_ = std::move(audio); }

  private:
    void updateClocks();
    void applyBuildSettings();
    void swapScene(std::unique_ptr<Scene> next);
    // A kept file is built by the plan of its check at launch.
    std::string loadSceneFrom(std::string_view name, const nlohmann::json& file,
                              std::string_view fileName, const KeptScene* kept);
};

}  // namespace bw
