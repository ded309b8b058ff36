#pragma once
// The game's window and the SDL renderer that draws into it: the accelerated renderer with vsync
// where there is one, else the software renderer. The software renderer (also the one that
// SDL_RENDER_DRIVER=software asks for) draws into the window's own surface and loads no GL
// driver: left to itself, SDL would show that surface through a GL texture, and a GL driver
// costs tens of megabytes of memory and a tenth of a second at launch.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace bw::desktop {

class Window {
  public:
    Window() = default;
    ~Window() { close(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens SDL's video, the window (width x height points, resizable) and its renderer.
    // Returns an error text, or empty.
    std::string open(const char* title, int width, int height);
    void close();

    SDL_Window* sdl() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    bool vsync() const { return vsync_; }

  private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    bool vsync_ = false;
};

}  // namespace bw::desktop
