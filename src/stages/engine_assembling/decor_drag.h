#pragma once
// The drag handle of the engine stage: on an engine part ("EngineOrignal" + n) it places the part
// on its outline; on "SrewDriver" it drives the screw now due.
#include "core/drag_handle.h"
#include "platform/math.h"

namespace bw {

class DecorDrag : public DragHandle {
    BW_COMPONENT(DecorDrag)
  public:
    Vec3 StartPosition{};
    static int SetCount;
    static int counting;

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

  protected:
    void pointerDown() override;
    void dragged() override;
    void released() override;

  private:
    bool isScrewdriver() const;
    int partNumber() const;  // n of "EngineOrignal" + n, or 0
    void placePart(int n);
    void reachScrew();

    Vec3 lastTip_{};
    bool haveLastTip_ = false;
};

}  // namespace bw
