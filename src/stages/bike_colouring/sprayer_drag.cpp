/*
 * Paints the bike's three parts with the sprayer while it is dragged. S9BikeColoring::SprayCount
 * picks the part now due from the table at the end, and paint fades its layer in as long as the
 * sprayer is inside the part's region. Once the layer is opaque, finish moves SprayCount on,
 * removes this handle and sends the sprayer away, so the next part needs a new colour pick and a
 * new handle. After the front rim the next button comes in instead of the colour panel.
 */
#include "stages/bike_colouring/sprayer_drag.h"

#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"
#include "stages/bike_colouring/bike_colouring.h"

namespace bw {

BW_REGISTER_COMPONENT(SprayerDrag, "SprayerDrag")

// The three parts, painted in this order; each region bounds the sprayer's position, strictly.
struct SprayerDrag::Part {
    int number;  // 0 tank, 1 back rim, 2 front rim
    float xMin, xMax, yMin, yMax;
    bool GameManager::*flag;
    int GameManager::*colour;
    const char* layer;
};

namespace {
const SprayerDrag::Part* parts();
}

void SprayerDrag::describe(TypeBuilder<SprayerDrag>& t) {
    t.field("StartPosition", &SprayerDrag::StartPosition);
    t.field("counter", &SprayerDrag::counter);
    t.field("onetime", &SprayerDrag::onetime);
}

void SprayerDrag::start() {
    onetime = true;
    StartPosition = {-7.3f, -4.14f, 0};
}

void SprayerDrag::pointerDown() {
    Scene& scene = object().scene();
    // The pick is copied for this grab, so the particles, the layer and the stored colour all use
    // one number.
    counter = S9BikeColoring::btnCount;
    ShowSprite(scene, Numbered("HandPointing", S9BikeColoring::SprayCount), true);
    PlaySound(scene, "bg 1");
    // Paused, not stopped, so that released can take the pulse up again.
    scene.tweens().pause(object());
    object().setLocalScale({1, 1, 0});
}

void SprayerDrag::dragged() {
    // Each part is tested after the one before, so the frame that finishes one also tests the next.
    for (int p = 0; p < 3; ++p)
        if (S9BikeColoring::SprayCount == p) paint(parts()[p]);
}

void SprayerDrag::paint(const Part& part) {
    Scene& scene = object().scene();
    auto& game = GameManager::Instance();
    const int n = counter;
    const int p = S9BikeColoring::SprayCount;
    Vec3 at = object().position();
    bool inside = at.x > part.xMin && at.x < part.xMax && at.y > part.yMin && at.y < part.yMax;
    if (!inside || !(game.*part.flag)) {
        // The rims leave everything be while no colour is in use (the frame that finished a part).
        if (part.number > 0 && counter < 1) return;
        StopSound(scene, "SprayerWire");
        // Armed again outside the region, so coming back in starts the sound once rather than on
        // every call.
        onetime = true;
        ShowSprite(scene, Numbered("HandPointing", p), true);
        StopParticles(scene, Numbered("Particle System", n));
        return;
    }
    engine().log().info("paint1");
    game.*part.colour = counter;
    PlayParticles(scene, Numbered("Particle System", n));
    ShowSprite(scene, Numbered("HandPointing", p), false);
    if (onetime) {
        PlaySound(scene, "SprayerWire");
        onetime = false;
        if (part.number == 0) engine().log().info("sound");
    }
    auto* layer = scene.findComponent<SpriteView>(Numbered(part.layer, n));
    if (!layer) return;
    // From alpha 0 this takes about 250 calls, as 1 / 0.004 = 250; the part finishes on the call
    // that finds the layer at 1 or above.
    if (layer->color.a < 1.0f)
        layer->color = {1, 1, 1, layer->color.a + 0.004f};
    else
        finish(part);
}

void SprayerDrag::finish(const Part& part) {
    Scene& scene = object().scene();
    auto& game = GameManager::Instance();
    // Both numbers are kept before counter and SprayCount change, as the hand and the particles
    // carry the old ones.
    const int n = counter;
    const int p = S9BikeColoring::SprayCount;
    ShowSprite(scene, Numbered("HandPointing", p), false);
    S9BikeColoring::SprayCount += 1;
    if (part.number == 1) engine().log().info(std::to_string(S9BikeColoring::SprayCount));
    game.*part.flag = false;
    PlayParticles(scene, "endtask");
    PlaySound(scene, "endtask");
    if (part.number == 2) {
        PlayParticles(scene, "task");
        PlaySound(scene, "task");
    }
    StopSound(scene, "SprayerWire");
    onetime = true;
    object().remove(this);
    if (auto* box = object().get<BoxCollider>()) object().remove(box);
    if (GameObject* sprayer = scene.find("SprayerWire"))
        scene.tweens().move(*sprayer,
                            {.x = -9.62f, .y = -4.14f, .time = 1, .ease = Ease::InOutSine});
    if (part.number < 2)
        if (GameObject* panel = scene.find("Buttons"))
            scene.tweens().move(*panel, {.x = 0, .y = 0, .time = 1, .ease = Ease::InOutSine});
    StopParticles(scene, Numbered("Particle System", n));
    // dragged goes straight on to test the next part in the same call. The x ranges do not
    // overlap, so paint finds the sprayer outside, and the zero makes it return before it shows
    // the next hand.
    counter = 0;
    if (part.number == 2) BringNextButtonIn(scene, {.x = 3.55f, .y = -1.55f, .delay = 2});
}

void SprayerDrag::released() {
    Scene& scene = object().scene();
    StopParticles(scene, Numbered("Particle System", counter));
    StopSound(scene, "SprayerWire");
    onetime = false;
    ShowSprite(scene, Numbered("HandPointing", S9BikeColoring::SprayCount), false);
    object().setLocalPosition(StartPosition);
    scene.tweens().resume(object());
}

namespace {
// dragged indexes this by SprayCount, so row, number and painting order must agree. The member
// pointers let one paint serve three different flags and colour fields.
const SprayerDrag::Part* parts() {
    static const SprayerDrag::Part kParts[3] = {
        {0, -5.69f, -3.65f, -4.04f, -2.91f, &GameManager::Rect1, &GameManager::tankcolor, "Shape"},
        {1, -7.61f, -6.56f, -5.04f, -3.99f, &GameManager::Rect2, &GameManager::backRim, "BackRim"},
        {2, -2.46f, -1.33f, -5.29f, -4.18f, &GameManager::Rect3, &GameManager::FrontRim,
         "FrontRim"},
    };
    return kParts;
}
}  // namespace

}  // namespace bw
