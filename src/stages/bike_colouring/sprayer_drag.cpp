#include "stages/bike_colouring/sprayer_drag.h"

#include "core/game_manager.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/particle_emitter.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/bike_colouring/s9_bike_coloring.h"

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

namespace {
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

void SprayerDrag::pointerDown() {
    Scene& scene = object().scene();
    counter = S9BikeColoring::btnCount;
    if (auto* hint = scene.findComponent<SpriteView>(numbered("HandPointing", S9BikeColoring::SprayCount)))
        hint->setEnabled(true);
    if (auto* s = scene.findComponent<SoundSource>("bg 1")) s->play();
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
        if (auto* s = scene.findComponent<SoundSource>("SprayerWire")) s->stop();
        onetime = true;
        if (auto* hint = scene.findComponent<SpriteView>(numbered("HandPointing", p))) hint->setEnabled(true);
        if (auto* fx = scene.findComponent<ParticleEmitter>(numbered("Particle System", n))) fx->stop();
        return;
    }
    engine().log().info("paint1");
    game.*part.colour = counter;
    if (auto* fx = scene.findComponent<ParticleEmitter>(numbered("Particle System", n))) fx->play();
    if (auto* hint = scene.findComponent<SpriteView>(numbered("HandPointing", p))) hint->setEnabled(false);
    if (onetime) {
        if (auto* s = scene.findComponent<SoundSource>("SprayerWire")) s->play();
        onetime = false;
        if (part.number == 0) engine().log().info("sound");
    }
    auto* layer = scene.findComponent<SpriteView>(numbered(part.layer, n));
    if (!layer) return;
    if (layer->color.a < 1.0f)
        layer->color = {1, 1, 1, layer->color.a + 0.004f};
    else
        finish(part);
}

void SprayerDrag::finish(const Part& part) {
    Scene& scene = object().scene();
    auto& game = GameManager::Instance();
    const int n = counter;
    const int p = S9BikeColoring::SprayCount;
    if (auto* hint = scene.findComponent<SpriteView>(numbered("HandPointing", p))) hint->setEnabled(false);
    S9BikeColoring::SprayCount += 1;
    if (part.number == 1) engine().log().info(std::to_string(S9BikeColoring::SprayCount));
    game.*part.flag = false;
    if (auto* fx = scene.findComponent<ParticleEmitter>("endtask")) fx->play();
    if (auto* s = scene.findComponent<SoundSource>("endtask")) s->play();
    if (part.number == 2) {
        if (auto* fx = scene.findComponent<ParticleEmitter>("task")) fx->play();
        if (auto* s = scene.findComponent<SoundSource>("task")) s->play();
    }
    if (auto* s = scene.findComponent<SoundSource>("SprayerWire")) s->stop();
    onetime = true;
    object().remove(this);
    if (auto* box = object().get<BoxCollider>()) object().remove(box);
    if (GameObject* sprayer = scene.find("SprayerWire"))
        scene.tweens().move(*sprayer, {.x = -9.62f, .y = -4.14f, .time = 1, .ease = Ease::InOutSine});
    if (part.number < 2)
        if (GameObject* panel = scene.find("Buttons"))
            scene.tweens().move(*panel, {.x = 0, .y = 0, .time = 1, .ease = Ease::InOutSine});
    if (auto* fx = scene.findComponent<ParticleEmitter>(numbered("Particle System", n))) fx->stop();
    counter = 0;
    if (part.number == 2)
        if (GameObject* next = scene.find("nextBtn")) {
            scene.tweens().move(*next, {.x = 3.55f, .y = -1.55f, .time = 1, .delay = 2, .ease = Ease::InOutBounce});
            scene.tweens().scale(*next, {.x = 1.15f, .y = 1.15f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
        }
}

void SprayerDrag::released() {
    Scene& scene = object().scene();
    if (auto* fx = scene.findComponent<ParticleEmitter>(numbered("Particle System", counter))) fx->stop();
    if (auto* s = scene.findComponent<SoundSource>("SprayerWire")) s->stop();
    onetime = false;
    if (auto* hint = scene.findComponent<SpriteView>(numbered("HandPointing", S9BikeColoring::SprayCount)))
        hint->setEnabled(false);
    object().setLocalPosition(StartPosition);
    scene.tweens().resume(object());
}

namespace {
const SprayerDrag::Part* parts() {
    static const SprayerDrag::Part kParts[3] = {
        {0, -5.69f, -3.65f, -4.04f, -2.91f, &GameManager::Rect1, &GameManager::tankcolor, "Shape"},
        {1, -7.61f, -6.56f, -5.04f, -3.99f, &GameManager::Rect2, &GameManager::backRim, "BackRim"},
        {2, -2.46f, -1.33f, -5.29f, -4.18f, &GameManager::Rect3, &GameManager::FrontRim, "FrontRim"},
    };
    return kParts;
}
}  // namespace

}  // namespace bw
