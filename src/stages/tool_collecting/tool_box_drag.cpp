#include "stages/tool_collecting/tool_box_drag.h"

#include <algorithm>

#include "platform/game_object.h"

namespace bw {

BW_REGISTER_COMPONENT(ToolBoxDrag, "ToolBoxDrag")

void ToolBoxDrag::describe(TypeBuilder<ToolBoxDrag>& t) {
    t.inherit<DragHandle>();
    t.record("boundary", &ToolBoxDrag::boundary,
             RecordFields<wall>{{{"xMin", &wall::xMin},
                                 {"xMax", &wall::xMax},
                                 {"yMin", &wall::yMin},
                                 {"yMax", &wall::yMax}}});
}

// The shared drag has moved the box (z 0); the clamp comes before the move event.
void ToolBoxDrag::dragged() {
    Vec3 p = object().position();
    object().setPosition({std::clamp(p.x, boundary.xMin, boundary.xMax),
                          std::clamp(p.y, boundary.yMin, boundary.yMax), 0});
}

}  // namespace bw
