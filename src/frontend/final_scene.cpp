#include "frontend/final_scene.h"

#include "platform/engine.h"

namespace bw {

BW_REGISTER_COMPONENT(FinalScene, "FinalScene")

void FinalScene::describe(TypeBuilder<FinalScene>& t) {
    t.op<&FinalScene::home>("home");
    t.op<&FinalScene::reply>("reply");
}

void FinalScene::home() { engine().requestScene("MainMenu"); }

void FinalScene::reply() { engine().requestScene("Sceene-1"); }

}  // namespace bw
