#pragma once
// Joints tie a body to another body (or to the world). Destroying or disabling the component frees them.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class Body;

namespace Physics3D {
struct JointState;
class World;
}  // namespace Physics3D

/// Base of the joints: sits on the object of one body and names the other.
class Joint : public Component {
public:
    Ref<Body> connectedBody;       ///< None ties the body to a fixed point of the world.
    Vec3 anchor;                   ///< In this body's local axes, metres.
    Vec3 axis = Vec3::Right();     ///< In this body's local axes.
    bool enableCollision = false;  ///< Whether the two bodies still collide with each other.

    Joint();
    Joint(const Joint& other);
    ~Joint() override;

    void SetConnectedBody(Body* body);
    /// The anchor in world space, on this body.
    Vec3 WorldAnchor() const;
    /// The other side's anchor in world space: where the joint wants this anchor to be.
    Vec3 ConnectedWorldAnchor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

private:
    friend class Physics3D::World;
    Physics3D::JointState* state_ = nullptr;
};

/// Holds two bodies together as one.
class FixedJoint : public Joint {};

/// A door or a wheel: turns about `axis` only, optionally within limits.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -45.0f;  ///< Degrees.
    float maxAngle = 45.0f;   ///< Degrees.
};

/// Keeps the anchors between `minDistance` and `maxDistance`, pulling like a spring beyond them.
class SpringJoint : public Joint {
public:
    float spring = 10.0f;      ///< N/m.
    float damper = 0.2f;       ///< N·s/m.
    float minDistance = 0.0f;  ///< Metres.
    float maxDistance = 0.0f;  ///< Metres.
};

/// A ragdoll's limb: a twist about `axis` between two limits, and a swing about `swingAxis` and about the axis
/// across both, each up to its limit.
class CharacterJoint : public Joint {
public:
    Vec3 swingAxis = Vec3::Up();      ///< In this body's local axes.
    float twistMin = -20.0f;          ///< Degrees.
    float twistMax = 70.0f;           ///< Degrees.
    float swingLimit = 40.0f;         ///< Degrees about `swingAxis`.
    float swingLimitAcross = 40.0f;   ///< Degrees about the axis across `axis` and `swingAxis`.
    bool projection = false;          ///< Puts the limb back when the joint is pulled too far apart.
    float projectionDistance = 0.1f;  ///< Metres the joint may come apart before it is put back.
};

}  // namespace Engine
