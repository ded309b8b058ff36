/*
 * Turns pointer events into movement: a press stores the gap between object and pointer, and each
 * drag adds that gap back to the pointer's new world point. The hooks run before the events, so
 * listeners see the tool's own step already done.
 */
#include "core/drag_handle.h"

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace bw {

BW_REGISTER_COMPONENT(Drag1, "Drag1")

void Drag1::describe(TypeBuilder<Drag1>&) {}

void DragHandle::awake() {
    ensureBoxCollider(object());
}

Vec3 DragHandle::pointerWorld() const {
    Vec2 p = engine().input().primary().position;
    Camera* cam = object().scene().mainCamera();
    return cam ? cam->screenToWorld({p.x, p.y, 0}) : Vec3{};
}

bool DragHandle::answersTouch() const {
    if (!started() || !object().activeInHierarchy()) return false;
    Camera* cam = object().scene().mainCamera();
    BoxCollider* box = object().get<BoxCollider>();
    if (!cam || !box || !box->live()) return false;
    auto takesHold = [&](Vec2 at) {
        auto hits = engine().physics().raycastAll(object().scene(), cam->screenRay(at));
        // Only the first hit counts, so another object's collider in front rules this point out.
        return !hits.empty() && &hits.front().collider->object() == &object();
    };
    return reachablePoint(*box, *cam, takesHold).has_value();
}

void DragHandle::onPointerDown() {
    // Object at x 5, pointer at 4: offset 1, so dragging to 7 puts the object at 8.
    offset = object().position() - pointerWorld();
    pointerDown();
    ActionDownEvent.raise();
}

void DragHandle::onPointerDrag() {
    Vec3 p = pointerWorld() + offset;
    object().setPosition({p.x, p.y, dragDepth()});
    dragged();
    ActionMoveEvent.raise();
}

void DragHandle::onPointerUp() {
    engine().input().setCursorVisible(true);
    released();
    ActionUpEvent.raise();
}

}  // namespace bw
