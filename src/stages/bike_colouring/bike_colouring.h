#pragma once
// Controller of the colouring stage: a colour pick brings the paint sprayer in, and the tank,
// the back rim and the front rim are painted in that order.
#include "platform/component.h"

namespace bw {

class S9BikeColoring : public Component {
    BW_COMPONENT(S9BikeColoring)
  public:
    static int SprayCount;  // parts finished: 0 tank, 1 back rim, 2 front rim, 3 all done
    static int btnCount;    // colour number of the colour button pressed last

    void start() override;
    void coloringBtn(int ab);
    void NextLevel();
};

}  // namespace bw
