#pragma once
// Makes an arrow bob 0.2 units down and back up every second, for as long as its scene lives.
#include "platform/component.h"

namespace bw {

class DownArrowEffect : public Component {
    BW_COMPONENT(DownArrowEffect)
  public:
    void start() override;
};

}  // namespace bw
