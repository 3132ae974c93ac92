/*
 * Guards what game code sets on a wheel and turns the wheel's simulated state into a pose, a
 * contact and a rate of turning. The setters drop non-finite numbers and keep the old value, while
 * the getters work from private state shared with Physics3D::World, a friend. GetWorldPose takes
 * its position from WorldPosition, so both place the wheel alike.
 */
#include "engine/physics3d/wheel_collider.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(Engine::WheelFrictionCurve, Engine::NoBase,
            FIELDS(extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness));
ENGINE_TYPE(Engine::SuspensionSpring, Engine::NoBase, FIELDS(spring, damper, targetPosition));
ENGINE_TYPE(Engine::WheelCollider, Engine::Collider,
            FIELDS(radius, wheelMass, suspensionDistance, forceAppPointDistance, suspensionSpring, forwardFriction,
                   sidewaysFriction, motorTorque, brakeTorque, steerAngle, topRimSpeed));

namespace Engine {

namespace {
bool Refused(const WheelCollider& wheel, float value, const char* what) {
    if (std::isfinite(value)) {
        return false;
    }
    Console::Error("Physics: refused a {} that is not a finite number ({})", what, wheel.Describe());
    return true;
}
}  // namespace

void WheelCollider::OnEnable() {
    Collider::OnEnable();
}

void WheelCollider::OnDisable() {
    // Cleared so that GetGroundHit answers false at once and no pointer to the ground's collider
    // is kept; spin and compression stay.
    grounded_ = false;
    hit_ = {};
    Collider::OnDisable();
}

void WheelCollider::SetMotorTorque(float newtonMetres) {
    if (!Refused(*this, newtonMetres, "motor torque")) {
        motorTorque = newtonMetres;
    }
}

void WheelCollider::SetBrakeTorque(float newtonMetres) {
    if (!Refused(*this, newtonMetres, "brake torque")) {
        brakeTorque = std::max(newtonMetres, 0.0f);
    }
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (!Refused(*this, degrees, "steer angle")) {
        steerAngle = degrees;
    }
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        return false;
    }
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    position = WorldPosition();
    // Game code writes the angle directly: the kept turn is looked up by its bits at each call.
    const uint32_t steerBits = std::bit_cast<uint32_t>(steerAngle);
    // Comparing bits also matches a NaN with itself; the flag is needed because the bits of angle
    // 0 equal the initial 0.
    if (!steerTurnKnown_ || steerBits != steerTurnBits_) {
        steerTurn_ = Quat::AngleAxis(steerAngle, Vec3::Up());
        steerTurnBits_ = steerBits;
        steerTurnKnown_ = true;
    }
    // Spin applies first, then steer, so the axle swings with the steering.
    rotation = transform().Rotation() * steerTurn_ * Quat::AngleAxis(spinAngle_, Vec3::Right());
}

Vec3 WheelCollider::WorldPosition() const {
    const Transform& t = transform();
    // Travel 0.3 with compression 0.1 hangs the wheel 0.2 m below the centre; the drop is only
    // rotated, so the node's scale does not stretch it.
    const float drop = std::max(suspensionDistance, 0.0f) - compression_;
    return t.TransformPoint(center) + (t.Rotation() * Vec3::Down()) * drop;
}

float WheelCollider::Rpm() const {
    return spin_ * 60.0f / (2.0f * kPi);
}

}  // namespace Engine
