#pragma once
// Controller of the washing stage: a panel of three washing buttons brings in the water sprayer,
// the soap bottle with the sponge, and the towel, in the order water, soap, rinse, towel.
#include "platform/component.h"

namespace bw {

class S10Bikewashing : public Component {
    BW_COMPONENT(S10Bikewashing)
  public:
    static int count;     // washing-button presses since the scene started; 3 is the rinse
    static int BtnCount;  // number of the washing button pressed last: 1 sprayer, 2 sponge, 3 towel

    void start() override;
    void ButtonWashing(int ab);
    void BootlePoint();
    void drops();
    void drop2();
    void NextLevel();

  private:
    // The tool that a button brings is in play until its task is done, and that finish lights
    // the next button: a second tap on this one would bring a second handle and miscount.
    void lockWashingButtons();
};

}  // namespace bw
