#pragma once
// A physical body: falls under gravity with linear drag; no collision response.
#include "platform/component.h"
#include "platform/math.h"

namespace bw {

class RigidBody final : public Component {
    BW_COMPONENT(RigidBody)
  public:
    float drag = 0;
    bool useGravity = true;
    bool lockX = false, lockY = false, lockZ = false;  // movement along each axis
    bool lockRotationX = false, lockRotationY = false, lockRotationZ = false;
    Vec3 velocity{};
};

}  // namespace bw
