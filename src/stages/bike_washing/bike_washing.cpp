/*
 * Brings the washing tools in as the buttons are pressed and passes the work to WaterSprayDrag
 * handles put on them. ButtonWashing records the button in BtnCount and the number of presses in
 * count; the handles read both to tell which task is due and whether the water is the first wash
 * or the rinse. The soap step is a chain: the bottle's handle calls drops when it pours, the
 * drop's tween ends in drop2, and only then does the sponge get its handle. Until the towel is
 * done, each finished task unlocks the button for the next press.
 */
#include "stages/bike_washing/bike_washing.h"

#include "core/game_manager.h"
#include "core/game_state_fields.h"
#include "core/stage_kit.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "stages/bike_washing/water_spray_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S10Bikewashing, "S10Bikewashing")

int S10Bikewashing::count = 0;
int S10Bikewashing::BtnCount = 0;

namespace {
const bool kCounters = [] {
    registerStateField("S10Bikewashing.count",
                       intField([]() -> int& { return S10Bikewashing::count; }));
    registerStateField("S10Bikewashing.BtnCount",
                       intField([]() -> int& { return S10Bikewashing::BtnCount; }));
    return true;
}();
}  // namespace

void S10Bikewashing::describe(TypeBuilder<S10Bikewashing>& t) {
    t.op<&S10Bikewashing::ButtonWashing>("ButtonWashing");
    t.op<&S10Bikewashing::BootlePoint>("BootlePoint");
    t.op<&S10Bikewashing::drops>("drops");
    t.op<&S10Bikewashing::drop2>("drop2");
    t.op<&S10Bikewashing::NextLevel>("NextLevel");
}

void S10Bikewashing::start() {
    count = 0;
    auto& game = GameManager::Instance();
    // Each flag opens one tool's task. The sprayer works twice, so finishSponge sets Rect1 again.
    game.Rect1 = game.Rect2 = game.Rect3 = true;
    Scene& scene = object().scene();
    if (GameObject* panel = scene.find("Buttons"))
        scene.tweens().move(*panel, {.x = 0, .y = 0, .time = 1, .ease = Ease::InOutSine});
}

void S10Bikewashing::ButtonWashing(int ab) {
    BtnCount = ab;
    // In the stage's order the presses run 1 water, 2 soap, 3 rinse, 4 towel, which is why 3 marks
    // the rinse below.
    count += 1;
    Scene& scene = object().scene();
    auto& tw = scene.tweens();
    auto panelAside = [&] {
        if (GameObject* panel = scene.find("Buttons"))
            tw.move(*panel, {.x = 2.73f, .y = 0, .time = 1, .ease = Ease::InOutSine});
    };

    if (ab == 1) {
        GameObject* sprayer = scene.find("SprayerWire");
        if (sprayer)
            tw.move(*sprayer, {.x = -4.53f, .y = -6.27f, .time = 1, .ease = Ease::InOutSine});
        panelAside();
        if (sprayer) {
            // The rinse picks up the pulse that the first wash's grab paused.
            if (count == 3)
                tw.resume(*sprayer);
            else
                tw.scale(*sprayer, {.x = 1.03f,
                                    .y = 1.03f,
                                    .time = 0.5f,
                                    .ease = Ease::InOutSine,
                                    .loop = LoopMode::PingPong});
            // finishSprayer took the first wash's handle off, so the rinse gets a new one.
            sprayer->add<WaterSprayDrag>();
        }
        lockWashingButtons();
    } else if (ab == 2) {
        // The same point that WaterSprayDrag::start sets as the sponge's return position; the
        // bottle and towel targets match theirs too, so change them together.
        if (GameObject* sponge = scene.find("Sponge"))
            tw.move(*sponge, {.x = 3.83f, .y = -2.29f, .time = 1, .ease = Ease::InBounce});
        GameObject* bottle = scene.find("bottel");
        if (bottle)
            tw.move(*bottle, {.x = -4.08f,
                              .y = -2.25f,
                              .time = 1,
                              .delay = 1,
                              .ease = Ease::InBounce,
                              .onComplete = "BootlePoint",
                              .callbackTarget = object().ref()});
        panelAside();
        if (bottle) bottle->add<WaterSprayDrag>();  // the sponge gets its handle from drop2
        lockWashingButtons();
    } else if (ab == 3) {
        if (GameObject* towel = scene.find("Towel")) {
            tw.move(*towel, {.x = 3.79f, .y = 1.23f, .time = 1, .ease = Ease::InBounce});
            tw.scale(*towel, {.x = 1.05f,
                              .y = 1.05f,
                              .time = 1,
                              .ease = Ease::Linear,
                              .loop = LoopMode::PingPong});
        }
        panelAside();
        if (GameObject* towel = scene.find("Towel")) towel->add<WaterSprayDrag>();
        lockWashingButtons();
    }
}

// The next button is unlocked by finishSprayer or finishSponge. They light button_1 for the
// sponge, button_3 for the rinse and button_2 for the towel, so the button names do not follow the
// numbers that ButtonWashing takes.
void S10Bikewashing::lockWashingButtons() {
    Scene& scene = object().scene();
    for (const char* name : {"button_1", "button_2", "button_3"})
        EnableTapButton(scene, name, false);
}

void S10Bikewashing::BootlePoint() {
    ShowSprite(object().scene(), "HandPointing2", true);
}

// Timed against pour's one-second tilt: the drop falls from second 1 to 2, the bottle turns
// upright from 2 to 3 and moves down from 3 to 4.
void S10Bikewashing::drops() {
    Scene& scene = object().scene();
    auto& tw = scene.tweens();
    if (GameObject* drop = scene.find("drop"))
        tw.move(*drop, {.x = 0.2f,
                        .y = 0.9f,
                        .time = 1,
                        .delay = 1,
                        .ease = Ease::Linear,
                        .space = Space::Local,
                        .onComplete = "drop2",
                        .callbackTarget = object().ref()});
    if (GameObject* bottle = scene.find("bottel")) {
        tw.rotate(*bottle, {.z = 0, .time = 1, .delay = 2, .ease = Ease::Linear});
        tw.move(*bottle,
                {.y = -5, .time = 1, .delay = 3, .ease = Ease::Linear, .space = Space::Local});
    }
    ShowSprite(scene, "HandPointing3", false);
}

void S10Bikewashing::drop2() {
    Scene& scene = object().scene();
    GameObject* sponge = scene.find("Sponge");
    if (!sponge) return;
    if (GameObject* drop = scene.find("drop"))
        drop->setParent(sponge);  // it rides on the sponge now
    // Added only now, so the sponge's work cannot begin before the soap has landed.
    sponge->add<WaterSprayDrag>();
    scene.tweens().scale(*sponge, {.x = 1.07f,
                                   .y = 1.07f,
                                   .time = 1,
                                   .ease = Ease::InOutElastic,
                                   .loop = LoopMode::PingPong});
    engine().log().info("hello");
}

void S10Bikewashing::NextLevel() {
    engine().requestScene("Seeen-9");
}

}  // namespace bw
