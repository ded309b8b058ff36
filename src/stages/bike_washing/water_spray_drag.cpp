/*
 * Handles the drag of all four washing tools, told apart by object name and by
 * S10Bikewashing::BtnCount. While a tool is dragged, atWork checks its region and flag and runs
 * sound and hints, and the tool's part method fades the dirt, water and foam layers a step at a
 * time. When the layer that sets the goal is done, the finish method removes the handle, sends the
 * tool away and lights the next washing button, or ends the stage after the towel. The bottle
 * differs: update watches its distance to the sponge, and pour starts the soap drop.
 */
#include "stages/bike_washing/water_spray_drag.h"

#include <string>

#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "stages/bike_washing/bike_washing.h"

namespace bw {

BW_REGISTER_COMPONENT(WaterSprayDrag, "WaterSprayDrag")

void WaterSprayDrag::describe(TypeBuilder<WaterSprayDrag>& t) {
    t.field("onetime", &WaterSprayDrag::onetime);
    t.field("StartPosition", &WaterSprayDrag::StartPosition);
}

namespace {

constexpr float kPourReach = 0.5f;

// Alpha of a layer sprite; a missing layer reads as done for every goal (it is logged).
float alpha(Scene& scene, const char* layer, float missing) {
    auto* view = scene.findComponent<SpriteView>(layer);
    return view ? view->color.a : missing;
}

// One fade step: the colour is written white with the new alpha, unclamped.
void fade(Scene& scene, const char* layer, float step) {
    if (auto* view = scene.findComponent<SpriteView>(layer))
        view->color = {1, 1, 1, view->color.a + step};
}

void tint(Scene& scene, const char* name, float a) {
    if (auto* view = scene.findComponent<SpriteView>(name)) view->color = {1, 1, 1, a};
}

// Alpha of a button whose turn has passed; the one now due is tinted to 1.
constexpr float kDimmed = 0.63f;

}  // namespace

// Each tool returns to this point on release. An object with another name keeps the StartPosition
// it already has.
void WaterSprayDrag::start() {
    onetime = true;
    const std::string& name = object().name();
    if (name == "SprayerWire")
        StartPosition = {-7.3f, -4.14f, 0};
    else if (name == "bottel")
        StartPosition = {-4.08f, -2.25f, 0};
    else if (name == "Sponge")
        StartPosition = {3.83f, -2.29f, 0};
    else if (name == "Towel")
        StartPosition = {3.79f, 1.23f, 0};
}

void WaterSprayDrag::pointerDown() {
    Scene& scene = object().scene();
    const std::string& name = object().name();
    PlaySound(scene, "bg");
    if (name == "SprayerWire") ShowSprite(scene, "HandPointing1", true);
    if (name == "bottel") {
        ShowSprite(scene, "HandPointing2", false);
        if (GameObject* cap = scene.find("cap")) {
            scene.tweens().move(*cap, {.x = -5, .y = -2, .time = 1, .ease = Ease::InOutSine});
            cap->setParent(nullptr);  // the cap comes off and stays where it lands
        }
        ShowSprite(scene, "HandPointing3", true);
    }
    if (name == "Sponge") ShowSprite(scene, "HandPointing1", true);
    // Paused rather than stopped: released resumes it, and the rinse picks up the sprayer's pulse
    // from the first wash.
    scene.tweens().pause(object());
    object().setLocalScale({1, 1, 0});
}

// The bottle matches none of these, since button 2 runs spongePart only for the sponge; its work
// is done in update.
void WaterSprayDrag::dragged() {
    const std::string& name = object().name();
    if (S10Bikewashing::BtnCount == 1) sprayerPart();
    if (name == "Sponge" && S10Bikewashing::BtnCount == 2) spongePart();
    if (name == "Towel" && S10Bikewashing::BtnCount == 3) towelPart();
}

// Returns true only when the tool is over its region and the task is still open. Leaving the
// region stops the sound and sets onetime, so that coming back in starts it once rather than on
// every call.
bool WaterSprayDrag::atWork(Tool tool, const Region& region, bool flag) {
    Scene& scene = object().scene();
    const char* sound = tool == Tool::Sprayer  ? "SprayerWire"
                        : tool == Tool::Sponge ? "Sponge"
                                               : "Towel";
    if (!region.holds(object().position()) || !flag) {
        StopSound(scene, sound);
        onetime = true;
        ShowSprite(scene, "HandPointing1", true);
        if (tool == Tool::Sprayer) StopParticles(scene, "Particle System1");
        return false;
    }
    engine().log().info(tool == Tool::Sprayer ? "paint1" : "paint2");
    if (tool == Tool::Sprayer) PlayParticles(scene, "Particle System1");
    ShowSprite(scene, "HandPointing1", false);
    if (onetime) {
        PlaySound(scene, sound);
        if (tool == Tool::Sponge) engine().log().info("audioin");
        onetime = false;
    }
    return true;
}

// The water rises by 0.004 a call, about 250 calls from 0 to 1, while the first wash takes 250 x
// 0.003 = 0.75 off the dust's alpha. The call that finds the water at 1 or above fades nothing and
// finishes the task.
void WaterSprayDrag::sprayerPart() {
    Scene& scene = object().scene();
    if (!atWork(Tool::Sprayer, kSprayerRegion, GameManager::Instance().Rect1)) return;
    if (alpha(scene, "WaterLayer", 1) < 1) {
        fade(scene, "WaterLayer", +0.004f);
        if (S10Bikewashing::count != 3)
            fade(scene, "dust", -0.003f);
        else
            fade(scene, "bubbleLayer", -0.004f);  // the rinse takes the foam off
    } else {
        finishSprayer();
    }
}

void WaterSprayDrag::spongePart() {
    Scene& scene = object().scene();
    if (!atWork(Tool::Sponge, kSpongeRegion, GameManager::Instance().Rect2)) return;
    if (alpha(scene, "bubbleLayer", 1) < 1) {
        fade(scene, "bubbleLayer", +0.004f);
        fade(scene, "dust", -0.003f);
        fade(scene, "dust_2", -0.004f);
        // The water falls by the same step as the foam rises, so with foam starting at 0 the water
        // layer is back near 0 when the sponge is done, and the rinse can fade it in again.
        fade(scene, "WaterLayer", -0.004f);
    } else {
        finishSponge();
    }
}

void WaterSprayDrag::towelPart() {
    Scene& scene = object().scene();
    if (!atWork(Tool::Towel, kTowelRegion, GameManager::Instance().Rect3)) return;
    // The goal runs the other way here: the towel is done when the water is gone, so the
    // missing-layer value is 0, not 1.
    if (alpha(scene, "WaterLayer", 0) > 0)
        fade(scene, "WaterLayer", -0.004f);
    else
        finishTowel();
}

void WaterSprayDrag::removeHandle() {
    object().remove(this);
    if (auto* box = object().get<BoxCollider>()) object().remove(box);
}

// Ends both uses of the sprayer: at count 1 it lights button_1 for the soap, at count 3 button_2
// for the towel.
void WaterSprayDrag::finishSprayer() {
    Scene& scene = object().scene();
    auto& tw = scene.tweens();
    ShowSprite(scene, "HandPointing1", false);
    GameManager::Instance().Rect1 = false;
    PlayParticles(scene, "endtask");
    PlaySound(scene, "endtask");
    PlaySound(scene, "ColorBtn1");
    StopSound(scene, "SprayerWire");
    onetime = true;
    removeHandle();
    EnableTapButton(scene, "button_3", false);
    if (S10Bikewashing::count == 3) {
        // After the rinse the towel is next.
        EnableTapButton(scene, "button_2", true);
        EnableAnimation(scene, "ColorBtn3", false);
        tint(scene, "button_3", kDimmed);
        tint(scene, "button_2", 1);
        EnableAnimation(scene, "ColorBtn2", true);
    } else {
        EnableTapButton(scene, "button_1", true);
        EnableAnimation(scene, "ColorBtn3", false);
        tint(scene, "button_3", kDimmed);
        tint(scene, "button_1", 1);
        EnableAnimation(scene, "ColorBtn1", true);
    }
    if (GameObject* sprayer = scene.find("SprayerWire"))
        tw.move(*sprayer,
                {.x = -9.62f, .y = -4.14f, .time = 1, .delay = 0.3f, .ease = Ease::InOutSine});
    if (GameObject* panel = scene.find("Buttons"))
        tw.move(*panel, {.x = 0, .y = 0, .time = 1, .delay = 0.8f, .ease = Ease::InOutSine});
    StopParticles(scene, "Particle System1");
}

// Lights button_3 for the sprayer's second use. That press must be the third, because sprayerPart
// and finishSprayer know the rinse by count 3 alone.
void WaterSprayDrag::finishSponge() {
    Scene& scene = object().scene();
    auto& tw = scene.tweens();
    auto& game = GameManager::Instance();
    ShowSprite(scene, "HandPointing1", false);
    game.Rect2 = false;
    game.Rect1 = true;  // the rinse may start
    PlayParticles(scene, "endtask");
    PlaySound(scene, "endtask");
    PlaySound(scene, "ColorBtn2");
    StopSound(scene, "Sponge");
    onetime = true;
    removeHandle();
    EnableTapButton(scene, "button_1", false);
    EnableTapButton(scene, "button_3", true);
    EnableAnimation(scene, "ColorBtn1", false);
    tint(scene, "button_1", kDimmed);
    tint(scene, "button_3", 1);
    EnableAnimation(scene, "ColorBtn3", true);
    if (GameObject* sponge = scene.find("Sponge"))
        tw.move(*sponge, {.y = -4.14f, .time = 1, .delay = 0.3f, .ease = Ease::InOutSine});
    if (GameObject* panel = scene.find("Buttons"))
        tw.move(*panel, {.x = 0, .y = 0, .time = 1, .delay = 0.8f, .ease = Ease::InOutSine});
}

void WaterSprayDrag::finishTowel() {
    Scene& scene = object().scene();
    auto& tw = scene.tweens();
    ShowSprite(scene, "HandPointing1", false);
    GameManager::Instance().Rect3 = false;
    StopSound(scene, "Towel");
    PlaySound(scene, "ColorBtn3");
    onetime = true;
    PlayParticles(scene, "endtask");
    PlaySound(scene, "endtask");
    PlayParticles(scene, "task");
    removeHandle();
    if (GameObject* towel = scene.find("Towel"))
        tw.move(*towel, {.y = -4.14f, .time = 1, .delay = 0.3f, .ease = Ease::InOutSine});
    BringNextButtonIn(scene, {.x = 3.55f, .y = -1.55f, .delay = 1.5f});
    // The panel of washing buttons stays aside: the work is done.
}

// The bottle pours as soon as it comes near the sponge, held or not.
void WaterSprayDrag::update() {
    // The other tools do their work in dragged, so the distance test is the bottle's alone.
    if (object().name() != "bottel") return;
    GameObject* sponge = object().scene().find("Sponge");
    if (sponge && distance(object().position(), sponge->position()) <= kPourReach) pour();
}

// Snaps the bottle over the sponge and hands the rest to the stage: drops times the falling drop
// and rights the bottle again after this one-second tilt.
void WaterSprayDrag::pour() {
    Scene& scene = object().scene();
    object().setLocalPosition({3.1f, -1.9f, 0});  // over the sponge
    scene.tweens().rotate(object(), {.z = -102, .time = 1, .ease = Ease::Linear});
    if (GameObject* stage = scene.find("BikeWashing"))
        if (auto* washing = stage->get<S10Bikewashing>()) washing->drops();
    // Without the handle, update cannot pour a second time while the bottle still stands near the
    // sponge.
    removeHandle();
}

// Silences the tool and hides its hint before it goes back to its start and its tweens resume. The
// bottle's first hint is shown again instead, as it still has to be poured.
void WaterSprayDrag::released() {
    Scene& scene = object().scene();
    const std::string& name = object().name();
    StopParticles(scene, "Particle System1");
    if (name == "bottel") {
        ShowSprite(scene, "HandPointing2", true);
        ShowSprite(scene, "HandPointing3", false);
    }
    if (name == "SprayerWire") {
        ShowSprite(scene, "HandPointing1", false);
        StopSound(scene, "SprayerWire");
    }
    if (name == "Sponge") {
        StopSound(scene, "Sponge");
        ShowSprite(scene, "HandPointing1", false);
    }
    if (name == "Towel") {
        StopSound(scene, "Towel");
        ShowSprite(scene, "HandPointing1", false);
    }
    object().setLocalPosition(StartPosition);
    scene.tweens().resume(object());
}

}  // namespace bw
