#pragma once
// The drag handle of the four washing tools, told apart by their object's name: the water
// sprayer, the soap bottle, the sponge and the towel. Dragged inside its region of the
// motorcycle, a tool fades the dirt, water and foam layers one step a frame; once they reach
// their goal it finishes: it removes itself, lights the next washing button and goes away. The
// bottle has no region: brought to the sponge, it pours.
#include "core/drag_handle.h"
#include "platform/math.h"

namespace bw {

class WaterSprayDrag : public DragHandle {
    BW_COMPONENT(WaterSprayDrag)
  public:
    bool onetime = true;   // the tool's sound may be started
    Vec3 StartPosition{};  // local place the tool goes back to when let go

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    // A region bounds the tool's world position, strictly.
    struct Region {
        float xMin, xMax, yMin, yMax;
        bool holds(Vec3 at) const {
            return at.x > xMin && at.x < xMax && at.y > yMin && at.y < yMax;
        }
    };
    static constexpr Region kSprayerRegion{-3.75f, -0.16f, -6.37f, -4.53f};
    static constexpr Region kSpongeRegion{-2.3f, 1.27f, -1.53f, 0.08f};
    static constexpr Region kTowelRegion{-1.84f, 1.51f, -1.39f, -0.31f};

  protected:
    void pointerDown() override;
    void dragged() override;
    void released() override;

  private:
    enum class Tool { Sprayer, Sponge, Towel };
    // The shared start of each tool's part: true when the tool is at work in its region, after
    // the log line, the jet, the hint and the sound; otherwise the outside steps are done.
    bool atWork(Tool tool, const Region& region, bool flag);
    void sprayerPart();
    void spongePart();
    void towelPart();
    void finishSprayer();
    void finishSponge();
    void finishTowel();
    void pour();
    // Removes this handle and the tool's box collider, at the end of the frame.
    void removeHandle();
};

}  // namespace bw
