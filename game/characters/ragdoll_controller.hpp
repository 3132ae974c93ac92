#pragma once
// TODO(unbuilt): the vehicle's riders; only what the vehicle, its roster, the follow camera and the level objects call so far.

#include <algorithm>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Transform;
}  // namespace Engine

class RearWheelDrive;

/// The rider on the player's vehicle, thrown off in the crash.
class RagdollController : public Engine::Component {
public:
    /// The scene's rider; null when there is none.
    static RagdollController* Ins() { return Engine::SceneObject::FindFirst<RagdollController>(); }
    static inline Engine::Event<> OnStartJumpEvent;  ///< A rider began the jump.

    bool ragdollEnabled = false;          ///< Left its animated pose.
    bool physicRagdollEnabled = false;    ///< A free physical ragdoll.
    bool animatedRagdollEnabled = false;  ///< An animated ragdoll.
    bool useCharacterManager = false;     ///< Its model comes from the character roster, later.
    bool isIgnoreStartingVelocity = false;
    float performanceFlyBoostMultiplier = 1;
    float currentMouseDelta = 0;  ///< The drag while flying.
    static inline bool firstHitDone = false;  ///< The rider has hit something in this run.
    float animTransScale = 1;
    Engine::Ref<Engine::Body> ragdollMainRigid;  ///< The ragdoll's main body.
    Engine::Ref<Engine::Transform> target;       ///< What the cameras and the sky follow of the rider.
    Engine::Vec3 startingVelocity;               ///< Its velocity when it was thrown, m/s.
    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<Engine::SceneObject> ragdollObject;
    Engine::Ref<RearWheelDrive> rearWheelDrive;  ///< The vehicle it rides.

    /// Of the physical ragdoll's main body when on, else of the vehicle.
    Engine::Vec3 position() const { return transform().Position(); }
    Engine::Vec3 velocity() const { return {}; }

    /// The animation root's height, between 0.75 and 1.
    void SetAnimTransScale(float scale) { animTransScale = std::clamp(scale, 0.75f, 1.0f); }
    void StartDriving() {}
    void HandleJump() {}
    void EnableRagdoll(bool /*enablePhysicRagdoll*/) { ragdollEnabled = true; }
    void SetVelocity(float /*boostFactor*/) {}
    void SetParametersAnim() {}
    void EnableWaterVelocity() {}
    void SetCustomAddForce(Engine::Vec3 /*min*/, Engine::Vec3 /*max*/) {}
    void SetCustomAddTorque(Engine::Vec3 /*min*/, Engine::Vec3 /*max*/) {}
};

/// A rider of one body.
class RagdollSimpleController : public Engine::Component {
public:
    /// The scene's first simple rider; null when there is none.
    static RagdollSimpleController* Ins() { return Engine::SceneObject::FindFirst<RagdollSimpleController>(); }

    bool canTriggerWin = false;  ///< This rider part can win the level.
    Engine::Ref<Engine::Body> mainRigid;
    /// Freezes the rider for the shredder at its mouth's pose; with `endGame` the run ends through its vehicle.
    void PrepareForShredd(Engine::Vec3 /*position*/, Engine::Quat /*rotation*/, bool /*endGame*/) {}
};

/// TODO(unbuilt): the hit reaction on the rider's main ragdoll body.
class RagdollSoundController : public Engine::Component {};

/// The rider's broken bones.
class InjuryScript {
public:
    static inline Engine::Event<> OnBoneHit;  ///< A bone of the rider was hit.
    static inline float lastHitTime = 0;  ///< Seconds since the level loaded of the last bone hit, plus 1 s.
};

/// The short films after a won run.
class CutscenesController : public Engine::Component {
public:
    static CutscenesController* Ins() { return Engine::SceneObject::FindFirst<CutscenesController>(); }
    static bool IsAvailable() { return false; }
    static bool IsAllowed() { return false; }
    static inline bool IsPlaying = false;
    void PlayCutscene() {}
};
