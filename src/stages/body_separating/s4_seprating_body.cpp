#include "stages/body_separating/s4_seprating_body.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S4SepratingBody, "S4SepratingBody")

void S4SepratingBody::describe(TypeBuilder<S4SepratingBody>& t) {
    t.op<&S4SepratingBody::NextSceene>("NextSceene");
}

void S4SepratingBody::NextSceene() {
    engine().requestScene("Sceene-7");
}

}  // namespace bw
