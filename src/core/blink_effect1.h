#pragma once
// Makes a hint sprite flicker at random, from its scene's start until the scene goes.
#include "platform/component.h"
#include "platform/routine.h"

namespace bw {

class BlinkEffect1 : public Component {
    BW_COMPONENT(BlinkEffect1)
  public:
    float time = 0;  // length of the current wait; set before every wait
    void start() override;

  private:
    Routine blink();
};

}  // namespace bw
