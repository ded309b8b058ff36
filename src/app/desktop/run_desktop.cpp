// The desktop game's window and frame loop: logic at a fixed 60 steps a second, drawing as
// often as the display shows a picture.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "view/ad_control.h"
#include "view/mute_icon.h"
#include "view/step_clock.h"
#include "desktop/desktop.h"
#include "desktop/desktop_app_services.h"
#include "desktop/full_screen.h"
#include "desktop/input_router.h"
#include "audio/mixer_audio_out.h"
#include "desktop/scene_renderer.h"
#include "desktop/sound_device.h"
#include "platform/engine.h"

namespace bw::desktop {

namespace {

// Seconds at the start of a timed run whose frames are not kept; the run is longer by this much.
constexpr double kStatsWarmUp = 2.0;

// Shuts SDL down on whichever return leaves runDesktop. A flag is set once its subsystem has
// started, so a failed one is not quit by name. It is declared before the mixer and the sound
// device, and so is destroyed after them.
struct Sdl {
    bool video = false, audio = false;
    ~Sdl() {
        if (audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
};

class FrameClock {
  public:
    FrameClock()
        : freq_(static_cast<double>(SDL_GetPerformanceFrequency())),
          last_(SDL_GetPerformanceCounter()) {}
    // The time since the last call, or since construction. Each call starts a new interval, so the
    // loop calls it once a turn, and once more where time is to be thrown away.
    double seconds() {
        Uint64 now = SDL_GetPerformanceCounter();
        double s = static_cast<double>(now - last_) / freq_;
        last_ = now;
        return s;
    }
    // Measures from a given counter value and leaves the interval of seconds() alone.
    double since(Uint64 start) const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / freq_;
    }

  private:
    double freq_;
    Uint64 last_;
};

// Takes a copy to sort, so the caller's frame times keep their order. With 600 values p 50 reads
// index 300, and p 100 is held at 599, the largest.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i =
        std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())));
    return v[i];
}

}  // namespace

// Returns 0 after a normal end and 2 when the sounds, the window or the renderer cannot be had. A
// missing sound device is logged and the game goes on.
int runDesktop(Engine& engine, const DesktopOptions& options) {
    if (engine.quitRequested()) return 0;
    // Every clip was read at launch; one that still cannot be synthesised stops the game too.
    audio::SoundBank bank;
    if (auto r = bank.loadFolder(options.assetsDir + "/sounds"); !r.ok()) {
        std::fprintf(stderr, "bikeworks: %s/sounds: %s\n", options.assetsDir.c_str(),
                     r.error.c_str());
        return 2;
    }
    Sdl sdl;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is a mouse, not a finger
    // With the trap on, Android's Back button arrives as the key SDLK_AC_BACK, which InputRouter
    // handles, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A full-screen window stays up when the player clicks on another display.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bikeworks: cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    sdl.video = true;

    SDL_Window* window =
        SDL_CreateWindow("Bikeworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "bikeworks: cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software renderer is asked for without vsync, so the flag is read back below from the
    // renderer that was really made.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bikeworks: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return 2;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    // The application services: URLs through xdg-open; the rest traced.
    auto services = std::make_unique<DesktopAppServices>(engine.trace(), engine.log());
    // The engine takes over the object; this plain pointer is kept for poll() and holds good as
    // long as the engine keeps these services.
    DesktopAppServices* app = services.get();
    engine.setApp(std::move(services));

    // Sound. Without a device the game plays on silent.
    audio::Mixer mixer(bank.sampleRate());
    // Declared after the mixer it pulls from, so that on the way out it is destroyed before it.
    SoundDevice device;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdl.audio = true;
        if (auto e = device.open(mixer); !e.empty()) engine.log().info("no sound: " + e);
    } else {
        engine.log().info(std::string("no sound: ") + SDL_GetError());
    }
    engine.setAudio(std::make_unique<audio::MixerAudioOut>(mixer, bank, engine.log()));

    {
        // The inner block ends before the SDL renderer is destroyed, since the scene renderer's
        // textures belong to that renderer.
        SceneRenderer scene(renderer, engine);
        // A sprite that grows or turns gets its new rasterisations over a few frames, never in
        // one long one.
        scene.textures().setFrameBudget(kWindowRasterBudgetMs);
        AdControl ads(engine, !options.noAds);
        view::MuteIcon muteIcon;
        scene.setMuteIcon(&muteIcon);
        InputRouter input;
        FullScreenToggle fullScreen;
        FrameClock clock;
        const double step = engine.deltaTime();
        view::StepClock steps(step);
        bool paused = false, debug = false, running = true, firstShown = false;
        // Filled in after a frame is shown, so the overlay prints the figures of the frame before.
        DebugInfo stats;
        std::vector<double> frameTimes;
        double benchElapsed = 0;
        int outW = 0, outH = 0;

        while (running) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            // The whole previous turn, from its start to this one, with its present and any rest.
            double dt = clock.seconds();

            // Sizes are read again each turn, so a resize or a switch to full screen needs no
            // event of its own: the next turn lays the picture out anew.
            SDL_GetRendererOutputSize(renderer, &outW, &outH);
            int winW = 0, winH = 0;
            SDL_GetWindowSize(window, &winW, &winH);
            Layout layout = scene.layoutFor(outW, outH, &ads);
            // Output pixels per window point: 2560 pixels across 1280 points give 2. A window of
            // size 0 falls back to 1 rather than dividing by zero.
            input.setLayout(layout, winW > 0 ? static_cast<float>(outW) / winW : 1.0f,
                            winH > 0 ? static_cast<float>(outH) / winH : 1.0f);
            input.setWindowSize(winW, winH);

            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    engine.app().quit();
                    running = false;
                } else if (e.type == SDL_WINDOWEVENT) {
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            paused = true;
                            // The release of a held button or finger may never reach a hidden
                            // window, so presses end here.
                            input.releaseAll(engine.input());
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_EXPOSED:
                            // An exposed or shown event does not prove that the window is back, so
                            // the minimised flag decides.
                            paused = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            input.releaseAll(engine.input());
                            break;
                        default:
                            break;
                    }
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                    fullScreen.toggle(window);
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_m) {
                    mixer.setMuted(!mixer.muted());
                    muteIcon.toggled(engine, mixer.muted());
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) {
                    debug = !debug;
                } else {
                    // Whatever the branches above did not take, including the repeats of F11, M
                    // and F1, which the router leaves alone.
                    input.handle(e, engine.input(), &ads);
                }
            }
            if (!running) break;

            // The wait is given no event to fill, so an arriving one stays queued for
            // SDL_PollEvent in the next turn. The 100 ms limit keeps the loop turning slowly
            // meanwhile.
            if (paused) {
                // Minimised: no logic and no drawing; the clock starts afresh on return.
                SDL_WaitEventTimeout(nullptr, 100);
                // Discards the time spent waiting; otherwise the first frame back would owe steps
                // for the whole pause.
                clock.seconds();
                steps.reset();
                continue;
            }

            Uint64 logicStart = SDL_GetPerformanceCounter();
            // A turn may owe no step, one or several: a display faster than 60 Hz gets some
            // pictures with no step between them, a slower one gets several steps to a picture.
            // Quitting is checked after each step so that none runs after the request.
            for (int due = steps.due(dt); due > 0; --due) {
                engine.frame();
                ads.update();
                app->poll();
                if (engine.quitRequested()) {
                    running = false;
                    break;
                }
            }
            if (!running) break;
            double logicSeconds = clock.since(logicStart);

            Uint64 drawStart = SDL_GetPerformanceCounter();
            // The banner may have come or gone in the steps just run.
            layout = scene.layoutFor(outW, outH, &ads);
            stats.pointerKnown = input.pointerKnown();
            stats.pointer = input.pointer();
            scene.drawFrame(layout, &ads, debug ? &stats : nullptr);
            // Finish the drawing before timing it; presenting then waits for the display.
            SDL_RenderFlush(renderer);
            double drawSeconds = clock.since(drawStart);
            SDL_RenderPresent(renderer);
            // The first picture shown with a scene loaded is traced once, as milliseconds since
            // launch rounded to a tenth: 812.34 becomes 812.3.
            if (!firstShown && engine.scene()) {
                firstShown = true;
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                      options.launchedAt)
                                .count();
                engine.trace().event("app", {{"call", "firstFrame"}, {"value", std::round(ms * 10) / 10}});
            }

            // Read after the present, so it holds the wait for the display too. It serves the rest
            // at the end of the turn; the overlay and the statistics use logic and drawing alone.
            double frameSeconds = clock.since(frameStart);
            stats.logicMs = logicSeconds * 1000;
            stats.drawMs = drawSeconds * 1000;
            stats.frameMs = (logicSeconds + drawSeconds) * 1000;
            // A running average, nine parts old to one part new: at 60, a turn of 1/30 s brings it
            // to 54 + 3 = 57.
            stats.fps = dt > 0 ? stats.fps * 0.9 + 0.1 / dt : stats.fps;
            if (options.statsSeconds > 0) {
                // The first two seconds fill the texture cache; they are not what play feels like.
                benchElapsed += dt;
                if (benchElapsed > kStatsWarmUp)
                    frameTimes.push_back((logicSeconds + drawSeconds) * 1000);
                // Ends the loop by itself; the frame that crosses the limit has already been kept.
                if (benchElapsed >= options.statsSeconds + kStatsWarmUp) running = false;
            }
            // Without vsync the loop would spin: rest until the next step is due.
            if (!vsync) {
                // With a step of 16.7 ms, a backlog of 3 ms and 5 ms spent on this frame, 8.7 ms
                // are left, and SDL_Delay gets 8. A rest of 1 ms or less is skipped.
                double wait = step - steps.backlog() - frameSeconds;
                if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
            }
        }

        if (!frameTimes.empty())
            std::fprintf(stderr,
                         "bikeworks: %zu frames drawn at %dx%d (%s) after 2 s: work per frame "
                         "(logic + drawing, without the wait for the display) p50 %.2f ms, "
                         "p90 %.2f ms, p99 %.2f ms, max %.2f ms; budget 16.7 ms\n",
                         frameTimes.size(), outW, outH, info.name, percentile(frameTimes, 50),
                         percentile(frameTimes, 90), percentile(frameTimes, 99),
                         percentile(frameTimes, 100));
    }

    // The device stops pulling before the mixer and the bank go.
    device.close();
    // The engine outlives this function, while its audio output was built on the local mixer and
    // bank, so a plain AudioOut takes its place.
    engine.setAudio(std::make_unique<AudioOut>());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace bw::desktop
