#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S5CooletingTools : public Component {
    BW_COMPONENT(S5CooletingTools)
public:
    void NextLevel();
};

}  // namespace bw
