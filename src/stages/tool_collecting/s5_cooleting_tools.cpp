/*
 * Registers the stage controller as a component and exposes its scene change as an operation
 * callable by name.
 */
#include "stages/tool_collecting/s5_cooleting_tools.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S5CooletingTools, "S5CooletingTools")

void S5CooletingTools::describe(TypeBuilder<S5CooletingTools>& t) {
    t.op<&S5CooletingTools::NextLevel>("NextLevel");
}

void S5CooletingTools::NextLevel() {
    engine().requestScene("Sceene-3");
}

}  // namespace bw
