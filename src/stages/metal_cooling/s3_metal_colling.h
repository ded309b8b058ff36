#pragma once
// Controller of its stage scene.
#include "platform/component.h"

namespace bw {

class S3MetalColling : public Component {
    BW_COMPONENT(S3MetalColling)
public:
    void NextSceene();
};

}  // namespace bw
