/*
 * Remembers whether a press came while the button was active and enabled, and on release invokes
 * the named operation if the pointer's ray still hits the collider.
 */
#include "platform/ui_button.h"

#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace bw {

BW_REGISTER_COMPONENT(UiButton, "UiButton")

void UiButton::describe(TypeBuilder<UiButton>& t) {
    t.object("target", &UiButton::target);
    t.operation("onClick", &UiButton::onClick, &UiButton::target);
}

void UiButton::awake() {
    ensureBoxCollider(object());
}

void UiButton::onPointerDown() {
    pressed_ = isActiveAndEnabled();
}

void UiButton::onPointerUp() {
    bool wasPressed = pressed_;
    // Cleared before any check, so a release that fails one cannot leave the press behind for a
    // later release.
    pressed_ = false;
    if (!wasPressed || !isActiveAndEnabled() || onClick.empty()) return;
    Camera* cam = object().scene().mainCamera();
    BoxCollider* box = object().get<BoxCollider>();
    float d;
    if (!cam || !box || !box->raycast(cam->screenRay(engine().input().primary().position), d))
        return;
    engine().invoke(target, onClick);
}

}  // namespace bw
