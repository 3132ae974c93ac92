/*
 * Handles the end of a run: the take-off, an optional runway landing, and the loss by crawling.
 * JumpTrigger works in two steps that others call, TriggerNow and then TriggerAfter, each raising
 * its static event once so that cargo, trailer and other listeners react. It reaches the vehicle
 * through RearWheelDrive::instance and the rider through RagdollController. LandingTrigger takes
 * the vehicle away from physics and glides it to a stop, while VehicleEndGameConditions times how
 * long it stays slow.
 */
#include "game/vehicles/jump_triggers.hpp"

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(JumpTrigger, Engine::Component,
            FIELDS(grabAllColliders, delayDisableWheelForFlyingAnimation, forcePlayerRotation,
                   forcePlayerAngularVelocity, playerAngularVelocity, disableIsTriggerOnCollider, disableTriggers,
                   ignoreStartVelocity, addCurrentVelocity, addCurrentVelocityMultiplier, useCustomAddTorque,
                   minCustomAddTorque, maxCustomAddTorque, useCustomAddForce, minCustomAddForce, maxCustomAddForce,
                   addCurrentVelocityToVehicle, addCurrentVelocityToVelMultiplier, addVelocityToVehicle,
                   addVelocityValue, addVeloctyRandoms, OnTriggeredEvent, OnAfterTriggeredEvent,
                   OnAfterTriggeredColliderEvent));
ENGINE_TYPE(SetParametersTrigger, Engine::Component, FIELDS(OnTriggeredEvent));
ENGINE_TYPE(LandingTrigger, Engine::Component, FIELDS(rotationLerpSpeed, planeMinHeightFactor, enableDebug));
ENGINE_TYPE(VehicleEndGameConditions, Engine::Component, FIELDS(minVelocityThreshold, minVelocityMaxDuration));

namespace {

float Draw(Engine::Vec2 range) {
    return Engine::Random::Range(range.x, range.y);
}

}  // namespace

// The ramp edge.

void JumpTrigger::OnStart() {
    colliders.clear();
    std::vector<Engine::Collider*> own;
    object().GetComponents(own);
    for (auto* collider : own) {
        colliders.emplace_back(*collider);
        // Without grabAllColliders just the first collider is kept, and the later steps leave the
        // others alone.
        if (!grabAllColliders) {
            break;
        }
    }
    if (auto* prop = GetComponent<KinematicRigid>()) {
        kinematicRigid = *prop;
        prop->isSpecialKinematicForJumpTrigger = true;
        prop->ignoreCollisionsWithCar = false;
    }
    for (const auto& collider : colliders) {
        collider->SetTrigger(true);
    }
    DelayDisableWheelForFlyingAnimation = delayDisableWheelForFlyingAnimation;
    isTriggered = false;
    isAfterTriggered = false;
}

// The order matters: colliders without a prop are switched off first, then
// disableIsTriggerOnCollider brings them back as solid ones. Reversed, they would end up disabled.
void JumpTrigger::ColliderStep() {
    if (auto* prop = kinematicRigid.Get()) {
        prop->EnableRigid();
    } else {
        for (const auto& collider : colliders) {
            if (auto* live = collider.Get()) {
                live->SetEnabled(false);
            }
        }
    }
    if (disableIsTriggerOnCollider) {
        for (const auto& collider : colliders) {
            if (auto* live = collider.Get()) {
                live->SetEnabled(true);
                live->SetTrigger(false);
            }
        }
    }
    for (const auto& collider : disableTriggers) {
        if (auto* live = collider.Get()) {
            live->SetTrigger(false);
        }
    }
}

void JumpTrigger::TriggerNow() {
    // Repeated calls renew the collider state but don't raise the events or launch the rider
    // again.
    if (isTriggered) {
        ColliderStep();
        return;
    }
    // Set before the events, so a handler that calls back into TriggerNow can't raise them twice.
    isTriggered = true;
    OnTriggeredEvent.Invoke();
    OnJumpEvent.Raise();
    ColliderStep();
    auto* vehicle = RearWheelDrive::instance.Get();
    if (vehicle && vehicle->rigid) {
        if (forcePlayerRotation) {
            vehicle->rigid->SetRotation(transform().Rotation());
        }
        if (forcePlayerAngularVelocity) {
            StartRoutine(ForceAngularVelocity());
        }
    }
    LaunchRider();
}

Engine::Routine JumpTrigger::ForceAngularVelocity() {
    const double end = Engine::Time::GameTime() + 1;
    // The spin is written again every frame for one game second, which overrides what contacts and
    // torque do to it meanwhile. The vehicle is looked up each time because it may vanish between
    // frames.
    while (Engine::Time::GameTime() <= end) {
        if (auto* vehicle = RearWheelDrive::instance.Get(); vehicle && vehicle->rigid) {
            vehicle->rigid->SetAngularVelocity(playerAngularVelocity);
        }
        co_await Engine::NextFrame{};
    }
}

void JumpTrigger::LaunchRider() {
    auto* rider = RagdollController::Ins();
    if (!rider) {
        return;
    }
    if (ignoreStartVelocity) {
        rider->isIgnoreStartingVelocity = true;
    }
    // The drawn multiplier is raised by half: 0.4 becomes 0.6, so at 20 m/s the base is 12 m/s
    // along the direction of travel.
    const auto base =
        addCurrentVelocity ? RearWheelDrive::Velocity() * (Draw(addCurrentVelocityMultiplier) * 1.5f) : Engine::Vec3{};
    if (useCustomAddTorque) {
        rider->SetCustomAddTorque(minCustomAddTorque, maxCustomAddTorque);
    }
    if (useCustomAddForce || addCurrentVelocity) {
        auto minForce = minCustomAddForce;
        auto maxForce = maxCustomAddForce;
        // Conversion applies to the custom bounds alone; the base is added afterwards, unconverted
        // and equally to both, so it shifts the random range without widening it.
        if (auto* racer = GameplayAnimController::Instance()) {
            minForce = racer->ConvertCurrentPlayerPosToForce(minForce);
            maxForce = racer->ConvertCurrentPlayerPosToForce(maxForce);
        }
        rider->SetCustomAddForce(base + minForce, base + maxForce);
    }
}

void JumpTrigger::TriggerAfter() {
    if (isAfterTriggered) {
        return;
    }
    // A flag separate from isTriggered: this step doesn't check that TriggerNow ran, so the order
    // is up to the caller.
    isAfterTriggered = true;
    OnAfterTriggeredEvent.Invoke();
    OnAfterJumpEvent.Raise();
    for (const auto& collider : colliders) {
        OnAfterTriggeredColliderEvent.Invoke(collider.Get());
    }
    if (object().ActiveInHierarchy() && (addVelocityToVehicle || addCurrentVelocityToVehicle)) {
        StartRoutine(WaitForRagdollUnparent(), "WaitForRagdollUnparent");
    }
}

Engine::Routine JumpTrigger::WaitForRagdollUnparent() {
    if (auto* vehicle = RearWheelDrive::instance.Get(); vehicle && vehicle->ragdollController) {
        // The kick waits until the rider's ragdoll is on, and then one more frame end. Testing the
        // controller on each pass ends the wait if it disappears; a vehicle without one is kicked
        // without waiting.
        while (vehicle->ragdollController && !vehicle->ragdollController->physicRagdollEnabled) {
            co_await Engine::EndOfFrame{};
        }
        co_await Engine::EndOfFrame{};
    }
    // Looked up again, since the vehicle may be gone after the wait.
    auto* vehicle = RearWheelDrive::instance.Get();
    if (!vehicle || !vehicle->rigid) {
        co_return;
    }
    Engine::Vec3 kick;
    // The fixed velocity and the share of current velocity can be combined: 20 m/s with a drawn
    // 0.5, plus 3 m/s in the same direction, kicks by 13 m/s. TriggerAfter starts this routine if
    // at least one is on, so the else branch means current velocity alone.
    if (addVelocityToVehicle) {
        if (addCurrentVelocityToVehicle) {
            kick = RearWheelDrive::Velocity() * Draw(addCurrentVelocityToVelMultiplier);
        }
        if (!addVeloctyRandoms.empty()) {
            const auto& range = addVeloctyRandoms[static_cast<size_t>(
                Engine::Random::Range(0, static_cast<int>(addVeloctyRandoms.size())))];
            // The drawn value replaces the configured one in the field itself; the list, when
            // filled, takes precedence.
            addVelocityValue = range.Range();
        }
        kick = kick + addVelocityValue;
    } else {
        kick = RearWheelDrive::Velocity() * Draw(addCurrentVelocityToVelMultiplier);
    }
    vehicle->rigid->SetVelocity(vehicle->rigid->Velocity() + kick);
}

// The runway.

void LandingTrigger::OnCreate() {
    airportRunwayTrans = transform();
}

void LandingTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (landingInProgress) {
        return;
    }
    auto* vehicle = other.FindInParents<RearWheelDrive>(true);
    if (!vehicle) {
        return;
    }
    // Never cleared here, so a trigger lands one vehicle once, even if several of its colliders
    // enter.
    landingInProgress = true;
    if (auto* own = GetComponent<Engine::Collider>()) {
        own->SetEnabled(false);
    }
    StartRoutine(Land(*vehicle));
}

Engine::Routine LandingTrigger::Land(Engine::Ref<RearWheelDrive> vehicle) {
    const auto log = [this](const char* step) {
        if (enableDebug) {
            Engine::Console::Error(std::string("[Landing] ") + step);
        }
    };
    if (!vehicle || !vehicle->rigid) {
        co_return;
    }
    // Vehicle and damage control are switched off first, so they don't compete with the scripted
    // glide, while the zone colliders are made solid.
    vehicle->SetEnabled(false);
    if (auto* damage = vehicle->carDamageController.Get()) {
        damage->SetEnabled(false);
        damage->EnableColliders();
    }
    vehicle->SetFlyingAnimation(false);
    auto* body = vehicle->rigid.Get();
    auto velocity = body->Velocity();
    if (velocity.y > 0) {
        // An upward speed is mirrored, so a vehicle still climbing starts its glide downward.
        velocity.y = -velocity.y;
    }
    const auto& runway = *airportRunwayTrans;
    velocity = Engine::Quat::Euler(runway.Forward()) * velocity;
    // Done after the velocity is read; from here the loop moves the body itself.
    body->SetKinematic(true);
    Engine::Transform* tilting = vehicle->transform().ChildCount() > 0 ? &vehicle->transform().Child(0) : nullptr;
    float factor = 1;
    // The timeout uses real time while the glide uses frame time, so a slowed or halted game clock
    // can't hold the loop forever.
    const double timeout = Engine::Time::RealTime() + 5;
    log("start");
    while (factor > 0) {
        if (!vehicle || !airportRunwayTrans) {
            co_return;
        }
        const float dt = Engine::Time::Delta();
        auto position = body->Position() + velocity * (dt * factor);
        // The factor drops from 1 to 0 in about one second, so the vehicle covers roughly half its
        // speed in distance: about 30 m from 60 m/s.
        factor -= dt;
        const float floor = airportRunwayTrans->Position().y + planeMinHeightFactor;
        // On reaching the floor the descent ends for good and the body rests 1 mm above it, while
        // the horizontal glide goes on.
        if (position.y <= floor) {
            velocity.y = 0;
            position.y = floor + 0.001f;
        }
        body->MovePosition(position);
        const auto target = airportRunwayTrans->Rotation();
        // Closes a share of the remaining angle each frame: speed 2 at 0.02 s turns 4 percent of
        // it, fast at first and then easing.
        body->MoveRotation(Engine::Quat::Slerp(body->Rotation(), target, rotationLerpSpeed * dt));
        if (tilting) {
            tilting->SetRotation(Engine::Quat::Slerp(tilting->Rotation(), target, rotationLerpSpeed * dt));
        }
        co_await Engine::NextFrame{};
        if (Engine::Time::RealTime() > timeout) {
            log("time-out");
            break;
        }
    }
    if (vehicle && vehicle->rigid) {
        // Reached after a full glide and after a time-out alike, so physics gets the body back in
        // both cases.
        vehicle->rigid->SetKinematic(false);
    }
    log("end");
}

// The crawl limit.

void VehicleEndGameConditions::OnCreate() {
    if (auto* own = FindInParents<RearWheelDrive>(true)) {
        vehicle = *own;
        rigid = own->rigid ? own->rigid : Engine::Ref<Engine::Body>{};
    }
    // Falls back to the nearest body up the hierarchy when there's no vehicle or its body isn't
    // set yet.
    if (!rigid) {
        if (auto* body = FindInParents<Engine::Body>(true)) {
            rigid = *body;
        }
    }
}

void VehicleEndGameConditions::OnFrame() {
    // Frames outside gameplay or after a win neither add to the slow time nor clear it.
    if (!GameManager::inGameplay || GameManager::win || !rigid) {
        return;
    }
    if (rigid->Velocity().Length() <= minVelocityThreshold) {
        minVelocityTime += Engine::Time::Delta();
        if (minVelocityTime > minVelocityMaxDuration) {
            if (auto* live = vehicle.Get()) {
                live->DoEndGame(false);
            }
        }
    } else {
        // The slow time must be unbroken: with a limit of 3 s, one faster frame after 2.9 s starts
        // the count from zero.
        minVelocityTime = 0;
    }
}
