#pragma once
// Small value types shared by bodies, colliders, wheels and queries of the 3D physics.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {

class Body;
class Collider;
class SceneObject;

/// How a push given to a body is read.
enum class ForceKind {
    Force,           ///< Newtons, spread over the next physics step.
    Acceleration,    ///< m/s², spread over the next step whatever the mass.
    Impulse,         ///< N·s, all at once.
    VelocityChange,  ///< m/s, all at once whatever the mass.
};

/// How a body's pose is shown between physics steps.
enum class Interpolation {
    None,         ///< The pose of the last step.
    Interpolate,  ///< Between the last two steps: smooth, one step behind.
    Extrapolate,  ///< Ahead of the last step along the velocity.
};

/// How a fast body is kept from passing through thin colliders.
enum class CollisionDetection {
    Discrete,
    Continuous,  ///< Its motion in a step is swept, against solids and triggers.
};

/// Motion a body may not have, in world axes. Flags: combine with `|`.
enum class Freeze : uint32_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return Freeze(uint32_t(a) | uint32_t(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
    return Freeze(uint32_t(a) & uint32_t(b));
}
constexpr bool HasAny(Freeze flags, Freeze of) {
    return (uint32_t(flags) & uint32_t(of)) != 0;
}

/// How the values of two touching materials are combined.
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

/// Friction and bounce of a collider's surface.
struct PhysicsMaterial {
    float dynamicFriction = 0.6f;  ///< Coefficient while sliding.
    float staticFriction = 0.6f;   ///< Coefficient at rest.
    float bounciness = 0.0f;       ///< 0 absorbs, 1 bounces back at full speed.
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;

    /// The combined value of two surfaces; the larger of the two rules wins, Average < Minimum < Multiply < Maximum.
    static float Combine(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB);
};

/// One point where two colliders touch, as seen from the collider that receives it.
struct ContactPoint {
    Vec3 point;            ///< World position.
    Vec3 normal;           ///< Points from the other collider toward this one.
    float separation = 0;  ///< Negative while they overlap, in metres.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a collision hook receives: the other side of one collider pair, after a physics step.
struct Collision {
    Collider* collider = nullptr;  ///< The other collider.
    Body* body = nullptr;          ///< The other collider's body; null for a static collider.
    Vec3 relativeVelocity;         ///< This side's velocity minus the other's, before the step, in m/s.
    Vec3 impulse;                  ///< Total impulse the solver applied to this side, in N·s.
    std::vector<ContactPoint> contacts;

    SceneObject& object() const;  ///< The other collider's object.
};

/// A query's answer for one collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;  ///< Along the query's direction, in metres.

    Body* body() const;  ///< The body the collider belongs to, or null.
    SceneObject& object() const;
};

/// Bits of layers, 1 << layer. Every layer by default.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

}  // namespace Engine
