/*
 * Registers RigidBody as a component and describes its drag, gravity and lock settings by name;
 * velocity is not among the described fields and starts at zero.
 */
#include "platform/rigid_body.h"

namespace bw {

BW_REGISTER_COMPONENT(RigidBody, "RigidBody")

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.field("drag", &RigidBody::drag);
    t.field("useGravity", &RigidBody::useGravity);
    t.field("lockX", &RigidBody::lockX);
    t.field("lockY", &RigidBody::lockY);
    t.field("lockZ", &RigidBody::lockZ);
    t.field("lockRotationX", &RigidBody::lockRotationX);
    t.field("lockRotationY", &RigidBody::lockRotationY);
    t.field("lockRotationZ", &RigidBody::lockRotationZ);
}

}  // namespace bw
