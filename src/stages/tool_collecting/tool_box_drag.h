#pragma once
// The tool box's drag handle: the shared drag, with the box kept inside a rectangle.
#include "core/drag_handle.h"

namespace bw {

// The rectangle the box's position stays in; filled in by the scene.
struct wall {
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;
};

class ToolBoxDrag : public DragHandle {
    BW_COMPONENT(ToolBoxDrag)
  public:
    wall boundary;

  protected:
    void dragged() override;
};

}  // namespace bw
