/*
 * Passes a joint's enabling, disabling, changes and destruction on to the physics world, and reads
 * the joint's anchors back in world space.
 */
#include "engine/physics3d/joints.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(Engine::Joint, Engine::Component, FIELDS(connectedBody, anchor, axis, enableCollision));
ENGINE_TYPE(Engine::FixedJoint, Engine::Joint);
ENGINE_TYPE(Engine::HingeJoint, Engine::Joint, FIELDS(useLimits, minAngle, maxAngle));
ENGINE_TYPE(Engine::SpringJoint, Engine::Joint, FIELDS(spring, damper, minDistance, maxDistance));
ENGINE_TYPE(Engine::CharacterJoint, Engine::Joint,
            FIELDS(swingAxis, twistMin, twistMax, swingLimit, swingLimitAcross, projection, projectionDistance));

namespace Engine {

using Physics3D::FromBt;
using Physics3D::World;

Joint::Joint() = default;
// Leaves `state_` null: the copy shares no world state with the joint it was copied from.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      enableCollision(other.enableCollision) {}
Joint::~Joint() {
    World::Get().RemoveJoint(*this);
}

void Joint::OnEnable() {
    World::Get().AddJoint(*this);
}
void Joint::OnDisable() {
    World::Get().RemoveJoint(*this);
}
void Joint::Changed() {
    World::Get().JointChanged(*this);
}

void Joint::SetConnectedBody(Body* body) {
    connectedBody = body;
    if (state_) {
        state_->hadConnected = false;  // A new choice, the world included.
    }
    Changed();
}

Vec3 Joint::WorldAnchor() const {
    return transform().TransformPoint(anchor);
}

Vec3 Joint::ConnectedWorldAnchor() const {
    // Comes before the test of `state_`, so that the test sees what the sync left.
    World::Get().Sync();
    if (!state_ || !state_->bodyA) {
        return WorldAnchor();
    }
    // A rigid body's pose stands at its centre of mass, so the inverse of `centerOfMass` leads
    // back to the body's own frame before `frameInB` is applied. With no second body, `frameInB`
    // is already in world space.
    const btTransform frame = state_->bodyB ? state_->bodyB->rigid->getWorldTransform() *
                                                  state_->bodyB->centerOfMass.inverse() * state_->frameInB
                                            : state_->frameInB;
    return FromBt(frame.getOrigin());
}

}  // namespace Engine
