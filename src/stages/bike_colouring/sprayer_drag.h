#pragma once
// The paint sprayer's drag handle: inside the region of the part now due, it fades in that part
// in the chosen colour, one step a frame, and finishes the part when it is fully shown.
#include <string>

#include "core/drag_handle.h"
#include "platform/math.h"

namespace bw {

class SprayerDrag : public DragHandle {
    BW_COMPONENT(SprayerDrag)
  public:
    Vec3 StartPosition{-7.3f, -4.14f, 0};
    int counter = 0;      // the colour number in use
    bool onetime = true;  // the spray sound may be started

    void start() override;

    struct Part;

  protected:
    void pointerDown() override;
    void dragged() override;
    void released() override;

  private:
    void paint(const Part& part);
    void finish(const Part& part);
};

}  // namespace bw
