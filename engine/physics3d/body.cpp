/*
 * Lets game code read and drive a rigid body, while the simulation data itself sits in a state
 * object reached through state_. The pointer is null when the body has no state, and the methods
 * then return transform values or zeros, or store just the public field. Settings are written to
 * the field first and, for some, handed to the World when there is state. Velocities go straight
 * to Bullet after a sync, whereas pushes and moves are gathered in the state with a flag raised.
 * Incoming numbers are checked for NaN and infinity before use.
 */
#include "engine/physics3d/body.hpp"

#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_ENUM(Engine::ForceKind, Force, Acceleration, Impulse, VelocityChange);
ENGINE_ENUM(Engine::Interpolation, None, Interpolate, Extrapolate);
ENGINE_ENUM(Engine::CollisionDetection, Discrete, Continuous);
ENGINE_ENUM(Engine::Freeze, None, PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, Position, Rotation,
            All);
ENGINE_TYPE(Engine::Body, Engine::Component,
            FIELDS(mass, drag, angularDrag, useGravity, kinematic, interpolation, detection, freeze, maxAngularSpeed,
                   sleepSpeed));

namespace Engine {
namespace {

using Physics3D::FromBt;
using Physics3D::ToBt;
using Physics3D::World;

// The result is always true, so that Bad can log and report the refusal in one expression.
bool Refuse(const Body& body, const char* what) {
    Console::Error("Physics: refused a {} that is not a finite number ({})", what, body.Describe());
    return true;
}

// True means the value was refused and logged, and the caller must return without using it.
// Callers test this before state_, so a bad value is logged even for a body that has no state.
bool Bad(const Body& body, Vec3 v, const char* what) {
    return !v.IsFinite() && Refuse(body, what);
}
bool Bad(const Body& body, float v, const char* what) {
    return !std::isfinite(v) && Refuse(body, what);
}

}  // namespace

Body::Body() = default;
// Fields are copied by hand, so a new one must be added here or copies get its default. state_ is
// left out and starts null: two bodies must not act on one state.
Body::Body(const Body& other) : Component(other) {
    mass = other.mass;
    drag = other.drag;
    angularDrag = other.angularDrag;
    useGravity = other.useGravity;
    kinematic = other.kinematic;
    interpolation = other.interpolation;
    detection = other.detection;
    freeze = other.freeze;
    maxAngularSpeed = other.maxAngularSpeed;
    sleepSpeed = other.sleepSpeed;
}
Body::~Body() {
    // This can run for a body that OnDisable has already taken out or that was never added, so
    // RemoveBody has to accept both.
    World::Get().RemoveBody(*this);
}

void Body::OnEnable() {
    World::Get().AddBody(*this);
}
void Body::OnDisable() {
    World::Get().RemoveBody(*this);
}
void Body::OnCopied(const Component&) {
    state_ = nullptr;
}

void Body::SetMass(float kilograms) {
    // The finite check must come first: NaN <= 0 is false, so a NaN would pass the test below.
    if (Bad(*this, kilograms, "mass")) {
        return;
    }
    if (kilograms <= 0) {
        Console::Error("Physics: refused a mass of {} kg ({})", kilograms, Describe());
        return;
    }
    mass = kilograms;
    if (state_) {
        World::Get().ApplyBodySettings(*state_);
    }
}

void Body::SetDrag(float perSecond) {
    if (!Bad(*this, perSecond, "drag")) {
        // A negative drag is stored as 0, while an infinite one is refused above and leaves the
        // old value.
        drag = std::max(perSecond, 0.0f);
    }
}

void Body::SetAngularDrag(float perSecond) {
    if (!Bad(*this, perSecond, "drag")) {
        angularDrag = std::max(perSecond, 0.0f);
    }
}

void Body::SetUseGravity(bool use) {
    useGravity = use;
    if (state_) {
        World::Get().ApplyBodySettings(*state_);
    }
}

void Body::SetKinematic(bool isKinematic) {
    // The field is written before the two world calls so that they see the new mode. SetVelocity
    // reads the same field and drops velocities while it is true, so the order matters to a caller
    // who sets both.
    kinematic = isKinematic;
    if (state_) {
        World& world = World::Get();
        world.Sync();
        world.ApplyBodySettings(*state_);
    }
}

void Body::SetFrozen(Freeze flags) {
    freeze = flags;
    if (state_) {
        World::Get().ApplyBodySettings(*state_);
    }
}

void Body::SetMaxAngularSpeed(float radiansPerSecond) {
    if (!Bad(*this, radiansPerSecond, "spin limit")) {
        maxAngularSpeed = std::max(radiansPerSecond, 0.0f);
    }
}

Vec3 Body::Velocity() const {
    return state_ && state_->rigid ? FromBt(state_->rigid->getLinearVelocity()) : Vec3::Zero();
}

void Body::SetVelocity(Vec3 velocity) {
    if (Bad(*this, velocity, "velocity") || !state_) {
        return;
    }
    // The sync comes before state_->rigid is read, so the test below sees the body as the sync
    // leaves it.
    World::Get().SyncBody(*state_);
    if (state_->rigid && !kinematic) {
        // The factor multiplies axis by axis: with a factor of (1, 0, 1), a velocity of (3, 4, 5)
        // becomes (3, 0, 5).
        state_->rigid->setLinearVelocity(ToBt(velocity) * state_->rigid->getLinearFactor());
        // Bullet does not wake a body when its velocity is set, so without this a sleeping one
        // would stay put.
        state_->rigid->activate(true);
    }
}

bool Body::IsSleeping() const {
    return state_ && state_->rigid && !kinematic && !state_->rigid->isActive();
}

Vec3 Body::AngularVelocity() const {
    return state_ && state_->rigid ? FromBt(state_->rigid->getAngularVelocity()) : Vec3::Zero();
}

void Body::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (Bad(*this, radiansPerSecond, "angular velocity") || !state_) {
        return;
    }
    World::Get().SyncBody(*state_);
    if (state_->rigid && !kinematic) {
        btVector3 w = ToBt(radiansPerSecond) * state_->rigid->getAngularFactor();
        // The limit applies to the length after the factor, keeping the axis of spin. With a limit
        // of 7, (0, 14, 0) is scaled by 0.5 to (0, 7, 0). A zero spin never reaches the division
        // while the limit is zero or more.
        if (w.length() > maxAngularSpeed) {
            w *= maxAngularSpeed / w.length();
        }
        state_->rigid->setAngularVelocity(w);
        state_->rigid->activate(true);
    }
}

Vec3 Body::CenterOfMass() const {
    if (!state_) {
        return Vec3::Zero();
    }
    World::Get().Sync();
    return FromBt(state_->centerOfMass.getOrigin());
}

void Body::SetCenterOfMass(Vec3 local) {
    if (Bad(*this, local, "centre of mass") || !state_) {
        return;
    }
    state_->customCenter = true;
    state_->customCenterValue = local;
    // The custom value and the dirty flag must both be set before Sync, which is what brings the
    // change in before this returns.
    state_->shapesDirty = true;
    World::Get().Sync();
}

void Body::ResetCenterOfMass() {
    if (!state_) {
        return;
    }
    state_->customCenter = false;
    state_->shapesDirty = true;
    World::Get().Sync();
}

Vec3 Body::WorldCenterOfMass() const {
    if (!state_ || !state_->rigid) {
        return transform().Position();
    }
    World::Get().Sync();
    return FromBt(state_->rigid->getCenterOfMassPosition());
}

Vec3 Body::InertiaTensor() const {
    if (!state_ || !state_->rigid) {
        return Vec3::Zero();
    }
    World::Get().Sync();
    // Inertia grows in proportion to mass for a fixed shape, so the stored value is rescaled, not
    // recomputed: stored for 2 kg with the mass now 6 kg, it is multiplied by 3. The lower bounds
    // keep a zero mass from dividing by zero.
    return FromBt(state_->inertia * (std::max(mass, 1e-6f) / std::max(state_->inertiaMass, 1e-6f)));
}

Vec3 Body::Position() const {
    if (!state_ || !state_->rigid) {
        return transform().Position();
    }
    // Read without a Sync, unlike WorldCenterOfMass.
    return FromBt(state_->current.getOrigin());
}

Quat Body::Rotation() const {
    if (!state_ || !state_->rigid) {
        return transform().Rotation();
    }
    return FromBt(state_->current.getRotation());
}

void Body::SetPosition(Vec3 position) {
    if (!Bad(*this, position, "position")) {
        transform().SetPosition(position);
    }
}

void Body::SetRotation(Quat rotation) {
    if (!rotation.IsFinite()) {
        Refuse(*this, "rotation");
        return;
    }
    transform().SetRotation(rotation);
}

void Body::MovePosition(Vec3 position) {
    if (Bad(*this, position, "position")) {
        return;
    }
    if (!state_) {
        transform().SetPosition(position);
        return;
    }
    // hasMove covers both kinds of move and the second flag tells which half is wanted, so
    // position and rotation can be requested separately. A later call replaces the target; moves
    // do not add up as pushes do.
    state_->hasMove = state_->hasMovePosition = true;
    World::Get().MovePending();
    state_->movePosition = ToBt(position);
}

void Body::MoveRotation(Quat rotation) {
    if (!rotation.IsFinite()) {
        Refuse(*this, "rotation");
        return;
    }
    if (!state_) {
        transform().SetRotation(rotation);
        return;
    }
    state_->hasMove = state_->hasMoveRotation = true;
    World::Get().MovePending();
    // Only finiteness was checked above, so the length is brought to one here.
    state_->moveRotation = ToBt(rotation.Normalized());
}

void Body::AddForce(Vec3 force, ForceKind kind) {
    if (Bad(*this, force, "force") || !state_) {
        return;
    }
    // mass is a public field that can be set to zero without passing SetMass, hence the lower
    // bound before the division.
    const float m = std::max(mass, 1e-6f);
    const btVector3 f = ToBt(force);
    state_->hasPush = true;
    switch (kind) {
        case ForceKind::Force:
            state_->force += f;
            break;
        case ForceKind::Acceleration:
            // Multiplied by mass so it can share the force sum: 3 m/s² on 2 kg adds 6 N.
            state_->force += f * m;
            break;
        case ForceKind::Impulse:
            // Turned into a speed change at once, with the mass of this moment: 10 N·s on 2 kg
            // adds 5 m/s. A later SetMass does not alter it.
            state_->deltaV += f / m;
            break;
        case ForceKind::VelocityChange:
            state_->deltaV += f;
            break;
    }
}

void Body::AddRelativeForce(Vec3 localForce, ForceKind kind) {
    if (Bad(*this, localForce, "force")) {
        return;
    }
    // Rotation() gives the physics pose when there is a rigid body, so an interpolated transform
    // does not skew the direction.
    AddForce(Rotation() * localForce, kind);
}

void Body::AddTorque(Vec3 torque, ForceKind kind) {
    if (Bad(*this, torque, "torque") || !state_) {
        return;
    }
    // An impulse turns the body by its inertia now, which follows its colliders; the others need only the body.
    if (kind == ForceKind::Impulse) {
        World::Get().Sync();
    } else {
        World::Get().SyncBody(*state_);
    }
    if (!state_->rigid) {
        return;
    }
    const btVector3 t = ToBt(torque);
    state_->hasPush = true;
    switch (kind) {
        case ForceKind::Force:
            state_->torque += t;
            break;
        case ForceKind::Acceleration:
            // An angular acceleration whatever the inertia: as a torque of the same size on the current inertia.
            state_->deltaW += t * Time::kPhysicsStep;
            break;
        case ForceKind::Impulse:
            // The world-space inverse inertia takes a world-axis impulse: 4 N·m·s about a
            // principal axis of 2 kg·m² adds 2 rad/s.
            state_->deltaW += state_->rigid->getInvInertiaTensorWorld() * t;
            break;
        case ForceKind::VelocityChange:
            state_->deltaW += t;
            break;
    }
}

void Body::AddRelativeTorque(Vec3 localTorque, ForceKind kind) {
    if (Bad(*this, localTorque, "torque")) {
        return;
    }
    AddTorque(Rotation() * localTorque, kind);
}

void Body::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceKind kind) {
    if (Bad(*this, force, "force") || Bad(*this, worldPoint, "point") || !state_) {
        return;
    }
    // At a point the push is a force or an impulse of the body's mass, so that it also turns the body.
    const float m = std::max(mass, 1e-6f);
    Vec3 push = force;
    if (kind == ForceKind::Acceleration) {
        push = force * m;
        kind = ForceKind::Force;
    } else if (kind == ForceKind::VelocityChange) {
        push = force * m;
        // The kind changes along with the value, so AddForce divides the mass out again: a change
        // of 3 m/s on 2 kg becomes an impulse of 6 and ends as 3 m/s. AddTorque gets the same
        // impulse and so takes the inertia into account.
        kind = ForceKind::Impulse;
    }
    AddForce(push, kind);
    // A push through the centre of mass has an arm parallel to it or zero, so the cross product
    // adds no spin.
    const Vec3 arm = worldPoint - WorldCenterOfMass();
    AddTorque(Vec3::Cross(arm, push), kind);
}

void Body::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceKind kind) {
    if (Bad(*this, force, "force") || Bad(*this, position, "point") || Bad(*this, radius, "radius") ||
        Bad(*this, upwardsModifier, "lift")) {
        return;
    }
    const Vec3 center = WorldCenterOfMass();
    const Vec3 blast = position - Vec3::Up() * upwardsModifier;
    const Vec3 away = center - blast;
    // Fall-off is measured from the given position, not from the lowered centre, so the lift
    // changes the direction but not the strength.
    const float distance = (center - position).Length();
    if (radius > 0 && distance >= radius) {
        return;
    }
    // With a radius of 10 and a distance of 4, a force of 500 is scaled by 0.6 to 300. A negative
    // radius acts like 0: no limit and no fall-off.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    const float length = away.Length();
    // A body right at the blast centre has no direction away from it, so it is pushed straight up
    // rather than divided by zero.
    const Vec3 direction = length > kNormalizeEpsilon ? away / length : Vec3::Up();
    AddForce(direction * (force * falloff), kind);
}

Bounds Body::WorldBounds() const {
    std::vector<Collider*> colliders;
    object().FindAllInChildren<Collider>(colliders);
    bool any = false;
    Bounds bounds{transform().Position(), Vec3::Zero()};
    for (Collider* c : colliders) {
        // The search also finds colliders that belong to another body further down, and those must
        // not count.
        if (c->AttachedBody() != this) {
            continue;
        }
        const Bounds b = c->WorldBounds();
        if (!any) {
            // The first box replaces the starting point instead of growing it; otherwise a
            // collider spanning 5 to 6 on a body at 0 would give 0 to 6. With no colliders, the
            // result is a zero-size box at the object's position.
            bounds = b;
            any = true;
        } else {
            bounds.Encapsulate(b);
        }
    }
    return bounds;
}

}  // namespace Engine
