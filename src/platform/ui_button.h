#pragma once
// The engine's UI button: clicks when a press and a release both land on its collider, while it
// is enabled and its object active; it then invokes its operation by name on its target.
#include <string>

#include "platform/component.h"

namespace bw {

class UiButton final : public Component {
    BW_COMPONENT(UiButton)
  public:
    ObjectRef target;
    std::string onClick;

    void awake() override;
    void onPointerDown() override;
    void onPointerUp() override;

  private:
    bool pressed_ = false;
};

}  // namespace bw
