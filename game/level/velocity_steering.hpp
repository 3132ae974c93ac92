#pragma once
// Zones and surfaces that act on a body's velocity vector directly: steering toward an aim point, a speed cap,
// a push on touch.

#include <cstdint>

#include "engine/core/authored_event.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class Transform;
struct Collision;
}  // namespace Engine

class MoveObject;

/// A steering zone: it can set a velocity on entry, bend the velocity of a body inside toward an aim point at its
/// own speed, and cap the speed along chosen axes.
class TriggerChangeRigidbody : public Engine::Component {
public:
    uint32_t layerMask = Engine::kAllLayers;
    bool useChangeVelocity = false;
    Engine::Vec3 newVelocity;
    Engine::AuthoredEvent<> OnNewVelocityChangedEvent;
    bool useTargetVelocity = false;
    Engine::Ref<Engine::Transform> targetVelocity;  ///< The aim point.
    bool useAttachedRigidbody = false;
    bool checkRearWheelDrive = false;
    float changeVelSpeed = 20;  ///< m/s of velocity per second (or per step in mode 2).
    bool useZDistanceDependence = false;
    bool useZDistanceDependencev2 = false;
    Engine::Curve changeSpeedCurve = Engine::Curve::Linear(0, 0, 1, 1);
    bool checkIfReachTarget = false;
    bool checkOnPerFrame = false;  ///< Steer a body of many colliders once per physics step.
    bool clampVelocity = false;
    Engine::Vec3 clampedDirections{1, 1, 1};
    float targetMgn = 10;  ///< m/s.
    float clampVelocitySpeed = 1;

    static constexpr float kReachDistance = 3;  ///< m.

    /// `velocity` moved toward `target` by at most `maxDelta`.
    static Engine::Vec3 MoveTowards(Engine::Vec3 velocity, Engine::Vec3 target, float maxDelta);
    /// The velocity of the speed cap, eased by `ease` (0..1) toward `targetMgn` along the weighted axes.
    static Engine::Vec3 ClampedVelocity(Engine::Vec3 velocity, Engine::Vec3 weights, float targetMgn, float ease);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    bool Counts(const Engine::Collider& other) const;
    void Steer(Engine::Collider& other);
    void Clamp(Engine::Collider& other);
    /// |aim z − body z| over the distance measured first; NaN-free when that was 0.
    float ZShare(float bodyZ) const;

    Engine::Ref<Engine::Body> rigid_;
    float startDistanceZ_ = -1;
    bool targetReached_ = false;
    double lastTime_ = -1;  ///< Game time of the last steer.
};

/// A surface that pushes the vehicle once when it touches it, or pins the vehicle's sideways speed.
class AffectOnCarVelocity : public Engine::Component {
public:
    bool addVelocity = false;
    Engine::Vec3 velocityToAdd;
    float velocityToAddMultiplier = 1;
    bool setVelocityX = false;
    float velocityXToSet = 0;  ///< m/s.
    Engine::Ref<MoveObject> moveObjectToStop;

    static constexpr float kStopFactor = 4;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;

private:
    bool velocityAdded_ = false;
    Engine::Vec3 tmpVelocity_;
};
