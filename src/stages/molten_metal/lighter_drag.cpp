#include "stages/molten_metal/lighter_drag.h"

#include "core/stage_kit.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/molten_metal/molten_metal.h"

namespace bw {

BW_REGISTER_COMPONENT(LighterDrag, "LighterDrag")

namespace {
// The lighter lights a burner when it comes this close to it (world distance, z included).
constexpr float kReach = 1.0f;
}  // namespace

void LighterDrag::describe(TypeBuilder<LighterDrag>&) {}

bool LighterDrag::isLighter() const {
    return object().name() == "LighterDrag";
}

void LighterDrag::start() {
    if (isLighter()) StartPosition = {7.88f, 0.06f, 0};
}

void LighterDrag::pointerDown() {
    Scene& scene = object().scene();
    scene.tweens().stop(object());  // ends the pulse
    if (!isLighter()) return;
    if (auto* sound = object().get<SoundSource>()) sound->play();
    object().setLocalScale({0.7f, 0.7f, 0});
    ShowSprite(scene, Numbered("HandPointing", S1MoltenMetal::CountFire), true);
}

void LighterDrag::dragged() {
    if (!isLighter()) return;
    Scene& scene = object().scene();
    GameObject* burner = scene.find(Numbered("Fire", S1MoltenMetal::CountFire));
    if (!burner || distance(object().position(), burner->position()) >= kReach) return;
    if (auto* flame = burner->get<SpriteView>()) flame->setEnabled(true);
    // The stroke goes on: the next drag frame brings the lighter back under the finger.
    if (auto* stage = scene.findComponent<S1MoltenMetal>("S1MoltenMetal"))
        stage->FireSatrt(&object());
}

void LighterDrag::released() {
    object().setLocalPosition(StartPosition);
    if (!isLighter()) return;
    Scene& scene = object().scene();
    scene.tweens().scale(
        object(),
        {.x = 0.8f, .y = 0.8f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
    ShowSprite(scene, Numbered("HandPointing", S1MoltenMetal::CountFire), false);
}

}  // namespace bw
