/*
 * Offers the stage's two named operations, both plain scene requests: NextLevel asks the engine
 * for "Sceene-6" and Reply for "Sceene-1".
 */
#include "stages/engine_assembling/s5_engine_assembling.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S5EngineAssembling, "S5EngineAssembling")

void S5EngineAssembling::describe(TypeBuilder<S5EngineAssembling>& t) {
    t.op<&S5EngineAssembling::NextLevel>("NextLevel");
    t.op<&S5EngineAssembling::Reply>("Reply");
}

void S5EngineAssembling::NextLevel() {
    engine().requestScene("Sceene-6");
}

void S5EngineAssembling::Reply() {
    engine().requestScene("Sceene-1");
}

}  // namespace bw
