#include "desktop/desktop_game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "audio/mixer_audio_out.h"
#include "desktop/desktop_app_services.h"
#include "platform/engine_host.h"
#include "runner/runner.h"

namespace bw::desktop {

DesktopGame::DesktopGame(EngineHost& engine, const DesktopOptions& options)
    : engine_(engine),
      options_(options),
      mixer_(bank_.sampleRate()),
      steps_(engine.deltaTime()),
      stats_(options.statsSeconds) {}

DesktopGame::~DesktopGame() {
    if (initialised_) deinitialise();
}

double DesktopGame::since(std::uint64_t counter) const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) / frequency_;
}

std::string DesktopGame::initialise() {
    // Every clip was read at launch; one that still cannot be read stops the game too.
    if (auto r =
            bank_.loadFolder(options_.assetsDir + "/sounds", audio::SoundBank::Render::WhenNeeded);
        !r.ok())
        return options_.assetsDir + "/sounds: " + r.error;
    initialised_ = true;
    if (auto e = window_.open("Bikeworks", options_.width, options_.height); !e.empty()) return e;

    // The application services: URLs through xdg-open; the rest traced. A script opens no
    // links (a demo in a shop window least of all): it only traces them, as headless.
    if (!options_.autoplay) {
        auto services = std::make_unique<DesktopAppServices>(engine_.trace(), engine_.log());
        app_ = services.get();
        engine_.setApp(std::move(services));
    }

    // Sound. Without a device the game plays on silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioSubsystem_ = true;
        if (auto e = device_.open(mixer_); !e.empty()) engine_.log().info("no sound: " + e);
    } else {
        engine_.log().info(std::string("no sound: ") + SDL_GetError());
    }
    engine_.setAudio(std::make_unique<audio::MixerAudioOut>(mixer_, bank_, engine_.log()));

    scene_ = std::make_unique<SceneRenderer>(window_.renderer(), engine_);
    // A sprite that grows or turns gets its new rasterisations over a few frames, never in one
    // long one.
    scene_->textures().setFrameBudget(kWindowRasterBudgetMs);
    ads_ = std::make_unique<AdControl>(engine_, !options_.noAds);
    scene_->setMuteIcon(&muteIcon_);
    if (options_.autoplay) {
        runner_ = std::make_unique<runner::Runner>(engine_);
        runner_->start(options_.script, options_.scriptPath);
    }
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    lastTurn_ = SDL_GetPerformanceCounter();
    running_ = true;
    return {};
}

void DesktopGame::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool key = e.type == SDL_KEYDOWN && !e.key.repeat;
        if (e.type == SDL_QUIT) {
            engine_.app().quit();
            running_ = false;
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    paused_ = true;
                    input_.releaseAll(engine_.input());
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    paused_ = (SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_MINIMIZED) != 0;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input_.releaseAll(engine_.input());
                    break;
                default:
                    break;
            }
        } else if (key && e.key.keysym.sym == SDLK_F11) {
            fullScreen_.toggle(window_.sdl());
        } else if (key && e.key.keysym.sym == SDLK_m) {
            mixer_.setMuted(!mixer_.muted());
            muteIcon_.toggled(engine_, mixer_.muted());
        } else if (key && e.key.keysym.sym == SDLK_F1) {
            debugShown_ = !debugShown_;
        } else if (!runner_) {
            // While a script plays, its pointer is the only one.
            input_.handle(e, engine_.input(), ads_.get());
        }
    }
}

bool DesktopGame::step() {
    if (runner_) {
        if (runner_->advance()) return true;
        status_ = runner_->result().status;
        if (status_ != 0)
            std::fprintf(stderr, "bikeworks: %s\n", runner_->result().message.c_str());
        return false;
    }
    engine_.frame();
    ads_->update();
    app_->poll();
    return !engine_.quitRequested();
}

void DesktopGame::update() {
    turnStart_ = SDL_GetPerformanceCounter();
    dt_ = static_cast<double>(turnStart_ - lastTurn_) / frequency_;
    lastTurn_ = turnStart_;

    SDL_GetRendererOutputSize(window_.renderer(), &outW_, &outH_);
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_.sdl(), &winW, &winH);
    layout_ = scene_->layoutFor(outW_, outH_, ads_.get());
    input_.setLayout(layout_, winW > 0 ? static_cast<float>(outW_) / winW : 1.0f,
                     winH > 0 ? static_cast<float>(outH_) / winH : 1.0f);
    input_.setWindowSize(winW, winH);

    handleEvents();
    if (!running_) return;
    if (paused_) {
        // Minimised: no logic and no drawing; the clock starts afresh on return.
        SDL_WaitEventTimeout(nullptr, 100);
        lastTurn_ = SDL_GetPerformanceCounter();
        steps_.reset();
        return;
    }
    // The first turn steps at once, so that the first scene is on the screen without waiting
    // for the clock.
    int due = steps_.due(dt_);
    if (engine_.frameCount() == 0) due = std::max(due, 1);
    for (; due > 0 && running_; --due) running_ = step();
    times_ = {};
    times_.logic = since(turnStart_) * 1000;
}

void DesktopGame::draw() {
    if (!running_ || paused_) return;
    const std::uint64_t drawStart = SDL_GetPerformanceCounter();
    // The banner may have come or gone in the steps just run.
    layout_ = scene_->layoutFor(outW_, outH_, ads_.get());
    debug_.pointerKnown = input_.pointerKnown();
    debug_.pointer = input_.pointer();
    const SpriteTextures::Counters made = scene_->textures().counters();
    // A script goes on underneath a full-screen ad, as headless, so none is shown over it.
    scene_->drawFrame(layout_, ads_.get(), debugShown_ ? &debug_ : nullptr, !runner_);
    // Finish the drawing before timing it.
    SDL_RenderFlush(window_.renderer());
    times_.draw = since(drawStart) * 1000;
    times_.rasterised = scene_->textures().counters().rasterised - made.rasterised;
    times_.turned = scene_->textures().counters().turned - made.turned;
    times_.rasterisedAhead = made.rasterisedAhead - aheadCounted_.rasterisedAhead;
    times_.turnedAhead = made.turnedAhead - aheadCounted_.turnedAhead;
    aheadCounted_ = made;
    const std::uint64_t presentStart = SDL_GetPerformanceCounter();
    SDL_RenderPresent(window_.renderer());
    times_.present = since(presentStart) * 1000;
    times_.whole = since(turnStart_) * 1000;
    showFirstFrame();

    debug_.logicMs = times_.logic;
    debug_.drawMs = times_.draw;
    debug_.frameMs = times_.whole;
    if (dt_ > 0) debug_.fps = debug_.fps * 0.9 + 0.1 / dt_;
    stats_.add(dt_, times_);
    if (stats_.done()) running_ = false;
}

void DesktopGame::showFirstFrame() {
    if (firstShown_ || !engine_.scene()) return;
    firstShown_ = true;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                          options_.launchedAt)
                    .count();
    engine_.trace().event("app", {{"call", "firstFrame"}, {"value", std::round(ms * 10) / 10}});
}

void DesktopGame::rest() {
    if (!running_) return;
    // Sprites the scene may show at sizes not drawn yet, within the frame's rasterising budget:
    // the frame that first shows them then has them at hand.
    if (scene_->textures().workAhead()) {
        const double spare = steps_.step() - steps_.backlog() - since(turnStart_) - kClipRoom;
        if (spare > 0)
            scene_->textures().rasteriseAhead(std::min(spare * 1000, kWindowRasterBudgetMs));
    }
    // The sound clips not yet made, in the time this turn has left.
    while (bank_.unrendered() > 0) {
        const double spare = steps_.step() - steps_.backlog() - since(turnStart_) - kClipRoom;
        if (spare <= 0 || !bank_.renderNext(spare)) break;
    }
    if (paused_ || window_.vsync()) return;
    const double wait = steps_.step() - steps_.backlog() - since(turnStart_);
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

int DesktopGame::deinitialise() {
    if (!initialised_) return status_;
    initialised_ = false;
    if (stats_.on()) {
        char where[128];
        std::snprintf(where, sizeof where, "%dx%d, %s, %s", outW_, outH_,
                      window_.rendererName().c_str(), window_.vsync() ? "vsync" : "no vsync");
        std::fputs(stats_.report(where).c_str(), stderr);
    }
    runner_.reset();
    scene_.reset();  // its textures go before the renderer
    // The device stops pulling before the mixer and the bank go.
    device_.close();
    engine_.setAudio(std::make_unique<AudioOut>());
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
    window_.close();
    SDL_Quit();
    return status_;
}

}  // namespace bw::desktop
