#pragma once
// Pointer, touch and key input. Front ends queue events; each frame takes events from the queue
// until one would change a button or finger that already changed in this frame, so a press and
// release between two frames read as a press in one frame and a release in the next.
#include <deque>
#include <vector>

#include "platform/math.h"

namespace bw {

// Screen positions are pixels of the 1280 x 720 design surface, origin at the bottom left.
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

struct InputEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        BackDown,
        BackUp
    };
    Type type;
    int finger = 0;
    Vec2 position;
};

// The one pointer that drag handles follow: the mouse, or the first finger down.
struct PrimaryPointer {
    bool down = false;  // went down in this frame
    bool held = false;  // down now (includes the frame it went down)
    bool up = false;    // released in this frame
    Vec2 position;
};

class Input {
  public:
    void push(const InputEvent& e) { queue_.push_back(e); }
    size_t queued() const { return queue_.size(); }
    // Called at the head of each frame.
    void beginFrame();
    void clear();

    const std::vector<Touch>& touches() const { return touches_; }
    bool multiTouchEnabled() const { return true; }
    bool mouseWentDown() const { return mouseDown_; }
    bool mouseHeld() const { return mouseHeld_; }
    bool mouseWentUp() const { return mouseUp_; }
    Vec2 mousePosition() const { return mousePos_; }
    bool backHeld() const { return backHeld_; }
    const PrimaryPointer& primary() const { return primary_; }

    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

  private:
    bool apply(const InputEvent& e, std::vector<int>& changed);
    void updatePrimary();

    std::deque<InputEvent> queue_;
    std::vector<Touch> touches_;
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    Vec2 mousePos_{kScreenWidth / 2, kScreenHeight / 2};
    bool backHeld_ = false;
    bool cursorVisible_ = true;
    PrimaryPointer primary_;
    enum class Owner { None, Mouse, Finger };
    Owner owner_ = Owner::None;
    int primaryFinger_ = -1;
};

}  // namespace bw
