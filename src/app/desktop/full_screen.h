#pragma once
// F11: the window full screen on its display (the desktop's own resolution), and back to the
// size it had.
struct SDL_Window;

namespace bw::desktop {

class FullScreenToggle {
  public:
    void toggle(SDL_Window* window);

  private:
    int windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace bw::desktop
