/*
 * Switches, plays and moves the scene objects that the stages have in common, looking each one up
 * by name on every call and keeping no pointer or state in between. A failed lookup skips its step
 * and returns nothing to the caller. The gear functions share one walk over the numbered gears;
 * the rotation itself lives in the scene's tween service, so pausing, resuming or stopping has
 * something to act on only after SpinBeltGears.
 */
#include "core/stage_kit.h"

#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"

namespace bw {

namespace {
// Calls `step` for the gears numbered 1 to kBeltGears, both ends included. A gear that is not
// found is passed over and the walk goes on to the next number.
template <class Step>
void eachGear(Scene& scene, Step step) {
    for (int n = 1; n <= kBeltGears; ++n)
        if (GameObject* gear = scene.find(Numbered("ghrari", n))) step(*gear);
}
}  // namespace

std::string Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

void ShowSprite(Scene& scene, std::string_view name, bool shown) {
    if (auto* view = scene.findComponent<SpriteView>(name)) view->setEnabled(shown);
}

void SetSprite(Scene& scene, std::string_view name, const std::string& sprite) {
    if (auto* view = scene.findComponent<SpriteView>(name)) view->setSprite(sprite);
}

void EnableTapButton(Scene& scene, std::string_view name, bool enabled) {
    if (auto* button = scene.findComponent<TapButton>(name)) button->setEnabled(enabled);
}

void EnableAnimation(Scene& scene, std::string_view name, bool enabled) {
    if (auto* anim = scene.findComponent<Animation>(name)) anim->setEnabled(enabled);
}

void PlaySound(Scene& scene, std::string_view name) {
    if (auto* sound = scene.findComponent<SoundSource>(name)) sound->play();
}

void StopSound(Scene& scene, std::string_view name) {
    if (auto* sound = scene.findComponent<SoundSource>(name)) sound->stop();
}

void PlayParticles(Scene& scene, std::string_view name) {
    if (auto* fx = scene.findComponent<ParticleEmitter>(name)) fx->play();
}

void StopParticles(Scene& scene, std::string_view name) {
    if (auto* fx = scene.findComponent<ParticleEmitter>(name)) fx->stop();
}

void BringNextButtonIn(Scene& scene, const NextButtonEntrance& entrance) {
    GameObject* next = scene.find("nextBtn");
    if (!next) return;
    // entrance.delay goes to this move alone; the scale tween below is given none. The two can run
    // together because one changes the position and the other the scale.
    scene.tweens().move(*next, {.x = entrance.x,
                                .y = entrance.y,
                                .time = entrance.time,
                                .delay = entrance.delay,
                                .ease = Ease::InOutBounce});
    scene.tweens().scale(
        *next,
        {.x = 1.15f, .y = 1.15f, .time = 1, .ease = entrance.pulse, .loop = LoopMode::PingPong});
}

void SpinBeltGears(Scene& scene) {
    eachGear(scene, [&](GameObject& gear) {
        // 1080 is 3 x 360, so the end angle looks the same as 0 degrees, and a gear that starts at
        // 0 shows no jump when the loop begins again.
        scene.tweens().rotate(
            gear, {.z = -1080, .speed = 360, .ease = Ease::Linear, .loop = LoopMode::Loop});
    });
}

void PauseBeltGears(Scene& scene) {
    eachGear(scene, [&](GameObject& gear) { scene.tweens().pause(gear); });
}

void ResumeBeltGears(Scene& scene) {
    eachGear(scene, [&](GameObject& gear) { scene.tweens().resume(gear); });
}

void StopBeltGears(Scene& scene) {
    eachGear(scene, [&](GameObject& gear) { scene.tweens().stop(gear); });
}

}  // namespace bw
