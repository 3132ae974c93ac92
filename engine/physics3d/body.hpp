#pragma once
// A rigid body: gives its object, and the colliders on it and below it, mass and motion.

#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

namespace Physics3D {
struct BodyState;
class World;
}  // namespace Physics3D

/// Makes a thing fall, slide, bounce and be pushed. It is made of the colliders on its object and on the children
/// that have no body of their own, and follows their changes at run time. Without colliders it still moves.
class Body : public Component {
public:
    // The physics world compares the bytes from `mass` to `maxAngularSpeed` to find the values unchanged.
    float mass = 1.0f;          ///< kg.
    float drag = 0.0f;          ///< Per second: speed falls as e^(-drag·t).
    float angularDrag = 0.05f;  ///< Per second, on the spin.
    bool useGravity = true;
    bool kinematic = false;                             ///< Moved by code only; pushes others, is never pushed.
    Interpolation interpolation = Interpolation::None;  ///< How the pose is shown between steps.
    CollisionDetection detection = CollisionDetection::Discrete;
    Freeze freeze = Freeze::None;
    float maxAngularSpeed = 7.0f;  ///< rad/s.
    float sleepSpeed = 0.05f;      ///< m/s (and rad/s) below which a resting body may sleep.

    Body();
    Body(const Body& other);
    ~Body() override;

    float Mass() const { return mass; }
    void SetMass(float kilograms);
    float Drag() const { return drag; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool use);
    bool Kinematic() const { return kinematic; }
    /// Takes effect at once: a velocity set right after a body turns dynamic holds.
    void SetKinematic(bool isKinematic);
    Freeze Frozen() const { return freeze; }
    void SetFrozen(Freeze flags);
    void SetInterpolation(Interpolation mode) { interpolation = mode; }
    void SetDetection(CollisionDetection mode) { detection = mode; }
    float MaxAngularSpeed() const { return maxAngularSpeed; }
    void SetMaxAngularSpeed(float radiansPerSecond);

    /// In m/s, world axes.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// In rad/s, world axes.
    Vec3 AngularVelocity() const;
    /// The solver has put it to rest: it has stayed still for a while and nothing woke it.
    bool IsSleeping() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);

    /// Relative to the object, in its local axes. Computed from the colliders (triggers weigh too) until set.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;
    /// Principal moments of inertia, kg·m².
    Vec3 InertiaTensor() const;

    /// The pose of the last physics step (the transform may show an interpolated one).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Teleports the body and its object.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    /// Moves through the next step, pushing what is in the way (kinematic) or teleporting (dynamic).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    /// Pushes add up until the next physics step.
    void AddForce(Vec3 force, ForceKind kind = ForceKind::Force);
    void AddRelativeForce(Vec3 localForce, ForceKind kind = ForceKind::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceKind kind = ForceKind::Force);
    void AddTorque(Vec3 torque, ForceKind kind = ForceKind::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceKind kind = ForceKind::Force);
    /// A push away from `position`, falling linearly to zero at `radius` (0: no fall-off), aimed at the centre of
    /// mass; `upwardsModifier` lowers the centre of the blast by that many metres, which lifts what it throws.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceKind kind = ForceKind::Force);

    /// The union of the bounds of its colliders.
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const Component& original) override;

private:
    friend class Physics3D::World;

    Physics3D::BodyState* state_ = nullptr;
};

}  // namespace Engine
