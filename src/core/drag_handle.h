#pragma once
// What every draggable tool shares: the pointer moves the object while the point where the finger
// took hold stays under the finger. Each tool's handle adds only its own steps, through the hooks.
#include "core/callback_list.h"
#include "platform/component.h"
#include "platform/math.h"

namespace bw {

class DragHandle : public Component {
  public:
    Vec3 offset{};
    CallbackList<> ActionDownEvent;
    CallbackList<> ActionMoveEvent;
    CallbackList<> ActionUpEvent;

    template <class C>
    static void describe(TypeBuilder<C>&) {}

    // A handle always has a box collider to be grabbed by.
    void awake() override;
    void onPointerDown() final;
    void onPointerDrag() final;
    void onPointerUp() final;
    // A finger down at some point of it in view would take hold of the tool: its collider is
    // the frontmost there. Handles answer whether they are enabled or not.
    bool answersTouch() const override;

  protected:
    // The world z of the object while it is dragged.
    virtual float dragDepth() const { return 0.0f; }
    // The tool's own steps, run after the shared ones; the event of the handler comes last.
    virtual void pointerDown() {}
    virtual void dragged() {}
    virtual void released() {}
    // The main camera's screen-to-world point of the pointer, at depth 0 of the mapping.
    Vec3 pointerWorld() const;
};

// A plain drag handle with nothing of its own.
class Drag1 : public DragHandle {
    BW_COMPONENT(Drag1)
};

}  // namespace bw
