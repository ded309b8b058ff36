#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S2BodyMaking : public Component {
    BW_COMPONENT(S2BodyMaking)
public:
    void NextSceene();
};

}  // namespace bw
