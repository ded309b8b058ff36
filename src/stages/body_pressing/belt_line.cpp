/*
 * Stateless helpers for stage scripts: a call looks its object or component up afresh in the Scene
 * and hands the work to it or to the scene's tweens. The gear functions belong together: spinGears
 * starts the looping rotations, pauseGears holds them and resumeGears lets them go on, over the
 * same set of names. The others are single steps that spare the caller a null test.
 */
#include "stages/body_pressing/belt_line.h"

#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"

namespace bw::belt {

void spinGears(Scene& scene) {
    // Counted from 1 because the names begin at ghrari1; a gear that is not found does not end the
    // loop.
    for (int n = 1; n <= kGearCount; ++n)
        if (GameObject* gear = scene.find(numbered("ghrari", n)))
            scene.tweens().rotate(
                *gear, {.z = -1080, .speed = 360, .ease = Ease::Linear, .loop = LoopMode::Loop});
}

void pauseGears(Scene& scene) {
    for (int n = 1; n <= kGearCount; ++n)
        if (GameObject* gear = scene.find(numbered("ghrari", n))) scene.tweens().pause(*gear);
}

void resumeGears(Scene& scene) {
    for (int n = 1; n <= kGearCount; ++n)
        if (GameObject* gear = scene.find(numbered("ghrari", n))) scene.tweens().resume(*gear);
}

void showSprite(Scene& scene, std::string_view name, bool shown) {
    if (auto* view = scene.findComponent<SpriteView>(name)) view->setEnabled(shown);
}

void setSprite(Scene& scene, std::string_view name, const std::string& sprite) {
    if (auto* view = scene.findComponent<SpriteView>(name)) view->setSprite(sprite);
}

void enableTapButton(Scene& scene, std::string_view name, bool enabled) {
    if (auto* button = scene.findComponent<TapButton>(name)) button->setEnabled(enabled);
}

void enableAnimation(Scene& scene, std::string_view name, bool enabled) {
    if (auto* anim = scene.findComponent<Animation>(name)) anim->setEnabled(enabled);
}

void playParticles(Scene& scene, std::string_view name) {
    if (auto* fx = scene.findComponent<ParticleEmitter>(name)) fx->play();
}

void stopParticles(Scene& scene, std::string_view name) {
    if (auto* fx = scene.findComponent<ParticleEmitter>(name)) fx->stop();
}

void playSound(Scene& scene, std::string_view name) {
    if (auto* sound = scene.findComponent<SoundSource>(name)) sound->play();
}

void stopSound(Scene& scene, std::string_view name) {
    if (auto* sound = scene.findComponent<SoundSource>(name)) sound->stop();
}

void bringNextButton(Scene& scene) {
    GameObject* next = scene.find("nextBtn");
    if (!next) return;
    scene.tweens().move(
        *next, {.x = 8.55f, .y = -1.55f, .time = 1, .delay = 1, .ease = Ease::InOutBounce});
    // No delay is set here, so the pulse is already running while the button waits 1 s and then
    // flies for 1 s to its place.
    scene.tweens().scale(
        *next,
        {.x = 1.15f, .y = 1.15f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
}

}  // namespace bw::belt
