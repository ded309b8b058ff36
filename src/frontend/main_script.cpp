#include "frontend/main_script.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(MAinScript, "MAinScript")

void MAinScript::describe(TypeBuilder<MAinScript>& t) { t.op<&MAinScript::PlayBtn>("PlayBtn"); }

void MAinScript::PlayBtn() { engine().requestScene("Sceene-1"); }

}  // namespace bw
