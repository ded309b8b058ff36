/*
 * Opens the colouring stage and answers its colour buttons. start resets the progress and slides
 * the button panel in; a pick then stores the colour, swaps the panel for the sprayer and adds a
 * SprayerDrag handle. That handle reads btnCount, moves SprayCount on as parts are finished and
 * brings the panel back for the next pick.
 */
#include "stages/bike_colouring/bike_colouring.h"

#include "core/game_manager.h"
#include "core/game_state_fields.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "stages/bike_colouring/sprayer_drag.h"

namespace bw {

BW_REGISTER_COMPONENT(S9BikeColoring, "S9BikeColoring")

int S9BikeColoring::SprayCount = 0;
int S9BikeColoring::btnCount = 0;

namespace {
const bool kCounters = [] {
    registerStateField("S9BikeColoring.SprayCount",
                       intField([]() -> int& { return S9BikeColoring::SprayCount; }));
    registerStateField("S9BikeColoring.btnCount",
                       intField([]() -> int& { return S9BikeColoring::btnCount; }));
    return true;
}();
}  // namespace

void S9BikeColoring::describe(TypeBuilder<S9BikeColoring>& t) {
    t.op<&S9BikeColoring::coloringBtn>("coloringBtn");
    t.op<&S9BikeColoring::NextLevel>("NextLevel");
}

void S9BikeColoring::start() {
    auto& game = GameManager::Instance();
    // One flag a part, cleared by SprayerDrag::finish; a flag left false would keep that part from
    // being painted.
    game.Rect1 = game.Rect2 = game.Rect3 = true;
    SprayCount = 0;
    Scene& scene = object().scene();
    if (GameObject* panel = scene.find("Buttons"))
        scene.tweens().move(*panel, {.x = 0, .y = 0, .time = 1, .ease = Ease::InOutSine});
}

void S9BikeColoring::coloringBtn(int ab) {
    btnCount = ab;
    Scene& scene = object().scene();
    GameObject* sprayer = scene.find("SprayerWire");
    if (sprayer)
        scene.tweens().move(*sprayer,
                            {.x = -7.3f, .y = -4.14f, .time = 1, .ease = Ease::InOutSine});
    if (GameObject* panel = scene.find("Buttons"))
        scene.tweens().move(*panel, {.x = 2.73f, .y = 0, .time = 1, .ease = Ease::InOutSine});
    // Checked only here, so the panel moves aside even without a sprayer.
    if (!sprayer) return;
    scene.tweens().scale(*sprayer, {.x = 1.05f,
                                    .y = 1.05f,
                                    .time = 0.6f,
                                    .ease = Ease::InOutSine,
                                    .loop = LoopMode::PingPong});
    // A new handle for each pick, since finish removes the old one.
    sprayer->add<SprayerDrag>();
}

void S9BikeColoring::NextLevel() {
    engine().requestScene("Final Scene");
}

}  // namespace bw
