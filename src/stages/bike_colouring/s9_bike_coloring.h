#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S9BikeColoring : public Component {
    BW_COMPONENT(S9BikeColoring)
public:
    void NextLevel();
};

}  // namespace bw
