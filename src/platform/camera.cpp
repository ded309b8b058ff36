/*
 * Converts between design-surface pixels and world units around the camera's position; the
 * camera's rotation plays no part. screenToWorld and worldToScreen undo each other in x and y.
 */
#include "platform/camera.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/input.h"

namespace bw {

BW_REGISTER_COMPONENT(Camera, "Camera")

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("halfHeight", &Camera::halfHeight);
    t.field("background", &Camera::background);
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    Vec3 c = object().position();
    // With the default view 12.8 wide, screen x = 0 gives c.x - 6.4 and the middle gives c.x.
    // screen.z is added to the depth unscaled.
    return {c.x + (screen.x / kScreenWidth - 0.5f) * viewWidth(),
            c.y + (screen.y / kScreenHeight - 0.5f) * viewHeight(), c.z + screen.z};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 c = object().position();
    return {((world.x - c.x) / viewWidth() + 0.5f) * kScreenWidth,
            ((world.y - c.y) / viewHeight() + 0.5f) * kScreenHeight};
}

Ray Camera::screenRay(Vec2 screen) const {
    return {screenToWorld({screen.x, screen.y, 0}), {0, 0, 1}};
}

bool Camera::inView(Vec3 world, float margin) const {
    Vec3 c = object().position();
    // A positive margin shrinks the view: 1 turns a half width of 6.4 into 5.4. A negative one
    // widens it.
    return std::fabs(world.x - c.x) <= viewWidth() / 2 - margin &&
           std::fabs(world.y - c.y) <= viewHeight() / 2 - margin;
}

}  // namespace bw
