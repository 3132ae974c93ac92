/*
 * Looks the body up anew at each physics step, so no pointer to it is held between steps, and an
 * object without a body is passed over.
 */
#include "engine/physics3d/constant_force.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"

ENGINE_TYPE(Engine::ConstantForce, Engine::Component, FIELDS(force, relativeForce, torque, relativeTorque));

namespace Engine {

void ConstantForce::OnPhysicsStep() {
    Body* body = GetComponent<Body>();
    if (!body) {
        return;
    }
    // A zero vector makes no call at all.
    if (!(force == Vec3::Zero())) {
        body->AddForce(force);
    }
    if (!(relativeForce == Vec3::Zero())) {
        body->AddRelativeForce(relativeForce);
    }
    if (!(torque == Vec3::Zero())) {
        body->AddTorque(torque);
    }
    if (!(relativeTorque == Vec3::Zero())) {
        body->AddRelativeTorque(relativeTorque);
    }
}

}  // namespace Engine
