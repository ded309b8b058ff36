#pragma once
// SDL's mouse, touch and key events into the engine's input queue, through the letterbox: a
// press on the bars or the banner strip reaches nobody, and while a full-screen ad is up new
// presses and Back go to the ad.
#include <cstdint>
#include <map>
#include <set>

#include "view/layout.h"
#include "platform/math.h"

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
        layout_ = layout;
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
    void releaseAll(Input& input);

    // Where the pointer last was on the design surface (for the debug overlay).
    bool pointerKnown() const { return pointerKnown_; }
    Vec2 pointer() const { return pointer_; }
    // Small finger numbers in use: the first finger down is 0, and a freed number is reused.
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

  private:
    Vec2 pixel(float pointX, float pointY) const { return {pointX * ppx_, pointY * ppy_}; }
    bool press(Vec2 px, AdControl* ads, bool& toGame);
    int fingerNumber(int64_t sdlFinger);

    Layout layout_;
    float ppx_ = 1, ppy_ = 1;
    int windowW_ = 1280, windowH_ = 720;
    bool mouseInGame_ = false;
    bool backInGame_ = false;
    std::map<int64_t, int> fingers_;  // SDL finger id to our number
    std::set<int> gameFingers_;       // numbers whose press reached the game
    bool pointerKnown_ = false;
    Vec2 pointer_;
};

}  // namespace bw::desktop
