/*
 * Registers the scene's controller with its single operation, NextLevel, which has the engine
 * request the scene "Seeen-9".
 */
#include "stages/bike_washing/s10_bikewashing.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S10Bikewashing, "S10Bikewashing")

void S10Bikewashing::describe(TypeBuilder<S10Bikewashing>& t) {
    t.op<&S10Bikewashing::NextLevel>("NextLevel");
}

void S10Bikewashing::NextLevel() {
    engine().requestScene("Seeen-9");
}

}  // namespace bw
