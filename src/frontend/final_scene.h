#pragma once
// Controller of the final showcase.
#include "platform/component.h"

namespace bw {

class FinalScene : public Component {
    BW_COMPONENT(FinalScene)
public:
    void home();
    void reply();
};

}  // namespace bw
