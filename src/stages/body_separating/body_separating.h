#pragma once
// The body separating stage: the belt brings three cold bodies to three robot stations; at each,
// the robot lifts the body, the child hammers it free, and the belt takes the bodies away.
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace bw {

class S4SepratingBody : public Component {
    BW_COMPONENT(S4SepratingBody)
  public:
    std::string OffBtn;  // a robot button once tapped
    std::string btnOn;   // the belt switch while the belt runs
    std::string btnoff;  // the belt switch while the belt stands
    int count = 0;       // switch taps in this belt cycle

    void start() override;

    void TrailOn();
    void beltStop();
    void RoboatBtn(int ab);
    void bodyChild(int ab);
    void Hamerdrag();
    void HammerAnim(GameObject* ab);
    void NextRobot();
    void NextSceene();

    // Closes the work on one body once the hammer has worked it for a while.
    Routine AnimStop(ObjectRef ab);
};

}  // namespace bw
