#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S6BikeAssembling : public Component {
    BW_COMPONENT(S6BikeAssembling)
public:
    void NextLevel();
};

}  // namespace bw
