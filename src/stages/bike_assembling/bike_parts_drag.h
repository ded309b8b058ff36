#pragma once
// The drag handle of a motorcycle part ("part" + n): dragged close enough to its place "p_" + n it
// glides in; dropped anywhere else it jumps back to the end of the belt and pulses.
#include "core/drag_handle.h"
#include "platform/math.h"

namespace bw {

class BikePartsDrag : public DragHandle {
    BW_COMPONENT(BikePartsDrag)
  public:
    Vec3 StartPosition{};
    static int SetCount;

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

  protected:
    void pointerDown() override;
    void dragged() override;
    void released() override;

  private:
    int partNumber() const;  // n of "part" + n, or 0
    void place(GameObject& spot);
};

}  // namespace bw
