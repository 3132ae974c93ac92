#pragma once
// A car's wheel: a cast down from its node with a spring, a damper and tyre grip, driven by motor and brake torque.

#include "engine/core/math.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/wheel_friction.hpp"

namespace Engine {

/// Where a wheel touches the ground, after the last physics step.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;  ///< Rolling direction along the ground.
    Vec3 sidewaysDir;
    float force = 0;         ///< Suspension load, N.
    float forwardSlip = 0;   ///< (rim speed − ground speed) / max(|ground speed|, 1 m/s).
    float sidewaysSlip = 0;  ///< Sideways speed / max(|forward speed|, 1 m/s).
    Collider* collider = nullptr;
};

/// Sits on a child of a body, its node at the top of the suspension; the wheel hangs `suspensionDistance` below it
/// at full extension. It steps with its body each physics step. Its touch-down and lift-off are reported as a
/// collision with the ground, because a landing is seen only through one.
class WheelCollider : public Collider {
public:
    float radius = 0.35f;                ///< Metres.
    float wheelMass = 20.0f;             ///< kg; gives the wheel's spin inertia, ½·m·r².
    float suspensionDistance = 0.3f;     ///< Travel, metres.
    float forceAppPointDistance = 0.0f;  ///< Height above the contact at which grip pushes the body, metres.
    SuspensionSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0;  ///< N·m, positive drives forward.
    float brakeTorque = 0;  ///< N·m, never negative.
    float steerAngle = 0;   ///< Degrees about the node's up, positive to the right.
    /// m/s at the rim: in the air, where nothing holds the wheel back, its motor spins it no faster than this (a
    /// wheel already turning faster keeps its spin). 0 leaves it unbounded.
    float topRimSpeed = 0;

    float MotorTorque() const { return motorTorque; }
    void SetMotorTorque(float newtonMetres);
    float BrakeTorque() const { return brakeTorque; }
    void SetBrakeTorque(float newtonMetres);
    float SteerAngle() const { return steerAngle; }
    void SetSteerAngle(float degrees);

    bool IsGrounded() const { return grounded_; }
    /// False when in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// The wheel's centre and its turn (steer and spin), for placing the visible wheel.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// The wheel's centre alone, as GetWorldPose gives it: for a visible wheel that takes its turn from another.
    Vec3 WorldPosition() const;
    /// Revolutions a minute.
    float Rpm() const;
    /// The part of its body's mass it carries, kg.
    float SprungMass() const { return sprungMass_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics3D::World;

    bool grounded_ = false;
    WheelHit hit_;
    float spin_ = 0;         ///< rad/s.
    float spinAngle_ = 0;    ///< Degrees.
    float compression_ = 0;  ///< m.
    float sprungMass_ = 0;   ///< kg.
    // The steer's turn, kept with the bits of the angle it was worked out for: a visible wheel is placed at every
    // frame, and most wheels are never steered or hold their angle for many frames.
    mutable uint32_t steerTurnBits_ = 0;
    mutable bool steerTurnKnown_ = false;
    mutable Quat steerTurn_;
};

}  // namespace Engine
