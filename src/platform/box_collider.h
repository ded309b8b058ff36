#pragma once
// An oriented box in world space, from its object's transform. A box flattened to zero depth is
// still hit by a ray along the view.
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/math.h"

namespace bw {

class BoxCollider final : public Component {
    BW_COMPONENT(BoxCollider)
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 0};
    bool isTrigger = false;

    // Distance along the ray to where it enters the box, if it meets it.
    bool raycast(const Ray& ray, float& distance) const;
    bool overlaps(const BoxCollider& other) const;
    // Local size and centre of the object's sprite; depth 0.
    void fitToSprite();
    Vec3 worldCenter() const;
    // Usable for hits: enabled, not removed, on an active object.
    bool live() const;
};

// The object's box collider, or a new one fitted to its sprite when it has none.
BoxCollider& ensureBoxCollider(GameObject& object);

}  // namespace bw
