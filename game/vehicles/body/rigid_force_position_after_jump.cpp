/*
 * Steers the vehicle's height along a curve once it enters the trigger. EnableForce stores the
 * starting position, the constraints and the base force, then enables the component. OnFrame
 * measures the distance travelled along z and either moves the body or adjusts its constant force.
 * The stretch ends at its full length, on a hit or water, or too far above the line; DisableForce
 * then stops at once or sets clearingVelocity, which keeps OnFrame running until ClearVelocityY
 * has finished.
 */
#include "game/vehicles/body/rigid_force_position_after_jump.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RigidForcePositionAfterJump, Engine::Component,
            FIELDS(forcePosY, forcePosSpeed, forceOnlyWhenBelowLine, blockRotation, useConstantForce, maxConstAddY,
                   maxConstOutOfRange, maxConstLerpLength));

namespace {
constexpr float kLeaveAboveLine = 1.5f;  ///< Metres above the profile at which the stretch gives up.
constexpr float kForceSettled = 0.05f;   ///< N.
}  // namespace

void RigidForcePositionAfterJump::OnStart() {
    NewCarCounterManager::SelectedCarEvent.Add(*this, &RigidForcePositionAfterJump::SelectedCar);
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->IsCarLoaded()) {
        TakeCar();
    }
    RearWheelDrive::AdditionalEvents::OnFirstCollisionEvent.Add(*this, &RigidForcePositionAfterJump::FirstCollision);
    SetEnabled(false);
}

void RigidForcePositionAfterJump::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &RigidForcePositionAfterJump::SelectedCar);
    RearWheelDrive::AdditionalEvents::OnFirstCollisionEvent.Remove(*this,
                                                                   &RigidForcePositionAfterJump::FirstCollision);
}

void RigidForcePositionAfterJump::SelectedCar(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    TakeCar();
}

void RigidForcePositionAfterJump::TakeCar() {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
}

void RigidForcePositionAfterJump::OnTriggerEnter(Engine::Collider& other) {
    // The marker works once, and just for a collider that belongs to a vehicle.
    if (wasTriggered || !other.object().FindInParents<RearWheelDrive>()) {
        return;
    }
    wasTriggered = true;
    EnableForce();
}

void RigidForcePositionAfterJump::EnableForce() {
    auto* car = rwd.Get();
    auto* body = car ? car->Rigid() : nullptr;
    if (!body) {
        return;
    }
    clearingVelocity = false;
    // The time of the curve's last key is the length of the stretch: 100 m for the default curve.
    // Without a usable curve it is 0, and the first followed frame ends the stretch.
    forceLength = forcePosY.Length() > 0 ? forcePosY.keys.back().time : 0;
    jumpPos = body->Position();
    defRigidConstraints = body->Frozen();
    if (useConstantForce) {
        auto* force = car->ConstForce();
        canUseConstantForce = force != nullptr;
        if (force) {
            defConstForce = force->force;
        }
    }
    if (blockRotation) {
        // Adding to the stored flags keeps whatever was already frozen; RestoreConstraints later
        // writes the stored flags back.
        body->SetFrozen(defRigidConstraints | Engine::Freeze::RotationX | Engine::Freeze::RotationZ);
    }
    SetEnabled(true);
}

void RigidForcePositionAfterJump::StopWork() {
    SetEnabled(false);
}

void RigidForcePositionAfterJump::RestoreConstraints() {
    if (!blockRotation) {
        return;
    }
    if (auto* body = rwd ? rwd->Rigid() : nullptr) {
        body->SetFrozen(defRigidConstraints);
    }
}

void RigidForcePositionAfterJump::OnFrame() {
    // Easing out comes before the checks below and may clear the flag and disable the component
    // itself.
    if (clearingVelocity) {
        ClearVelocityY(true);
    }
    auto* car = rwd.Get();
    auto* body = car ? car->Rigid() : nullptr;
    if (!body) {
        StopWork();
        return;
    }
    if (car->AfterFirstHit() || car->IsOnWaterHit()) {
        DisableForce(false);
        return;
    }
    if (!clearingVelocity) {
        FollowProfile(*body, body->Position().z - jumpPos.z);
    }
}

void RigidForcePositionAfterJump::FollowProfile(Engine::Body& body, float travelled) {
    // Rotation is released halfway, at 50 m of a 100 m stretch, while the height is still being
    // held.
    if (travelled >= forceLength * 0.5f) {
        RestoreConstraints();
    }
    if (travelled >= forceLength) {
        DisableForce(true);
        return;
    }
    // The profile is relative to the height at which the vehicle entered, not to the marker.
    const float height = jumpPos.y + forcePosY.Evaluate(travelled);
    if (useConstantForce) {
        PressWithForce(body, height);
    } else {
        MoveToHeight(body, height);
    }
}

void RigidForcePositionAfterJump::PressWithForce(Engine::Body& body, float height) {
    auto* force = rwd->ConstForce();
    if (!canUseConstantForce || !force) {
        return;
    }
    // At 1.5 m above the line with a length of 3 the factor is 0.5, adding -200000 N. With
    // maxConstOutOfRange the factor may also turn negative, so a vehicle below the line is pushed
    // up.
    const float lerp = maxConstLerpLength != 0 ? (body.Position().y - height) / maxConstLerpLength : 0;
    maxConstFactor = maxConstOutOfRange ? lerp : std::clamp(lerp, 0.0f, 1.0f);
    force->force = defConstForce + Engine::Vec3{0, maxConstAddY * maxConstFactor, 0};
}

void RigidForcePositionAfterJump::MoveToHeight(Engine::Body& body, float height) {
    rwdPos = body.Position();
    if (!forceOnlyWhenBelowLine || rwdPos.y < height) {
        // Closes a share of the gap per frame: at 0.02 s and speed 6 that is 12%. The clamp keeps
        // a long frame from overshooting the line.
        const float t = std::clamp(Engine::Time::Delta() * forcePosSpeed, 0.0f, 1.0f);
        targetPos = {rwdPos.x, rwdPos.y + (height - rwdPos.y) * t, rwdPos.z};
        // x and z are the body's own, so this corrects the height alone.
        body.MovePosition(targetPos);
    } else if (rwdPos.y > height + kLeaveAboveLine) {
        DisableForce(false);
    }
}

void RigidForcePositionAfterJump::DisableForce(bool clearVelocity) {
    RestoreConstraints();
    // In constant-force mode clearVelocity plays no part: the force has to return to its base
    // value in either case, gradually if a force component was found.
    if (useConstantForce) {
        if (canUseConstantForce) {
            ClearVelocityY(true);
            clearingVelocity = true;
        } else {
            ClearVelocityY(false);
            StopWork();
        }
        return;
    }
    if (clearVelocity) {
        ClearVelocityY(false);
        clearingVelocity = true;
    } else {
        StopWork();
    }
}

void RigidForcePositionAfterJump::ClearVelocityY(bool addOpposite) {
    auto* car = rwd.Get();
    auto* body = car ? car->Rigid() : nullptr;
    if (!body) {
        return;
    }
    if (!useConstantForce) {
        auto velocity = body->Velocity();
        if (!addOpposite) {
            velocity.y = 0;
            body->SetVelocity(velocity);
        } else if (velocity.y > 0) {
            velocity.y = -velocity.y;
            body->SetVelocity(velocity);
        } else {
            clearingVelocity = false;
            StopWork();
        }
        return;
    }
    auto* force = car->ConstForce();
    if (!canUseConstantForce || !force) {
        return;
    }
    if (!addOpposite) {
        force->force = defConstForce;
        return;
    }
    // The remaining difference shrinks by a share per frame, 16% at 0.02 s, so it may never reach
    // zero exactly. Hence the tolerance below, after which the exact base force is written back.
    const float t = std::clamp(Engine::Time::Delta() * 8, 0.0f, 1.0f);
    force->force.y += (defConstForce.y - force->force.y) * t;
    if (std::abs(force->force.y - defConstForce.y) <= kForceSettled) {
        force->force = defConstForce;
        clearingVelocity = false;
        StopWork();
    }
}

void RigidForcePositionAfterJump::FirstCollision() {
    DisableForce(false);
}
