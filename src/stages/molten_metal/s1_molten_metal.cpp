#include "stages/molten_metal/s1_molten_metal.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(S1MoltenMetal, "S1MoltenMetal")

void S1MoltenMetal::describe(TypeBuilder<S1MoltenMetal>& t) {
    t.op<&S1MoltenMetal::NextSceene>("NextSceene");
}

void S1MoltenMetal::NextSceene() {
    engine().requestScene("Sceene-2");
}

}  // namespace bw
