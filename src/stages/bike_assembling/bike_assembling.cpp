/*
 * Runs a belt that brings in seven parts, one a ride. startUp offers the switch until partCount
 * reaches seven, then plays the finish and brings in the next button. TrailOn starts the belt and
 * calls starting, which moves the next part; the end of that tween invokes startDrag by name,
 * which stops the belt and makes the part draggable. count1 carries the part's number from
 * starting to startDrag, while partCount lives in GameManager and is only reset and read here.
 */
#include "stages/bike_assembling/bike_assembling.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/engine.h"
#include "platform/scene.h"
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
    t.op<&S6BikeAssembling::startDrag>("startDrag");
    t.op<&S6BikeAssembling::NextLevel>("NextLevel");
}

namespace {
constexpr int kParts = 7;
constexpr float kBeltEnd = -2.24f;
}  // namespace

void S6BikeAssembling::start() {
    count1 = 0;
    count = 0;
    // Must come before startUp, which reads it: a leftover 7 would go straight to the finish.
    GameManager::Instance().partCount = 0;
    startUp();
}

void S6BikeAssembling::startUp() {
    Scene& s = object().scene();
    if (GameManager::Instance().partCount != kParts) {
        ShowSprite(s, "HandPointing", true);
        EnableTapButton(s, "DownBtn", true);
        return;
    }
    PlayParticles(s, "Particle System3");
    PlayParticles(s, "Particle System5");
    PlayParticles(s, "Particle System4");
    PlaySound(s, "Particle System3");
    BringNextButtonIn(s, {.x = 3.55f, .y = -2.44f, .delay = 0.5f, .time = 1.5f});
}

void S6BikeAssembling::TrailOn() {
    Scene& s = object().scene();
    count += 1;
    SetSprite(s, "DownBtn", OnBtn);
    EnableTapButton(s, "DownBtn", false);
    EnableAnimation(s, "beltAnim", true);
    ShowSprite(s, "HandPointing", false);
    starting();
    SpinBeltGears(s);
}

void S6BikeAssembling::starting() {
    Scene& s = object().scene();
    // Parts are numbered from 1: with two placed, the next ride brings number 3.
    count1 = GameManager::Instance().partCount + 1;
    engine().log().info("ali" + std::to_string(count1));
    // The callback target is set because a tween otherwise invokes its operation on the object it
    // moves, here the part. If no part is found, no tween starts and nothing here leads on to
    // startDrag.
    if (GameObject* part = s.find(Numbered("part", count1)))
        s.tweens().move(*part, {.x = kBeltEnd,
                                .time = 3,
                                .ease = Ease::Linear,
                                .onComplete = "startDrag",
                                .callbackTarget = object().ref()});
}

void S6BikeAssembling::startDrag() {
    Scene& s = object().scene();
    engine().log().info("ali");
    SetSprite(s, "DownBtn", OffBtn);
    ShowSprite(s, "HandPointing", false);
    // The switch stays off after the ride; startUp is what turns it on again.
    EnableTapButton(s, "DownBtn", false);
    EnableAnimation(s, "beltAnim", false);
    StopBeltGears(s);
    GameObject* part = s.find(Numbered("part", count1));
    if (!part) return;
    // One handle a part: a second ride of a waiting part (two presses of the switch in flight at
    // once) must not give it two, or one placement would count twice and the stage never end.
    if (!part->get<BikePartsDrag>()) part->add<BikePartsDrag>();
    // Pulses without an end. On a second call for the same part the equal tween is dropped while
    // this one is moving, so the pulse does not restart.
    s.tweens().scale(
        *part,
        {.x = 0.85f, .y = 0.85f, .time = 1, .ease = Ease::InOutSine, .loop = LoopMode::PingPong});
}

void S6BikeAssembling::NextLevel() {
    AdsManager::ShowVideoAd();
    engine().requestScene("Sceene-10");
}

}  // namespace bw
