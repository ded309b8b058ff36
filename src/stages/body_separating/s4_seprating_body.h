#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S4SepratingBody : public Component {
    BW_COMPONENT(S4SepratingBody)
public:
    void NextSceene();
};

}  // namespace bw
