/*
 * Lets a part that has reached the end of the belt be dragged to its place on the bike.
 * S6BikeAssembling::startDrag adds the handle once the ride is over, so start can take the part's
 * current position as the one released returns it to. While the handle is on the part, update
 * measures the distance to the matching place, and place ends its work: it counts the part in
 * GameManager::partCount, removes the handle and the box, and tells the stage to carry on through
 * startUp.
 */
#include "stages/bike_assembling/bike_parts_drag.h"

#include <charconv>
#include <string>

#include "core/game_manager.h"
#include "core/game_state_fields.h"
#include "core/stage_kit.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "platform/sprite_view.h"
#include "stages/bike_assembling/bike_assembling.h"

namespace bw {

BW_REGISTER_COMPONENT(BikePartsDrag, "BikePartsDrag")

int BikePartsDrag::SetCount = 0;

namespace {
const bool kCounters = [] {
    registerStateField("BikePartsDrag.SetCount",
                       intField([]() -> int& { return BikePartsDrag::SetCount; }));
    return true;
}();

constexpr float kReach = 0.3f;
const Vec3 kHeldScale{0.8f, 0.8f, 1};
}  // namespace

void BikePartsDrag::describe(TypeBuilder<BikePartsDrag>& t) {
    t.field("StartPosition", &BikePartsDrag::StartPosition);
}

// The whole rest of the name must be a positive number: "part7" gives 7, while "part", "part0" and
// "part7a" give 0.
int BikePartsDrag::partNumber() const {
    const std::string& name = object().name();
    static const std::string prefix = "part";
    if (name.rfind(prefix, 0) != 0) return 0;
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
    if (ec != std::errc() || p != name.data() + name.size() || n < 1) return 0;
    return n;
}

void BikePartsDrag::start() {
    SetCount = 0;
    StartPosition = object().localPosition();  // the end of the part's ride on the belt
}

void BikePartsDrag::pointerDown() {
    Scene& scene = object().scene();
    PlaySound(scene, "Garari");
    // The waiting pulse has to stop first, or it would go on writing over the scale set on the
    // next line.
    scene.tweens().stop(object());
    object().setLocalScale(kHeldScale);
    ShowSprite(scene, Numbered("p_", partNumber()), true);
}

void BikePartsDrag::dragged() {
    object().scene().tweens().stop(object());
    object().setLocalScale(kHeldScale);
}

void BikePartsDrag::released() {
    Scene& scene = object().scene();
    ShowSprite(scene, Numbered("p_", partNumber()), false);
    object().setLocalPosition(StartPosition);
    // The pulse that pointerDown stopped is started anew here.
    scene.tweens().scale(
        object(),
        {.x = 0.85f, .y = 0.85f, .time = 1, .ease = Ease::Linear, .loop = LoopMode::PingPong});
}

// Held or not: a dragged part follows the pointer before this test, so it goes in the moment it
// comes close enough.
void BikePartsDrag::update() {
    GameObject* spot = object().scene().find(Numbered("p_", partNumber()));
    if (spot && distance(object().position(), spot->position()) <= kReach) place(*spot);
}

void BikePartsDrag::place(GameObject& spot) {
    Scene& scene = object().scene();
    auto& game = GameManager::Instance();
    // Counted before startUp is called below, because startUp compares this count with the seven
    // parts needed and the next ride takes its part number from it.
    game.partCount += 1;
    engine().log().info(std::to_string(game.partCount));
    object().remove(this);
    if (auto* box = object().get<BoxCollider>()) object().remove(box);
    Vec3 at = spot.position();
    scene.tweens().move(object(), {.x = at.x, .y = at.y, .time = 0.5f, .ease = Ease::Linear});
    if (auto* own = object().get<SoundSource>()) own->play();
    PlaySound(scene, "BikeParts");
    PlayParticles(scene, "Particle System1");
    PlayParticles(scene, "Particle System2");
    // The fourth and fifth parts lie over the ones before them.
    if (game.partCount == 4 || game.partCount == 5)
        if (auto* view = object().get<SpriteView>()) view->sortingOrder = 4;
    spot.setActive(false);
    if (auto* stage = scene.findComponent<S6BikeAssembling>("BikeAssembling")) stage->startUp();
}

}  // namespace bw
