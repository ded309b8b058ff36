#pragma once
// The engine: the current scene, the frame loop and the services every component reaches.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ad_services.h"
#include "platform/app_services.h"
#include "platform/audio_out.h"
#include "platform/build_settings.h"
#include "platform/idle_hints.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/operation.h"
#include "platform/physics.h"
#include "platform/pointer_events.h"
#include "platform/random.h"
#include "platform/scene_library.h"
#include "platform/sound_index.h"
#include "platform/sprite_catalogue.h"
#include "platform/trace.h"

namespace bw {

class Scene;

struct EngineOptions {
    double step = 1.0 / 60.0;  // seconds of game time a frame
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    // The engine that runs now (for class-wide operations that have no object to start from).
    static Engine* current();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Reads build.json, the sprite catalogue and the sound bank of a content folder, and checks
    // every scene of the build's list. Returns an error text, or empty.
    std::string loadContent(const std::string& assetsDir);
    // Takes the content that another engine has loaded and checked, as loading it again would
    // give it, without the work: for tests that make many engines of one content folder.
    void useContentOf(const Engine& loaded);

    // Scenes. A request takes effect at the start of the next frame; a name the build does not
    // have writes one error line and keeps the current scene.
    void requestScene(std::string_view name);
    std::optional<std::string> pendingScene() const { return pending_; }
    // Builds a scene now, from the library or from a parsed file. Returns an error text, or empty.
    std::string loadSceneNow(std::string_view name);
    std::string loadSceneFromJson(std::string_view name, const nlohmann::json& file,
                                  std::string_view fileName);
    // An empty scene for code to fill (tests); call Scene::finishLoading when it is built.
    Scene& newScene(std::string_view name);
    Scene* scene() const { return scene_.get(); }

    // One frame in the engine's order.
    void frame();
    int64_t frameCount() const { return frame_; }
    double time() const { return static_cast<double>(frame_) * step_; }
    double realTime() const { return time(); }
    double deltaTime() const { return step_; }
    void setStep(double step) { step_ = step; }

    // Invokes an operation on every component of the object that has it. False (and one
    // error line) when nothing received it or the argument did not fit.
    bool invoke(ObjectRef target, std::string_view op, const Arg& arg = {});

    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    // A random stream of its own for one feature, seeded from the run's seed and the name, so
    // that its draws never move the game's own stream.
    Random& stream(std::string_view name);
    uint64_t seed() const { return seed_; }
    // The run's seed set again, before the first frame (a script that names its seed).
    void reseed(uint64_t seed);
    Physics& physics() { return physics_; }
    PointerEvents& pointer() { return pointer_; }
    const IdleHints& hints() const { return hints_; }
    AppServices& app() { return *app_; }
    AdNetwork& ads() { return ads_; }
    VideoAds& video() { return video_; }
    AudioOut& audio() { return *audio_; }
    SpriteCatalogue& sprites() { return sprites_; }
    SoundIndex& sounds() { return sounds_; }
    SceneLibrary& library() { return library_; }
    const BuildSettings& build() const { return build_; }
    BuildSettings& build() { return build_; }

    void setApp(std::unique_ptr<AppServices> app) { app_ = std::move(app); }
    void setAudio(std::unique_ptr<AudioOut> audio) { audio_ = std::move(audio); }
    bool quitRequested() const { return app_->quitRequested(); }

private:
    void updateClocks();
    void applyBuildSettings();
    void swapScene(std::unique_ptr<Scene> next);

    Trace trace_;
    Log log_;
    Input input_;
    uint64_t seed_;
    Random random_;
    std::map<std::string, Random, std::less<>> streams_;
    Physics physics_;
    PointerEvents pointer_;
    IdleHints hints_;
    std::unique_ptr<AppServices> app_;
    AdNetwork ads_;
    VideoAds video_;
    std::unique_ptr<AudioOut> audio_;
    SpriteCatalogue sprites_;
    SoundIndex sounds_;
    SceneLibrary library_;
    BuildSettings build_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pending_;
    int64_t frame_ = 0;
    double step_;
};

}  // namespace bw
