#pragma once
// Controller of the bike assembling stage: the belt switch brings the seven motorcycle parts in
// one at a time, and each is dragged onto its place on the bike.
#include <string>

#include "platform/component.h"

namespace bw {

class S6BikeAssembling : public Component {
    BW_COMPONENT(S6BikeAssembling)
  public:
    int count1 = 0;  // the part now in play, 1 to 7; 0 before the first switch tap
    int count = 0;   // taps on the belt switch
    std::string OnBtn;
    std::string OffBtn;

    void start() override;

    void startUp();
    void TrailOn();
    void starting();
    void startDrag();
    void NextLevel();
};

}  // namespace bw
