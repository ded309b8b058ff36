/*
 * Turns queued input events into per-frame state: the touches with their phases, the mouse and
 * back button, and one primary pointer. beginFrame first ages last frame's state, then applies
 * events in order until one has to wait, and finally lets updatePrimary follow the finger or mouse
 * that owns the pointer. A press and its release thus never fall into one frame, however quickly
 * they arrive.
 */
#include "platform/input.h"

#include <algorithm>

namespace bw {

namespace {
// These share the `changed` list with finger ids, so they must differ from every finger id in use.
constexpr int kMouseKey = -1000;
constexpr int kBackKey = -1001;
}  // namespace

// A finger still down is forgotten: its later moves and release find no touch and are dropped,
// until it goes down again.
void Input::clear() {
    queue_.clear();
    touches_.clear();
    mouseDown_ = mouseHeld_ = mouseUp_ = false;
    backHeld_ = false;
    primary_ = {};
    primaryFinger_ = -1;
    owner_ = Owner::None;
}

void Input::beginFrame() {
    // Last frame's ended touches go; the rest stand still until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    mouseDown_ = mouseUp_ = false;

    std::vector<int> changed;
    while (!queue_.empty()) {
        // A refused event stays at the front and holds back everything behind it, which keeps the
        // order across fingers and mouse. With down and up of one finger queued together, this
        // frame shows Began and the next Ended.
        if (!apply(queue_.front(), changed)) break;
        queue_.pop_front();
    }
    updatePrimary();
}

// False means the event must wait for the next frame, because its finger or button already changed
// in this one. True means it is used up, even when it had no effect.
bool Input::apply(const InputEvent& e, std::vector<int>& changed) {
    auto key = [&](int k) { return std::find(changed.begin(), changed.end(), k) != changed.end(); };
    auto find = [&](int finger) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [&](const Touch& t) { return t.fingerId == finger; });
    };
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseMove:
            // A move after a press waits, so the press frame keeps the position of the press.
            // Moves don't mark the key, so several in a row fold into the last one.
            if (key(kMouseKey)) return false;
            mousePos_ = e.position;
            return true;
        case T::MouseDown:
        case T::MouseUp: {
            if (key(kMouseKey)) return false;
            bool down = e.type == T::MouseDown;
            if (down == mouseHeld_) return true;  // nothing changes
            changed.push_back(kMouseKey);
            mousePos_ = e.position;
            mouseHeld_ = down;
            (down ? mouseDown_ : mouseUp_) = true;
            return true;
        }
        case T::TouchDown: {
            if (key(e.finger)) return false;
            if (find(e.finger) != touches_.end()) return true;
            changed.push_back(e.finger);
            touches_.push_back({e.finger, TouchPhase::Began, e.position});
            return true;
        }
        case T::TouchMove: {
            if (key(e.finger)) return false;
            auto it = find(e.finger);
            if (it == touches_.end()) return true;
            if (!(it->position == e.position)) {
                it->position = e.position;
                it->phase = TouchPhase::Moved;
            }
            return true;
        }
        case T::TouchUp:
        case T::TouchCancel: {
            if (key(e.finger)) return false;
            auto it = find(e.finger);
            if (it == touches_.end()) return true;
            // The ended touch stays in the list for this frame, for readers to see, and the next
            // beginFrame removes it.
            changed.push_back(e.finger);
            it->position = e.position;
            it->phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case T::BackDown:
        case T::BackUp: {
            if (key(kBackKey)) return false;
            bool down = e.type == T::BackDown;
            if (down != backHeld_) changed.push_back(kBackKey);
            backHeld_ = down;
            return true;
        }
    }
    return true;
}

void Input::updatePrimary() {
    primary_.down = primary_.up = false;
    if (owner_ == Owner::Finger) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == primaryFinger_; });
        if (it == touches_.end()) {
            primary_.held = false;
            owner_ = Owner::None;
        } else {
            primary_.position = it->position;
            if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
                primary_.held = false;
                primary_.up = true;
                // Another finger can take the pointer from the next frame on, but only by going
                // down then: one already resting on the screen is no longer Began and never
                // inherits it.
                owner_ = Owner::None;
            }
        }
        return;
    }
    if (owner_ == Owner::Mouse) {
        primary_.position = mousePos_;
        if (!mouseHeld_) {
            primary_.held = false;
            primary_.up = true;
            owner_ = Owner::None;
        }
        return;
    }
    // Nothing holds the pointer: the first finger down or the mouse takes it.
    for (auto& t : touches_)
        if (t.phase == TouchPhase::Began) {
            owner_ = Owner::Finger;
            primaryFinger_ = t.fingerId;
            primary_ = {true, true, false, t.position};
            return;
        }
    // Without an owner the pointer follows the mouse, so hovering moves it with nothing held. A
    // finger that began in the same frame has already won over the mouse above.
    primary_.position = mousePos_;
    if (mouseDown_) {
        owner_ = Owner::Mouse;
        primary_.down = primary_.held = true;
    }
}

}  // namespace bw
