#pragma once
// The trigger over the tool box's opening: takes the tools that fall in, throws out the
// unwanted items, keeps the tool count and ends the stage when the box holds thirteen.
#include <optional>

#include "platform/component.h"

namespace bw {

class ToolBox_Collider : public Component {
    BW_COMPONENT(ToolBox_Collider)
  public:
    void onTriggerEnter(GameObject& item) override;

  private:
    void takeTool(GameObject& item);
    void takeUnwanted(GameObject& item);
    void stageDone();
    // Takes the item out of the fall and puts it in the box, where it keeps its place.
    void putInBox(GameObject& item);
    void moveFuelBar(float by);

    std::optional<float> fuelTarget_;  // where the fuel bar's scale tween is going
};

}  // namespace bw
