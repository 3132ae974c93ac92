/*
 * Bends, caps or replaces the velocity of bodies in a trigger, and pushes a vehicle or holds its x
 * speed on collision. Entry and stay work separately: entry writes one fixed velocity, while an
 * accepted stay steers first and caps second, so the cap sees the steered result. Steering
 * measures its z distance on first use and keeps it, like the reached flag, from then on. Vehicles
 * are found through a RearWheelDrive among the collider's parents.
 */
#include "game/level/velocity_steering.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/stay_layers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/moving_obstacles.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(TriggerChangeRigidbody, Engine::Component,
            FIELDS(layerMask, useChangeVelocity, newVelocity, OnNewVelocityChangedEvent, useTargetVelocity,
                   targetVelocity, useAttachedRigidbody, checkRearWheelDrive, changeVelSpeed, useZDistanceDependence,
                   useZDistanceDependencev2, changeSpeedCurve, checkIfReachTarget, checkOnPerFrame, clampVelocity,
                   clampedDirections, targetMgn, clampVelocitySpeed));
ENGINE_TYPE(AffectOnCarVelocity, Engine::Component,
            FIELDS(addVelocity, velocityToAdd, velocityToAddMultiplier, setVelocityX, velocityXToSet, moveObjectToStop));

namespace {

constexpr float kNoDirection = 1e-5f;  ///< m: closer than this, there is no direction to aim.

Engine::Body* VehicleBodyOf(const Engine::Collider& collider) {
    RearWheelDrive* vehicle = collider.FindInParents<RearWheelDrive>();
    return vehicle ? vehicle->rigid.Get() : nullptr;
}

}  // namespace

// The early return lands exactly on the target instead of overshooting, and keeps a zero gap out
// of the division. A gap of 10 m/s with a maxDelta of 0.4 is closed by 0.4 / 10, or 4 % of each
// component.
Engine::Vec3 TriggerChangeRigidbody::MoveTowards(Engine::Vec3 velocity, Engine::Vec3 target, float maxDelta) {
    const Engine::Vec3 gap = target - velocity;
    const float distance = gap.Length();
    if (distance <= maxDelta || distance == 0) {
        return target;
    }
    return velocity + gap * (maxDelta / distance);
}

// Axes of weight 0 stay out of the measured speed and get their old value back at the end.
// Velocity (6, -2, 8), weights (1, 0, 1), cap 5 and ease 0.5: the measured part (6, 0, 8) has
// length 10, its goal is (3, 0, 4), half way lies (4.5, 0, 6), and the result is (4.5, -2, 6).
Engine::Vec3 TriggerChangeRigidbody::ClampedVelocity(Engine::Vec3 velocity, Engine::Vec3 weights, float targetMgn,
                                                     float ease) {
    Engine::Vec3 capped{velocity.x * weights.x, velocity.y * weights.y, velocity.z * weights.z};
    if (capped.Length() >= targetMgn) {
        capped = capped + (capped.Normalized() * targetMgn - capped) * std::clamp(ease, 0.0f, 1.0f);
    }
    return {weights.x == 0 ? velocity.x : capped.x, weights.y == 0 ? velocity.y : capped.y,
            weights.z == 0 ? velocity.z : capped.z};
}

bool TriggerChangeRigidbody::Counts(const Engine::Collider& other) const {
    return (layerMask & (1u << other.object().Layer())) != 0;
}

void TriggerChangeRigidbody::OnCreate() {
    // Its stays act on partners of its layers alone: what rests in it on other layers (a wall's bricks) is not told.
    Engine::HearStaysOnlyFrom(*this, layerMask);
}

void TriggerChangeRigidbody::OnDestroy() {
    Engine::HearStaysOnlyFrom(*this, Engine::kAllLayers);
}

void TriggerChangeRigidbody::OnTriggerEnter(Engine::Collider& other) {
    if (!Counts(other) || !useChangeVelocity) {
        return;
    }
    // Looks on the collider's own object only, so a collider on a child of the body sets no
    // velocity and raises no event.
    if (auto* body = other.GetComponent<Engine::Body>()) {
        body->SetVelocity(newVelocity);
        OnNewVelocityChangedEvent.Invoke();
    }
}

void TriggerChangeRigidbody::OnTriggerStay(Engine::Collider& other) {
    // Once the aim has been reached, capping ends together with steering; nothing here clears the
    // flag.
    if ((checkIfReachTarget && targetReached_) || !Counts(other)) {
        return;
    }
    if (checkOnPerFrame) {
        // Game time stands still through one physics step and moves on with the next, so a body of many colliders
        // is steered once in each step; real time would move between its colliders and stand over a frame's steps.
        const double now = Engine::Time::GameTime();
        if (now == lastTime_) {
            return;
        }
        lastTime_ = now;
    }
    if (useTargetVelocity) {
        Steer(other);
    }
    if (clampVelocity) {
        Clamp(other);
    }
}

float TriggerChangeRigidbody::ZShare(float bodyZ) const {
    if (startDistanceZ_ <= 0) {
        return 0;  // It began at the aim point's z: fully aimed, where a division would give no number.
    }
    return std::abs(targetVelocity->Position().z - bodyZ) / startDistanceZ_;
}

void TriggerChangeRigidbody::Steer(Engine::Collider& other) {
    Engine::Body* body = useAttachedRigidbody ? other.AttachedBody() : other.GetComponent<Engine::Body>();
    if (checkRearWheelDrive) {
        if (Engine::Body* vehicleBody = VehicleBodyOf(other)) {
            body = vehicleBody;
        }
    }
    if (body == nullptr || !targetVelocity) {
        return;
    }
    rigid_ = body;
    const Engine::Vec3 position = body->Position();
    const Engine::Vec3 velocity = body->Velocity();
    const Engine::Vec3 toAim = targetVelocity->Position() - position;
    const Engine::Vec3 direction = toAim.Length() <= kNoDirection ? Engine::Vec3::Zero() : toAim.Normalized();
    // Only the direction is aimed; the length stays the body's present speed. Right at the aim
    // point the direction is zero, so the body is steered toward rest.
    const Engine::Vec3 aimed = direction * velocity.Length();
    Engine::Vec3 steered;
    if (useZDistanceDependence || useZDistanceDependencev2) {
        if (startDistanceZ_ < 0) {
            startDistanceZ_ = std::abs(targetVelocity->Position().z - position.z);
        }
    }
    if (useZDistanceDependence) {
        // With 40 m at first and 10 m left, t is 0.25: a quarter of the current velocity and three
        // quarters of the aimed one. At the aim point's z only the aimed one remains.
        const float t = std::clamp(ZShare(position.z), 0.0f, 1.0f);
        steered = aimed + (velocity - aimed) * t;
    } else if (useZDistanceDependencev2) {
        // The same 10 m of 40 give t = 0.75; the linear default curve and a changeVelSpeed of 20
        // then allow a change of 15 m/s in this one call.
        const float t = std::clamp(1 - ZShare(position.z), 0.0f, 1.0f);
        steered = MoveTowards(velocity, aimed, changeSpeedCurve.Evaluate(t) * changeVelSpeed);
    } else {
        steered = MoveTowards(velocity, aimed, Engine::Time::FixedDelta() * changeVelSpeed);
    }
    body->SetVelocity(steered);
    if (checkIfReachTarget && toAim.Length() < kReachDistance) {
        targetReached_ = true;
    }
}

void TriggerChangeRigidbody::Clamp(Engine::Collider& other) {
    // There is no fallback as in Steer: with checkRearWheelDrive set, a body that is not a
    // vehicle's stays uncapped.
    Engine::Body* body = checkRearWheelDrive ? VehicleBodyOf(other) : other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    body->SetVelocity(
        ClampedVelocity(body->Velocity(), clampedDirections, targetMgn, Engine::Time::Delta() * clampVelocitySpeed));
}

void AffectOnCarVelocity::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Body* body = collision.collider ? VehicleBodyOf(*collision.collider) : nullptr;
    // The push is spent for good, not per touch. The flag is set in that branch alone, so it does
    // not limit the pinning of x.
    if (body == nullptr || velocityAdded_) {
        return;
    }
    if (addVelocity) {
        tmpVelocity_ = body->Velocity() + velocityToAdd * velocityToAddMultiplier;
        body->SetVelocity(tmpVelocity_);
        velocityAdded_ = true;
        if (moveObjectToStop) {
            moveObjectToStop->Stop(kStopFactor);
        }
    } else if (setVelocityX) {
        tmpVelocity_ = body->Velocity();
        tmpVelocity_.x = velocityXToSet;
        body->SetVelocity(tmpVelocity_);
    }
}

void AffectOnCarVelocity::OnCollisionStay(const Engine::Collision& collision) {
    if (!setVelocityX) {
        return;
    }
    // Pins x again on each stay, because other forces can change it between steps; y and z are
    // kept. With both options on, this replaces the x part of the push.
    if (Engine::Body* body = collision.collider ? VehicleBodyOf(*collision.collider) : nullptr) {
        tmpVelocity_ = body->Velocity();
        tmpVelocity_.x = velocityXToSet;
        body->SetVelocity(tmpVelocity_);
    }
}
