/*
 * Turns a magnitude into a velocity-change push on a body, along this object's own forward or
 * right axis rather than the body's. A negative magnitude pushes the opposite way.
 */
#include "game/vehicles/addons/force_applier.hpp"

#include "engine/physics3d/body.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(ForceApplier, Engine::Component, FIELDS(targetRigidbody), METHODS(ApplyForwardForce, ApplyRightForce));

// Looks up this object's body on first need and keeps it; returns null when there is none, and
// both pushes then do nothing.
Engine::Body* ForceApplier::Target() {
    if (!targetRigidbody) {
        if (auto* own = GetComponent<Engine::Body>()) {
            targetRigidbody = Engine::Ref<Engine::Body>(*own);
        }
    }
    return targetRigidbody.Get();
}

void ForceApplier::ApplyForwardForce(float forceMagnitude) {
    if (auto* body = Target()) {
        body->AddForce(transform().Forward() * forceMagnitude, Engine::ForceKind::VelocityChange);
    }
}

void ForceApplier::ApplyRightForce(float forceMagnitude) {
    if (auto* body = Target()) {
        body->AddForce(transform().Right() * forceMagnitude, Engine::ForceKind::VelocityChange);
    }
}
