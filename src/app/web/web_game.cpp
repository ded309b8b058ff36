#include "web/web_game.h"

#include <filesystem>

#include "audio/mixer_audio_out.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine_host.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "runner/launch.h"
#include "view/palette.h"
#include "web/draw_buffer.h"
#include "web/web_app_services.h"

namespace bw::web {
namespace {

// The script's `screenshot NAME` lines hold the page at that frame while a test looks at it.
class PageHold : public runner::ScreenshotWriter {
  public:
    explicit PageHold(std::string& holding) : holding_(holding) {}
    std::string write(const std::string& path) override {
        holding_ = std::filesystem::path(path).filename().string();
        return {};
    }

  private:
    std::string& holding_;
};

// Where the runner makes its screenshot folder; nothing is written there.
constexpr const char* kHoldFolder = "/tmp/bikeworks-holds";

// How the trace's first line says the content was found: the site's own copy, packed with the
// game (web_build.cmake), at the folder web_exports.cpp names.
constexpr const char* kAssetsFrom = "packed with the page";

}  // namespace

WebGame::WebGame(PageOptions page, PageHooks& hooks)
    : page_(std::move(page)), hooks_(hooks), mixer_(bank_.sampleRate()), clock_(1.0 / 60) {}

WebGame::~WebGame() {
    // The engine's sound output refers to the mixer and the bank, its trace to the runner.
    if (engine_) engine_->setAudio(std::make_unique<AudioOut>());
    engine_.reset();
}

std::string WebGame::start(const std::string& assets, bool withSound) {
    if (!page_.ok()) return page_.error;
    auto parsed = runner::parseOptions(page_.args);
    if (!parsed.ok()) return parsed.error;
    options_ = parsed.options;
    assets_ = assets;
    // The launch `bikeworks` makes, in its order: the script, the content, then the trace.
    script_ = runner::readLaunchScript(options_, assets);
    if (!script_.ok()) return script_.error;
    engine_ = std::make_unique<EngineHost>(EngineOptions{1.0 / options_.fps, options_.seed});
    clock_ = view::StepClock(engine_->deltaTime());
    // Into the browser's console, which only a developer opens.
    engine_->log().setEcho(page_.scriptPlayer ? LogEcho::None : LogEcho::All);
    // The script player only traces store links, as the headless runner does: a test or a demo
    // opens no tabs.
    if (!page_.scriptPlayer)
        engine_->setApp(std::make_unique<WebAppServices>(engine_->trace(), engine_->log(), hooks_));
    ads_ = std::make_unique<view::AdControl>(*engine_, page_.drawAds);
    if (auto e = runner::prepareGame(*engine_, options_, assets); !e.empty()) return e;
    if (withSound) {
        if (auto r = bank_.loadFolder(assets + "/sounds"); !r.ok())
            engine_->log().error("sound bank: " + r.error);
        engine_->setAudio(std::make_unique<audio::MixerAudioOut>(mixer_, bank_, engine_->log()));
    }
    if (page_.scriptPlayer || page_.trace) engine_->trace().setStream(&trace_);
    runner::startGame(*engine_, options_, assets, kAssetsFrom);
    for (const std::string& key : page_.ignored)
        engine_->log().info("page option '" + key + "' is not one of the game's; left alone");
    refreshLayout();
    return {};
}

void WebGame::refreshLayout() {
    router_.setLayout(view::computeLayout(static_cast<float>(width_), static_cast<float>(height_),
                                          ads_ ? ads_->bannerSide() : std::nullopt));
}

bool WebGame::tick(double elapsed) {
    if (!engine_ || engine_->quitRequested()) return false;
    for (int due = clock_.due(elapsed); due > 0; --due) {
        engine_->frame();
        ads_->update();
        if (engine_->quitRequested()) return false;
    }
    // The banner may have come or gone in the steps just run.
    refreshLayout();
    return true;
}

void WebGame::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (ads_) refreshLayout();
}

void WebGame::pointer(PointerKind kind, PointerPhase phase, int64_t id, float x, float y) {
    if (!engine_ || page_.scriptPlayer) return;  // the script's pointer is the only one
    Input& in = engine_->input();
    const Vec2 px{x, y};
    if (kind == PointerKind::Mouse) {
        switch (phase) {
            case PointerPhase::Down:
                router_.mouseDown(px, in, ads_.get());
                break;
            case PointerPhase::Move:
                router_.mouseMove(px, in, ads_.get());
                break;
            case PointerPhase::Up:
            case PointerPhase::Cancel:
                router_.mouseUp(px, in);
                break;
        }
        return;
    }
    switch (phase) {
        case PointerPhase::Down:
            router_.fingerDown(id, px, in, ads_.get());
            break;
        case PointerPhase::Move:
            router_.fingerMove(id, px, in);
            break;
        case PointerPhase::Up:
            router_.fingerUp(id, px, in);
            break;
        case PointerPhase::Cancel:
            router_.fingerUp(id, px, in, true);
            break;
    }
}

void WebGame::back(bool down) {
    if (!engine_ || page_.scriptPlayer) return;
    if (down)
        router_.backDown(engine_->input(), ads_.get());
    else
        router_.backUp(engine_->input());
}

void WebGame::releaseAll() {
    if (engine_) router_.releaseAll(engine_->input());
}

void WebGame::setMuted(bool muted) {
    mixer_.setMuted(muted);
    if (engine_) muteIcon_.toggled(*engine_, muted);
}

const std::vector<float>& WebGame::draw() {
    view::FrameView frame = view::buildFrame(*engine_, engine_->scene());
    muteIcon_.addTo(frame, *engine_);
    refreshLayout();
    // The script player shows no full-screen ad: the headless runner closes none, and the
    // script goes on underneath as it does there.
    fillDrawBuffer(drawBuffer_, frame, router_.layout(), page_.scriptPlayer ? nullptr : ads_.get());
    return drawBuffer_;
}

std::string WebGame::spritesJson() const {
    nlohmann::json all = nlohmann::json::array();
    const std::string prefix = assets_ + "/";
    for (const SpriteInfo& s : engine_->sprites().all()) {
        std::string file = s.file.starts_with(prefix) ? s.file.substr(prefix.size()) : s.file;
        all.push_back({{"name", s.name}, {"file", file}, {"w", s.size.x}, {"h", s.size.y}});
    }
    return all.dump();
}

std::string WebGame::paletteJson() {
    const std::pair<const char*, view::Rgb> colours[] = {
        {"bars", view::kBarColour},  {"adStrip", view::kAdStrip},
        {"adCard", view::kAdCard},   {"adBorder", view::kAdBorder},
        {"adBlock", view::kAdBlock}, {"adBlockDark", view::kAdBlockDark},
        {"adBadge", view::kAdBadge}, {"adShade", view::kAdShade},
    };
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [name, c] : colours) all[name] = {c.r, c.g, c.b};
    return all.dump();
}

std::string WebGame::startScript() {
    if (!engine_ || !page_.scriptPlayer) return "no script to play";
    runner_ = std::make_unique<runner::Runner>(*engine_);
    runner_->setTimeLimit(options_.seconds);
    // Without ?hold the `screenshot` lines pass, as in a headless run without --screenshots.
    if (page_.holds) {
        hold_ = std::make_unique<PageHold>(holding_);
        runner_->setScreenshots(kHoldFolder, hold_.get());
    }
    runner_->start(script_.commands, script_.path);
    return {};
}

ScriptStep WebGame::stepScript() {
    if (!runner_) return ScriptStep::Ended;
    if (!holding_.empty()) return ScriptStep::Held;
    if (!runner_->advance()) return ScriptStep::Ended;
    return holding_.empty() ? ScriptStep::Framed : ScriptStep::Held;
}

std::string WebGame::takeTrace() {
    std::string lines = trace_.str();
    trace_.str({});
    return lines;
}

std::string WebGame::sceneName() const {
    return engine_ && engine_->scene() ? engine_->scene()->name() : std::string();
}

std::string WebGame::inspect(const std::string& name) const {
    Scene* scene = engine_ ? engine_->scene() : nullptr;
    GameObject* o = scene ? scene->findAny(name) : nullptr;
    if (!o) return R"({"found":false})";
    Vec3 p = o->position();
    auto* box = o->get<BoxCollider>();
    Vec3 aim = box ? box->worldCenter() : p;
    nlohmann::json j{{"found", true}, {"active", o->activeInHierarchy()}, {"x", p.x}, {"y", p.y}};
    if (Camera* cam = scene->mainCamera()) {
        Vec2 at = router_.layout().toWindow(cam->worldToScreen(aim));
        j["sx"] = at.x;
        j["sy"] = at.y;
    }
    return j.dump();
}

}  // namespace bw::web
