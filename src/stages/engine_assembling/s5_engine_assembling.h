#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S5EngineAssembling : public Component {
    BW_COMPONENT(S5EngineAssembling)
public:
    void NextLevel();
    void Reply();
};

}  // namespace bw
