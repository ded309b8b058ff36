/*
 * Registers a stage controller whose one operation asks the engine for the scene named Sceene-5.
 */
#include "stages/body_pressing/s2_body_making.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S2BodyMaking, "S2BodyMaking")

void S2BodyMaking::describe(TypeBuilder<S2BodyMaking>& t) {
    t.op<&S2BodyMaking::NextSceene>("NextSceene");
}

void S2BodyMaking::NextSceene() {
    engine().requestScene("Sceene-5");
}

}  // namespace bw
