#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S1MoltenMetal : public Component {
    BW_COMPONENT(S1MoltenMetal)
public:
    void NextSceene();
};

}  // namespace bw
