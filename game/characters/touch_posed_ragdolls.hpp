#pragma once
// Ragdolls that the player shapes with a finger held on the screen.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class CharacterJoint;
class SceneObject;
class Transform;
}  // namespace Engine

/// While a touch lasts, bends one body part towards its authored rotation for a moment.
class RagdollInputController : public Engine::Component {
public:
    Engine::Vec3 inputTargetRotation;  ///< Local rotation, Euler degrees.
    float animDurationTime = 0.75f;    ///< Physics seconds of bending after a touch begins.
    float lerpSpeedFactor = 14;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    void Release();

    Engine::Quat inputTargetRotationQuaternion;
    float animTimeCursor = 0;
    Engine::Ref<Engine::Body> rigid_;
    Engine::Ref<Engine::CharacterJoint> joint_;
    Engine::Interpolation myRigidInterpolation = Engine::Interpolation::None;
};

/// One stored local pose.
class TransContainer {
public:
    Engine::Vec3 localPosition;
    Engine::Quat localRotation;
};

/// One posable part of the star pose.
class RagdollPart {
public:
    float mass = 1;  ///< Set-up data, as are the two flags, the anchor and the joint.
    bool isRigidbody = false;
    bool isCharacterjoint = false;
    Engine::Ref<Engine::Transform> tran;  ///< What is posed.
    Engine::Ref<Engine::Transform> anchor;
    Engine::Ref<Engine::Body> rigid;  ///< Its object is hidden while posed.
    Engine::Ref<Engine::CharacterJoint> joint;
    TransContainer transStarting;
    TransContainer transCurlUp;
    TransContainer transRollUp;
    TransContainer transStar;
    TransContainer transSplit;
};

/// While a touch lasts, pulls every part into a spread star pose around a heavy pelvis.
class RagdollRotationHandler : public Engine::Component {
public:
    Engine::Ref<Engine::Body> pelvis;  ///< Never posed.
    std::vector<RagdollPart> ragdollParts;
    Engine::Ref<Engine::SceneObject> rollupCollider;
    Engine::Ref<Engine::SceneObject> starCollider;  ///< Shown while the touch lasts.

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void PosePart(RagdollPart& part);
    void ReleasePart(RagdollPart& part);
    void SetPelvisBox(bool enabled);
};
