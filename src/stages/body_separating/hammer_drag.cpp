/*
 * Lets the hammer be dragged to the body now due and ends the drag by distance, not by release.
 * HammerCount picks the places: three tables give where the hammer waits, where a hit sets it and
 * where its travel ends. S4SepratingBody adds this component once the hammer has landed, and a hit
 * hands control back to it through HammerAnim.
 */
#include "stages/body_separating/hammer_drag.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/stage_kit.h"
#include "platform/animation.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sound_source.h"
#include "stages/body_separating/body_separating.h"

namespace bw {

BW_REGISTER_COMPONENT(HammerDrag, "HammerDrag")

void HammerDrag::describe(TypeBuilder<HammerDrag>& t) {
    t.inherit<DragHandle>();
    t.field("StartPosition", &HammerDrag::StartPosition);
    t.field("countRect", &HammerDrag::countRect);
}

// Like the two tables below, it knows bodies 1 to 3; for another n it returns false and leaves
// place as it was, so callers must test the result.
bool hammerWaitingPlace(int n, Vec3& place) {
    switch (n) {
        case 1:
            place = {-8.7f, -0.38f, 0};
            return true;
        case 2:
            place = {-3.11f, -0.38f, 0};
            return true;
        case 3:
            place = {3.03f, -0.38f, 0};
            return true;
        default:
            return false;
    }
}

bool hammerWorkingPlace(int n, Vec3& place) {
    switch (n) {
        case 1:
            place = {-5.97f, -0.05f, 0};
            return true;
        case 2:
            place = {0.63f, 0.08f, 0};
            return true;
        case 3:
            place = {5.37f, -0.3f, 0};
            return true;
        default:
            return false;
    }
}

bool hammerTravelEnd(int n, Vec2& end) {
    switch (n) {
        case 1:
            end = {-6.73f, -0.49f};
            return true;
        case 2:
            end = {-0.98f, -0.47f};
            return true;
        case 3:
            end = {6.28f, -0.65f};
            return true;
        default:
            return false;
    }
}

namespace {

constexpr Vec3 kHeldScale{-0.8f, 0.8f, 1.0f};

}  // namespace

void HammerDrag::start() {
    Vec3 place;
    if (hammerWaitingPlace(GameManager::Instance().HammerCount, place)) StartPosition = place;
}

void HammerDrag::pointerDown() {
    Scene& s = object().scene();
    PlaySound(s, "Garari");
    ShowSprite(s, Numbered("HandPoint", GameManager::Instance().HammerCount), true);
    s.tweens().pause(object());  // holds the waiting pulse
    object().setLocalScale(kHeldScale);
}

void HammerDrag::update() {
    if (object().name() != "hammer") return;
    Scene& s = object().scene();
    const int n = GameManager::Instance().HammerCount;
    GameObject* shape = s.find(Numbered("Coldshpe", n));
    if (!shape) return;
    const Vec3 a = object().position();
    const Vec3 b = shape->position();
    // Distance in x and y alone decides, held or not: 0.3 and 0.4 apart gives 0.5, a hit; 0.9 and
    // 0.9 gives about 1.27, none.
    if (std::hypot(a.x - b.x, a.y - b.y) > 1.0f) return;

    // The hit. Without its handle and collider the hammer takes no release for this press.
    object().remove(this);
    if (auto* box = object().get<BoxCollider>()) object().remove(box);
    engine().log().info("hammerIn");
    ShowSprite(s, Numbered("HandPoint", n), false);
    Vec3 working;
    // Set before HammerAnim, whose travel starts from here.
    if (hammerWorkingPlace(n, working)) object().setLocalPosition(working);
    if (auto* anim = object().get<Animation>()) anim->setEnabled(true);
    if (auto* sound = object().get<SoundSource>()) sound->play();
    // The stage stops the animation and sound 3 s later; without it they would go on.
    if (auto* stage = s.findComponent<S4SepratingBody>("SperatingBody"))
        stage->HammerAnim(&object());
}

// A release without a hit: the pulse held by pointerDown goes on, and the hammer returns to its
// waiting place for another try.
void HammerDrag::released() {
    Scene& s = object().scene();
    ShowSprite(s, Numbered("HandPoint", GameManager::Instance().HammerCount), false);
    s.tweens().resume(object());
    object().setLocalScale(kHeldScale);
    object().setLocalPosition(StartPosition);
}

}  // namespace bw
