#pragma once
// An orthographic camera looking along +z: a 12.8 x 7.2 view at the 16:9 design aspect.
#include "platform/component.h"
#include "platform/math.h"

namespace bw {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
};

class Camera final : public Component {
    BW_COMPONENT(Camera)
  public:
    float halfHeight = 3.6f;
    float aspect = 16.0f / 9.0f;
    Color background{0.55f, 0.78f, 0.95f, 1};

    float viewWidth() const { return halfHeight * 2 * aspect; }
    float viewHeight() const { return halfHeight * 2; }
    // Screen points are pixels of the design surface, origin at the bottom left.
    Vec3 screenToWorld(Vec3 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    Ray screenRay(Vec2 screen) const;
    bool inView(Vec3 world, float margin = 0) const;
};

}  // namespace bw
