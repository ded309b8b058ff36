/*
 * Runs the belt cycle that delivers the parts. startUp unlocks the switch, TrailOn locks it again
 * and sets the belt, the gears and the next part moving, and the end of that part's tween calls
 * startDrag, which halts the belt and gives the part its BikePartsDrag handle. When that handle
 * places the part, it raises GameManager::partCount and calls startUp again. The count decides
 * both which part rides next and when startUp ends the stage by bringing in the next button
 * instead.
 */
#include "stages/bike_assembling/s6_bike_assembling.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/tap_button.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/bike_assembling/bike_parts_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S6BikeAssembling, "S6BikeAssembling")

void S6BikeAssembling::describe(TypeBuilder<S6BikeAssembling>& t) {
    t.field("count1", &S6BikeAssembling::count1);
    t.field("count", &S6BikeAssembling::count);
    t.sprite("OnBtn", &S6BikeAssembling::OnBtn);
    t.sprite("OffBtn", &S6BikeAssembling::OffBtn);
    t.op<&S6BikeAssembling::startUp>("startUp");
    t.op<&S6BikeAssembling::TrailOn>("TrailOn");
    t.op<&S6BikeAssembling::starting>("starting");
    // The tween in starting names this operation as its onComplete, so the two strings must stay
    // equal.
    t.op<&S6BikeAssembling::startDrag>("startDrag");
    t.op<&S6BikeAssembling::NextLevel>("NextLevel");
}

namespace {
constexpr int kParts = 7;
constexpr int kGears = 19;
constexpr float kBeltEnd = -2.24f;

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

void showSprite(Scene& s, const std::string& name, bool shown) {
    if (auto* v = s.findComponent<SpriteView>(name)) v->setEnabled(shown);
}

void enableSwitch(Scene& s, bool enabled) {
    if (auto* b = s.findComponent<TapButton>("DownBtn")) b->setEnabled(enabled);
}

void setSwitchSprite(Scene& s, const std::string& sprite) {
    if (auto* v = s.findComponent<SpriteView>("DownBtn")) v->setSprite(sprite);
}

void runBelt(Scene& s, bool running) {
    if (auto* a = s.findComponent<Animation>("beltAnim")) a->setEnabled(running);
}

void playParticles(Scene& s, const std::string& name) {
    if (auto* fx = s.findComponent<ParticleEmitter>(name)) fx->play();
}
}  // namespace

void S6BikeAssembling::start() {
    count1 = 0;
    count = 0;
    // Reset before startUp reads it: a count of 7 left from an earlier run would end the stage at
    // once.
    GameManager::Instance().partCount = 0;
    startUp();
}

void S6BikeAssembling::startUp() {
    Scene& s = object().scene();
    // Still short of seven, so the switch is opened for one more ride; at 7 it stays as startDrag
    // left it, locked, and the closing effects run.
    if (GameManager::Instance().partCount != kParts) {
        showSprite(s, "HandPointing", true);
        enableSwitch(s, true);
        return;
    }
    playParticles(s, "Particle System3");
    playParticles(s, "Particle System5");
    playParticles(s, "Particle System4");
    if (auto* sound = s.findComponent<SoundSource>("Particle System3")) sound->play();
    if (GameObject* next = s.find("nextBtn")) {
        s.tweens().move(*next, {.x = 3.55f, .y = -2.44f, .time = 1.5f, .delay = 0.5f, .ease = Ease::InOutBounce});
        s.tweens().scale(*next, {.x = 1.15f, .y = 1.15f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
    }
}

void S6BikeAssembling::TrailOn() {
    Scene& s = object().scene();
    count += 1;
    setSwitchSprite(s, OnBtn);
    // Locked for the whole ride and until the part is placed, when startUp unlocks it.
    enableSwitch(s, false);
    runBelt(s, true);
    showSprite(s, "HandPointing", false);
    starting();
    // -1080 degrees is three full turns; the loop runs until startDrag stops it.
    for (int n = 1; n <= kGears; ++n)
        if (GameObject* gear = s.find(numbered("ghrari", n)))
            s.tweens().rotate(*gear, {.z = -1080, .speed = 360, .ease = Ease::Linear, .loop = LoopMode::Loop});
}

void S6BikeAssembling::starting() {
    Scene& s = object().scene();
    // Follows the parts placed, not the taps: with two placed this is 3 and "part3" rides, however
    // often the switch was pressed.
    count1 = GameManager::Instance().partCount + 1;
    engine().log().info("ali" + std::to_string(count1));
    if (GameObject* part = s.find(numbered("part", count1)))
        s.tweens().move(*part, {.x = kBeltEnd, .time = 3, .ease = Ease::Linear, .onComplete = "startDrag",
                                .callbackTarget = object().ref()});
}

void S6BikeAssembling::startDrag() {
    Scene& s = object().scene();
    engine().log().info("ali");
    setSwitchSprite(s, OffBtn);
    showSprite(s, "HandPointing", false);
    enableSwitch(s, false);
    runBelt(s, false);
    for (int n = 1; n <= kGears; ++n)
        if (GameObject* gear = s.find(numbered("ghrari", n))) s.tweens().stop(*gear);
    // count1 is the number that starting chose for this ride.
    GameObject* part = s.find(numbered("part", count1));
    if (!part) return;
    // One handle a part: a second ride of a waiting part (two presses of the switch in flight at
    // once) must not give it two, or one placement would count twice and the stage never end.
    if (!part->get<BikePartsDrag>()) part->add<BikePartsDrag>();
    // The part pulses while it waits; BikePartsDrag::pointerDown stops this when it is grabbed.
    s.tweens().scale(*part, {.x = 0.85f, .y = 0.85f, .time = 1, .ease = Ease::InOutSine, .loop = LoopMode::PingPong});
}

void S6BikeAssembling::NextLevel() {
    AdsManager::ShowVideoAd();
    engine().requestScene("Sceene-10");
}

}  // namespace bw
