#pragma once
// The track's markers for the player's vehicle: the ramp edge, the start of the downhill, a runway and the
// crawl limit.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/random_ranges.hpp"

namespace Engine {
class Body;
class Collider;
class Transform;
}  // namespace Engine
class KinematicRigid;
class RearWheelDrive;

/// The ramp edge. The vehicle calls it around its take-off: it launches the rider, frees or hardens its own
/// colliders and tells the level that the jump happened.
class JumpTrigger : public Engine::Component {
public:
    bool grabAllColliders = false;
    float delayDisableWheelForFlyingAnimation = -1;  ///< Seconds; copied to the static at start.
    bool forcePlayerRotation = false;
    bool forcePlayerAngularVelocity = false;
    Engine::Vec3 playerAngularVelocity;  ///< rad/s, held for 1 s.
    bool disableIsTriggerOnCollider = false;
    std::vector<Engine::Ref<Engine::Collider>> disableTriggers;
    bool ignoreStartVelocity = false;
    bool addCurrentVelocity = false;
    Engine::Vec2 addCurrentVelocityMultiplier{1, 1};
    bool useCustomAddTorque = false;
    Engine::Vec3 minCustomAddTorque;
    Engine::Vec3 maxCustomAddTorque;
    bool useCustomAddForce = false;
    Engine::Vec3 minCustomAddForce;
    Engine::Vec3 maxCustomAddForce;
    bool addCurrentVelocityToVehicle = false;
    Engine::Vec2 addCurrentVelocityToVelMultiplier{1, 1};
    bool addVelocityToVehicle = false;
    Engine::Vec3 addVelocityValue;
    std::vector<RandomVector3> addVeloctyRandoms;
    Engine::AuthoredEvent<> OnTriggeredEvent;
    Engine::AuthoredEvent<> OnAfterTriggeredEvent;
    Engine::AuthoredEvent<Engine::Collider*> OnAfterTriggeredColliderEvent;

    static inline Engine::Event<> OnJumpEvent;
    static inline Engine::Event<> OnAfterJumpEvent;
    static inline bool isTriggered = false;
    static inline bool isAfterTriggered = false;
    static inline float DelayDisableWheelForFlyingAnimation = -1;

    std::vector<Engine::Ref<Engine::Collider>> colliders;
    Engine::Ref<KinematicRigid> kinematicRigid;

    void TriggerNow();
    void TriggerAfter();

protected:
    void OnStart() override;

private:
    void ColliderStep();
    void LaunchRider();
    Engine::Routine ForceAngularVelocity();
    Engine::Routine WaitForRagdollUnparent();
};

/// The start of the downhill: the vehicle applies its upgrades here; the trigger only tells the designer.
class SetParametersTrigger : public Engine::Component {
public:
    Engine::AuthoredEvent<> OnTriggeredEvent;

    void TriggerNow() { OnTriggeredEvent.Invoke(); }
};

/// A runway that takes over a landing plane and sets it down gently.
class LandingTrigger : public Engine::Component {
public:
    float rotationLerpSpeed = 3;
    float planeMinHeightFactor = -3.5f;  ///< Metres below the runway the plane may sink.
    bool enableDebug = false;

    Engine::Ref<Engine::Transform> airportRunwayTrans;
    bool landingInProgress = false;

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine Land(Engine::Ref<RearWheelDrive> vehicle);
};

/// Ends a run whose vehicle has crawled too slowly for too long.
class VehicleEndGameConditions : public Engine::Component {
public:
    float minVelocityThreshold = 3;    ///< m/s.
    float minVelocityMaxDuration = 4;  ///< Seconds.

    Engine::Ref<RearWheelDrive> vehicle;
    Engine::Ref<Engine::Body> rigid;
    float minVelocityTime = 0;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
