#pragma once
// SDL's mouse, touch and key events into the engine's input queue, through the shared pointer
// routing (view/pointer_router.h): window points to output pixels, SDL's fractions of the window
// for fingers, and no mouse events that SDL makes up from touches.
#include "view/layout.h"
#include "view/pointer_router.h"

union SDL_Event;

namespace bw {
class Input;
}

namespace bw::view {
class AdControl;
}

namespace bw::desktop {

using view::AdControl;
using view::Layout;

class InputRouter {
  public:
    // `layout` is in output pixels; window points are multiplied by `pixelsPerPoint` first.
    void setLayout(const Layout& layout, float pixelsPerPointX = 1, float pixelsPerPointY = 1) {
        router_.setLayout(layout);
        ppx_ = pixelsPerPointX;
        ppy_ = pixelsPerPointY;
    }
    // Window size in points, for touch positions (SDL gives them as fractions of the window).
    void setWindowSize(int width, int height) {
        windowW_ = width;
        windowH_ = height;
    }

    // Returns true when the event was pointer or Back input (used or dropped).
    bool handle(const SDL_Event& event, Input& input, AdControl* ads);
    // Ends every press the game holds (the window lost focus or was minimised).
    void releaseAll(Input& input) { router_.releaseAll(input); }

    // Where the pointer last was on the design surface (for the debug overlay).
    bool pointerKnown() const { return router_.pointerKnown(); }
    Vec2 pointer() const { return router_.pointer(); }
    // Small finger numbers in use: the first finger down is 0, and a freed number is reused.
    int fingersDown() const { return router_.fingersDown(); }

  private:
    Vec2 pixel(float pointX, float pointY) const { return {pointX * ppx_, pointY * ppy_}; }

    view::PointerRouter router_;
    float ppx_ = 1, ppy_ = 1;
    int windowW_ = 1280, windowH_ = 720;
};

}  // namespace bw::desktop
