#pragma once
// Controller of the body pressing stage: the belt brings the raw metal under three presses, each
// press is worked with its wheel (two taps), and the belt carries the pressed bodies away.
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace bw {

class S2BodyMaking : public Component {
    BW_COMPONENT(S2BodyMaking)
  public:
    std::string OnBtn;   // belt switch look while the belt runs
    std::string offBtn;  // belt switch look while the belt stands
    int count = 0;       // stage progress, 0 to 7
    int wheelCount = 0;  // taps on the wheel now being worked
    std::string Green;   // lamp looks, kept for the scene's designers
    std::string Red;

    void start() override;

    void TrailOn();
    void beltStop();
    void WheelBtn(int ab);
    void WheelOff(int ab);
    void NextWheel();
    void NextSceene();

  private:
    Routine blinkEffect();
};

}  // namespace bw
