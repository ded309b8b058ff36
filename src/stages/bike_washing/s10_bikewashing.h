#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S10Bikewashing : public Component {
    BW_COMPONENT(S10Bikewashing)
public:
    void NextLevel();
};

}  // namespace bw
