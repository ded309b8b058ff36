#pragma once
// The desktop game: a window, sound, mouse and touch, and the ads as the player sees them.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/runner.h"
#include "runner/script.h"

namespace bw {
class Engine;
class EngineHost;
}  // namespace bw

namespace bw::desktop {

struct DesktopOptions {
    std::string assetsDir;  // the content folder; its sounds/ feeds the mixer
    bool noAds = false;     // ads drawn nowhere (their calls are still made and traced)
    int width = 1280;       // the window's first size, in window points
    int height = 720;
    // Measuring (--stats): after two seconds to warm up, time this many seconds of frames, print
    // the frame-time percentiles on standard error and quit (0: off).
    double statsSeconds = 0;
    // --autoplay: the script the window plays, a frame at a time, in place of the player.
    bool autoplay = false;
    std::vector<runner::Command> script;
    std::string scriptPath;
    // When the process started, for the trace's note of the first frame on screen.
    std::chrono::steady_clock::time_point launchedAt = std::chrono::steady_clock::now();
};

// Opens the window and runs the game until it quits (or its script ends). The caller has loaded
// the content and requested the first scene. Returns the process exit status.
int runDesktop(EngineHost& engine, const DesktopOptions& options);

class SceneRenderer;
class SpriteTextures;
struct OffscreenSurface;

struct OffscreenOptions {
    int width = 1280;
    int height = 720;
    bool drawAds = false;       // the headless runner draws no ad; render tests do
    bool debugOverlay = false;  // colliders and the names under the mouse position
    // Rasterising a frame may spend before new sizes are stretched from old ones for a while;
    // negative: no limit, every frame exact (screenshots). The window uses kWindowRasterBudgetMs.
    double rasterBudgetMs = -1;
};

inline constexpr double kWindowRasterBudgetMs = 4.0;

// Draws the engine's current frame with SDL's software renderer into memory, with no window and
// no display, and writes it as PNG (the runner's `screenshot` command).
class OffscreenRenderer : public runner::ScreenshotWriter {
  public:
    explicit OffscreenRenderer(Engine& engine, OffscreenOptions options = {});
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the current frame. Returns an error text, or empty.
    std::string draw();
    // Draws and writes the PNG file. Returns an error text, or empty.
    std::string writePng(const std::string& path);
    std::string write(const std::string& path) override { return writePng(path); }

    // The last frame drawn: width * height pixels, 0xAARRGGBB.
    const uint32_t* pixels() const;
    int width() const { return options_.width; }
    int height() const { return options_.height; }
    // The sprite textures it draws with; null when it has no renderer.
    const SpriteTextures* textures() const;
    SpriteTextures* textures();

  private:
    Engine& engine_;
    OffscreenOptions options_;
    std::unique_ptr<OffscreenSurface> surface_;
    std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace bw::desktop
