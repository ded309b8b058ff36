#pragma once
// The lighter of the molten metal stage: dragged to the burner whose hint shows, it lights it
// within reach; the child may light all three in one stroke.
#include "core/drag_handle.h"

namespace bw {

class LighterDrag : public DragHandle {
    BW_COMPONENT(LighterDrag)
  public:
    Vec3 StartPosition{};  // where a released lighter goes back to

    void start() override;

  protected:
    void pointerDown() override;
    void dragged() override;
    void released() override;

  private:
    // Only the stage's own lighter lights burners; on any other object this is a plain handle.
    bool isLighter() const;
};

}  // namespace bw
