#pragma once
// Presses on the screen into the engine's input queue, through the letterbox: a press on the bars
// or the banner strip reaches nobody, and while a full-screen ad is up new presses and Back go to
// the ad. Each front end turns its own events (SDL's, the browser's pointer events) into these
// calls, in output pixels.
#include <cstdint>
#include <map>
#include <set>

#include "platform/math.h"
#include "view/layout.h"

namespace bw {
class Input;
}

namespace bw::view {

class AdControl;

class PointerRouter {
  public:
    void setLayout(const Layout& layout) { layout_ = layout; }
    const Layout& layout() const { return layout_; }

    // The mouse (its primary button only).
    void mouseDown(Vec2 px, Input& input, AdControl* ads);
    void mouseMove(Vec2 px, Input& input, AdControl* ads);
    void mouseUp(Vec2 px, Input& input);
    // A finger (or a pen) by the front end's own id for it.
    void fingerDown(int64_t id, Vec2 px, Input& input, AdControl* ads);
    void fingerMove(int64_t id, Vec2 px, Input& input);
    // `cancelled`: the system took the finger away (a gesture of its own), not a release.
    void fingerUp(int64_t id, Vec2 px, Input& input, bool cancelled = false);
    void backDown(Input& input, AdControl* ads);
    void backUp(Input& input);
    // Ends every press the game holds (the window lost focus, the page was hidden).
    void releaseAll(Input& input);

    // Where the pointer last was on the design surface (for the debug overlay).
    bool pointerKnown() const { return pointerKnown_; }
    Vec2 pointer() const { return pointer_; }
    // Small finger numbers in use: the first finger down is 0, and a freed number is reused.
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

  private:
    bool pressReachesGame(Vec2 px, AdControl* ads);
    int fingerNumber(int64_t id);

    Layout layout_;
    bool mouseInGame_ = false;
    bool backInGame_ = false;
    std::map<int64_t, int> fingers_;  // the front end's finger id to our number
    std::set<int> gameFingers_;       // numbers whose press reached the game
    bool pointerKnown_ = false;
    Vec2 pointer_;
};

}  // namespace bw::view
