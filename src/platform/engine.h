#pragma once
// The engine as the game reaches it: the current scene, the clocks, invocation by name and the
// services every component uses. Front ends and tests drive it through EngineHost
// (platform/engine_host.h): content loaded, scenes built, frames stepped.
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
#include "platform/sound_index.h"
#include "platform/sprite_catalogue.h"
#include "platform/trace.h"

namespace bw {

class Scene;
class SceneLibrary;

struct EngineOptions {
    double step = 1.0 / 60.0;  // seconds of game time a frame
    uint64_t seed = 1;
};

class Engine {
  public:
    // The engine that runs now (for class-wide operations that have no object to start from).
    static Engine* current();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes. A request takes effect at the start of the next frame; a name the build does not
    // have writes one error line and keeps the current scene.
    void requestScene(std::string_view name);
    std::optional<std::string> pendingScene() const { return pending_; }
    Scene* scene() const { return scene_.get(); }

    int64_t frameCount() const { return frame_; }
    double time() const { return static_cast<double>(frame_) * step_; }
    double realTime() const { return time(); }
    double deltaTime() const { return step_; }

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
    Physics& physics() { return physics_; }
    PointerEvents& pointer() { return pointer_; }
    const IdleHints& hints() const { return hints_; }
    AppServices& app() { return *app_; }
    AdNetwork& ads() { return ads_; }
    VideoAds& video() { return video_; }
    AudioOut& audio() { return *audio_; }
    SpriteCatalogue& sprites() { return sprites_; }
    SoundIndex& sounds() { return sounds_; }
    const BuildSettings& build() const { return build_; }
    bool quitRequested() const { return app_->quitRequested(); }

  private:
    // Only a host makes one (EngineHost, which adds nothing but what drives it).
    friend class EngineHost;
    explicit Engine(EngineOptions options);
    ~Engine();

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
    std::unique_ptr<SceneLibrary> library_;
    BuildSettings build_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pending_;
    int64_t frame_ = 0;
    double step_;
};

}  // namespace bw
