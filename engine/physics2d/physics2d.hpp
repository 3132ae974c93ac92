#pragma once
// The side-view physics of the 2D variants: bodies, shapes, wheel joints and queries in the x-y plane.
// Angles are degrees about z, counter-clockwise positive.

#include <cstdint>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

namespace Physics2DDetail {
struct BodyState;
struct ColliderState;
struct JointState;
class World;
}  // namespace Physics2DDetail

class Body2D;

enum class ForceKind2D {
    Force,    ///< Newtons, spread over the next step.
    Impulse,  ///< N·s, at once.
};

/// Friction and bounce of a 2D surface.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

/// One point where two 2D colliders touch, as seen from the one that receives it.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  ///< From the other collider toward this one.
};

/// What a 2D collision hook receives.
struct Collision2D {
    Collider2D* collider = nullptr;     ///< The other collider.
    Collider2D* ownCollider = nullptr;  ///< This side's collider.
    Body2D* body = nullptr;             ///< The other side's body; null for a static collider.
    Vec2 relativeVelocity;              ///< This side's velocity minus the other's, m/s.
    std::vector<ContactPoint2D> contacts;
};

/// A component that also derives from this hears, after each physics step, every 2D contact and trigger overlap of
/// its object that goes on past the step it began in. Other components are told only of starts and ends.
class ContactStay2D {
public:
    virtual ~ContactStay2D() = default;
    virtual void OnCollisionStay2D(const Collision2D& /*contact*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;  ///< Metres along the ray.
    float fraction = 0;
};

/// A 2D rigid body: its object and the 2D colliders on it and below it move together.
class Body2D : public Component {
public:
    float mass = 1.0f;  ///< kg.
    float gravityScale = 1.0f;
    float drag = 0.0f;          ///< Per second.
    float angularDrag = 0.05f;  ///< Per second.
    bool kinematic = false;
    bool simulated = true;  ///< Off: it takes no part in the physics at all.
    bool freezeRotation = false;
    bool continuous = false;  ///< Swept against statics and other fast bodies.

    Body2D();
    Body2D(const Body2D& other);
    ~Body2D() override;

    Vec2 Position() const;
    float Rotation() const;  ///< Degrees.
    void SetPosition(Vec2 position);
    void SetRotation(float degrees);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;  ///< Degrees a second.
    void SetAngularVelocity(float degreesPerSecond);
    void SetKinematic(bool isKinematic);
    void SetSimulated(bool isSimulated);
    void SetMass(float kilograms);

    void AddForce(Vec2 force, ForceKind2D kind = ForceKind2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 point, ForceKind2D kind = ForceKind2D::Force);
    void AddTorque(float torque, ForceKind2D kind = ForceKind2D::Force);
    bool IsTouchingLayers(uint32_t layerMask) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DDetail::World;
    Physics2DDetail::BodyState* state_ = nullptr;
};

/// Base of the 2D shapes.
class Collider2D : public Component {
public:
    bool trigger = false;
    Vec2 offset;
    PhysicsMaterial2D material;

    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    void SetTrigger(bool isTrigger);
    void SetMaterial(const PhysicsMaterial2D& surface);
    Body2D* AttachedBody() const;
    bool IsTouchingLayers(uint32_t layerMask) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ShapeChanged();

private:
    friend class Physics2DDetail::World;
    Physics2DDetail::ColliderState* state_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size = Vec2::One();
    void SetSize(Vec2 metres);
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void SetRadius(float metres);
};

/// A rectangle with round ends; `vertical` stands it along y.
class CapsuleCollider2D : public Collider2D {
public:
    Vec2 size{0.5f, 1.0f};
    bool vertical = true;
};

/// A convex outline of up to eight points (the hull of more).
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    void SetPoints(std::vector<Vec2> outline);
};

/// An open line of segments: ground and tracks. It collides from above (from the left of a line that climbs
/// straight up), and smoothly where its segments meet.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    void SetPoints(std::vector<Vec2> line);
};

/// A motor of a wheel joint: speed in degrees a second (a negative speed drives a wheel toward +x), torque in N·m.
struct WheelMotor2D {
    float speed = 0;
    float maxTorque = 10000;
};

/// Base of the 2D joints: it sits on one body's object and names the other. When the force or torque it carries
/// passes its limit it breaks: `Broken` is raised and the component destroyed.
class Joint2D : public Component {
public:
    Ref<Body2D> connectedBody;
    Vec2 anchor;           ///< On this body, local.
    Vec2 connectedAnchor;  ///< On the other body, local.
    bool connectedAnchorFromPose = true;
    float breakForce = INFINITY;   ///< N.
    float breakTorque = INFINITY;  ///< N·m.
    bool enableCollision = false;

    Joint2D();
    Joint2D(const Joint2D& other);
    ~Joint2D() override;

    Event<Joint2D&>& Broken() { return broken_; }
    /// Force the joint carried in the last step, N.
    Vec2 ReactionForce() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

    Physics2DDetail::JointState* state_ = nullptr;

private:
    friend class Physics2DDetail::World;
    Event<Joint2D&> broken_;
};

/// A wheel on a spring along `suspensionAngle`, free to turn, driven by its motor when `useMotor`.
class WheelJoint2D : public Joint2D {
public:
    bool useMotor = false;
    WheelMotor2D motor;
    float suspensionFrequency = 4.0f;  ///< Hz.
    float suspensionDamping = 0.7f;    ///< Ratio.
    float suspensionAngle = 90.0f;     ///< Degrees of the spring's axis, 90 is straight up.

    void SetMotor(const WheelMotor2D& value);
    void SetUseMotor(bool use);
    /// Degrees a second of the wheel against the body.
    float JointSpeed() const;
};

/// Pins two bodies together at the anchor; they may turn about it.
class HingeJoint2D : public Joint2D {};

/// Holds two bodies as one.
class FixedJoint2D : public Joint2D {};

/// Keeps pushing the body on the same object every step.
class ConstantForce2D : public Component {
public:
    Vec2 force;          ///< World, N.
    Vec2 relativeForce;  ///< Body axes, N.
    float torque = 0;    ///< N·m.

protected:
    void OnPhysicsStep() override;
};

class Physics2D {
public:
    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Gravity and layer pairs back to their defaults, as a fresh process has them.
    static void ResetSettings();
    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    /// The nearest collider along the ray; a zero direction finds nothing. Triggers are hit unless told not to.
    static bool Raycast(Vec2 origin, Vec2 direction, RaycastHit2D& hit, float distance = INFINITY,
                        uint32_t layerMask = 0xffffffffu, bool hitTriggers = true);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                                uint32_t layerMask = 0xffffffffu, bool hitTriggers = true);
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = 0xffffffffu);
};

}  // namespace Engine
