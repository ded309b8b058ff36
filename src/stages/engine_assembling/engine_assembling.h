#pragma once
// Controller of the engine assembling stage: six parts slide in one at a time and are dragged
// onto their outlines, then the screwdriver drives six screws.
#include "platform/component.h"
#include "platform/routine.h"

namespace bw {

class S5EngineAssembling : public Component {
    BW_COMPONENT(S5EngineAssembling)
  public:
    int Count1 = 0;  // the engine part now in play, 1 to 6; 7 once the screwdriver is in
    int Count = 0;

    void start() override;

    void starting();
    void startDrag();
    void starting2();
    void nextscrew();
    void NextLevel();
    void Reply();

  private:
    Routine engineShadows();
    Routine logo();
};

}  // namespace bw
