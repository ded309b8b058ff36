#pragma once
// Controller of the main menu.
#include "platform/component.h"

namespace bw {

class MAinScript : public Component {
    BW_COMPONENT(MAinScript)
public:
    void PlayBtn();
};

}  // namespace bw
