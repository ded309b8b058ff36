#pragma once
// The hammer of the separating stage: dragged onto the cold shape of the body being worked, it
// snaps into its working place and hands over to the stage. One handle serves one body.
#include "core/drag_handle.h"

namespace bw {

class HammerDrag : public DragHandle {
    BW_COMPONENT(HammerDrag)
  public:
    Vec3 StartPosition{};  // the waiting place (local) the hammer goes back to on release
    int countRect = 0;

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

  protected:
    float dragDepth() const override { return -1.0f; }
    void pointerDown() override;
    void released() override;
};

// Where the hammer waits for body n (1 to 3), and where it works on it; false for other n.
bool hammerWaitingPlace(int n, Vec3& place);
bool hammerWorkingPlace(int n, Vec3& place);
bool hammerTravelEnd(int n, Vec2& end);

}  // namespace bw
