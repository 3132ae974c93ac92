/*
 * Changes how bodies move in a zone by writing drag, angular drag, freeze flags, rotation or
 * velocity to them. The landing brake is a small state machine: entry records the vehicle's own
 * drag and enables the component. Its frame step then relaxes the drag in flight or thickens it on
 * the ground, until low speed, the vehicle's braking or a spent boost begins the braking phase.
 * The trigger-stay zones keep no state and nudge the body at each physics step. The rotation
 * freeze saves the body's values on the first entry and restores them on the last exit. The
 * velocity cap needs no trigger.
 */
#include "game/level/drag_zones.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(AddDragTrigger, Engine::Component,
            FIELDS(onlyOnBreaking, useWhenEndBoost, towardSpeed, towardSpeedOnBreaking, towardSpeedOnInput, targetDrag,
                   targetDragOnBreaking, velocityToBreaking, useAngularDrag, targetAngularDrag,
                   targetAngularDragOnBreaking, dragOnWheels, targetWheelsDrag, targetWheelsDragBreaking,
                   currentVelocityMagnitude));
ENGINE_TYPE(TriggerPhysics, Engine::Component, FIELDS(targetDrag, angularTargetDrag));
ENGINE_TYPE(FreezeRotationTrigger, Engine::Component,
            FIELDS(freezeX, freezeY, freezeZ, useAngularDragInsteadFreeze, angularDrag));
ENGINE_TYPE(TriggerVehicleRotation, Engine::Component);
ENGINE_TYPE(ClampVelocity, Engine::Component, FIELDS(maxMagnitude));

namespace {

constexpr float kDragEaseRate = 5;  ///< Per second, of the difference to the target drag.

/// A replacement value counts only when it is above zero.
void TakeIfSet(float& value, float replacement) {
    if (replacement > 0) {
        value = replacement;
    }
}

}  // namespace

void AddDragTrigger::OnStart() {
    // Resolved before SwitchToBrakingTargets can overwrite towardSpeed, so flight keeps the
    // authored rate even after braking has begun.
    if (towardSpeedOnInput < 0) {
        towardSpeedOnInput = towardSpeed;
    }
    canIncreaseDrag = !onlyOnBreaking;
    waitingForBraking = true;
    // The enabled flag doubles as "a vehicle has entered": OnTriggerEnter must still arrive while
    // the component is disabled, and it turns the frame step on.
    SetEnabled(false);
}

void AddDragTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (Enabled()) {
        return;
    }
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (!vehicle || !vehicle->rigid) {
        return;
    }
    currentRwd = vehicle;
    carRigid = vehicle->rigid;
    // Negative means not recorded yet. The first reading is kept, because a later one could pick
    // up drag this zone has already thickened.
    if (defaultDrag < 0) {
        defaultDrag = carRigid->Drag();
        defaultAngularDrag = carRigid->AngularDrag();
    }
    if (dragOnWheels) {
        wheels.clear();
        defaultAngularDragWheel.clear();
        for (const auto& wheel : vehicle->wheels) {
            Engine::Body* body = wheel ? wheel->FindInChildren<Engine::Body>() : nullptr;
            // Both lists grow together so that one index serves both. A missing wheel body leaves
            // a null and a -1 that RelaxInFlight skips.
            wheels.push_back(body);
            defaultAngularDragWheel.push_back(body ? body->AngularDrag() : -1.0f);
        }
    }
    SetEnabled(true);
}

void AddDragTrigger::OnFrame() {
    if (!currentRwd || !carRigid) {
        return;
    }
    RearWheelDrive& vehicle = *currentRwd;
    if (!vehicle.afterJump) {
        return;
    }
    const float d = Engine::Time::Delta();
    // Returning here keeps a slow vehicle from starting its braking while it is still in the air.
    if (vehicle.addFlyingBoost || vehicle.allWheelsInAir) {
        RelaxInFlight(towardSpeedOnInput * d);
        return;
    }
    if (canIncreaseDrag || vehicle.braking) {
        Thicken(towardSpeed * d);
    }
    // Runs once, since the switch clears waitingForBraking. With useWhenEndBoost the targets
    // change here, but the braking itself waits for the boost check below.
    if (waitingForBraking && (carRigid->Velocity().Length() < velocityToBreaking || vehicle.braking)) {
        SwitchToBrakingTargets();
        if (!useWhenEndBoost) {
            vehicle.EnableBraking();
        }
    }
    if (useWhenEndBoost && vehicle.boostTimeNormalized() <= 0) {
        canIncreaseDrag = true;
        vehicle.EnableBraking();
    }
}

void AddDragTrigger::RelaxInFlight(float maxDelta) {
    Engine::Body& body = *carRigid;
    body.SetDrag(Engine::Math::MoveTowards(body.Drag(), defaultDrag, maxDelta));
    if (useAngularDrag) {
        body.SetAngularDrag(Engine::Math::MoveTowards(body.AngularDrag(), defaultAngularDrag, maxDelta));
    }
    if (dragOnWheels) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            if (wheels[i]) {
                wheels[i]->SetAngularDrag(
                    Engine::Math::MoveTowards(wheels[i]->AngularDrag(), defaultAngularDragWheel[i], maxDelta));
            }
        }
    }
}

// Body drag, spin drag and wheels share one linear step that stops at the target. With towardSpeed
// 10, a body drag target of 2 is reached from zero in 0.2 s, a wheel target of 100 in 10 s.
void AddDragTrigger::Thicken(float maxDelta) {
    Engine::Body& body = *carRigid;
    body.SetDrag(Engine::Math::MoveTowards(body.Drag(), targetDrag, maxDelta));
    if (useAngularDrag) {
        body.SetAngularDrag(Engine::Math::MoveTowards(body.AngularDrag(), targetAngularDrag, maxDelta));
    }
    if (dragOnWheels) {
        for (const auto& wheel : wheels) {
            if (wheel) {
                wheel->SetAngularDrag(Engine::Math::MoveTowards(wheel->AngularDrag(), targetWheelsDrag, maxDelta));
            }
        }
    }
}

// Overwrites the working values in place, so from here on Thicken uses the braking numbers without
// a separate branch. Replacements left at -1 or 0 keep the earlier value.
void AddDragTrigger::SwitchToBrakingTargets() {
    TakeIfSet(towardSpeed, towardSpeedOnBreaking);
    TakeIfSet(targetDrag, targetDragOnBreaking);
    TakeIfSet(targetAngularDrag, targetAngularDragOnBreaking);
    TakeIfSet(targetWheelsDrag, targetWheelsDragBreaking);
    waitingForBraking = false;
    canIncreaseDrag = true;
}

void TriggerPhysics::OnTriggerStay(Engine::Collider& other) {
    Engine::Body* body = other.AttachedBody();
    if (!body) {
        return;
    }
    // A fraction of the remaining gap, clamped so that a long step cannot overshoot. At a 0.02 s
    // step t is 0.1, so drag 0 with target 1 becomes 0.1, then 0.19.
    const float t = Engine::Math::Clamp01(Engine::Time::FixedDelta() * kDragEaseRate);
    body->SetDrag(body->Drag() + (targetDrag - body->Drag()) * t);
    if (angularTargetDrag >= 0) {
        body->SetAngularDrag(body->AngularDrag() + (angularTargetDrag - body->AngularDrag()) * t);
    }
}

void FreezeRotationTrigger::OnStart() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        renderer->SetEnabled(false);
    }
}

void FreezeRotationTrigger::OnTriggerEnter(Engine::Collider& other) {
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (!vehicle || !vehicle->rigid) {
        return;
    }
    Engine::Body& body = *vehicle->rigid;
    // Only the first collider saves the values; a second one would read the already changed body,
    // and the exit would then restore the frozen state.
    if (triggerCount == 0) {
        defaultAngularDrag = body.AngularDrag();
        freezeDefaultValues = body.Frozen();
    }
    if (useAngularDragInsteadFreeze) {
        body.SetAngularDrag(angularDrag);
    } else {
        freezeTargetValues = body.Frozen();
        if (freezeX) {
            freezeTargetValues = freezeTargetValues | Engine::Freeze::RotationX;
        }
        if (freezeY) {
            freezeTargetValues = freezeTargetValues | Engine::Freeze::RotationY;
        }
        if (freezeZ) {
            freezeTargetValues = freezeTargetValues | Engine::Freeze::RotationZ;
        }
        body.SetFrozen(freezeTargetValues);
    }
    ++triggerCount;
}

void FreezeRotationTrigger::OnTriggerExit(Engine::Collider& other) {
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (!vehicle || !vehicle->rigid || triggerCount <= 0) {
        return;
    }
    // With two colliders inside, the first exit leaves 1 and changes nothing; the second reaches 0
    // and restores the saved values.
    if (--triggerCount > 0) {
        return;
    }
    if (useAngularDragInsteadFreeze) {
        vehicle->rigid->SetAngularDrag(defaultAngularDrag);
    } else {
        vehicle->rigid->SetFrozen(freezeDefaultValues);
    }
}

void TriggerVehicleRotation::OnTriggerStay(Engine::Collider& other) {
    if (other.object().Layer() != RearWheelDrive::CarLayerValue() || !other.AttachedBody()) {
        return;
    }
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    Engine::Body* body = vehicle ? vehicle->GetComponent<Engine::Body>() : nullptr;
    if (!body) {
        return;
    }
    // The step time itself is the fraction: at 0.02 s the body turns 2 percent of the remaining
    // way and keeps 98 percent of its spin.
    const float d = Engine::Math::Clamp01(Engine::Time::FixedDelta());
    body->MoveRotation(Engine::Quat::Slerp(body->Rotation(), transform().Rotation(), d));
    body->SetAngularVelocity(body->AngularVelocity() * (1 - d));
}

void ClampVelocity::OnStart() {
    rigid = GetComponent<Engine::Body>();
}

void ClampVelocity::OnFrame() {
    // Scales the length and keeps the direction: velocity (30, 0, 40) has length 50, and a cap of
    // 25 makes it (15, 0, 20). A cap of 0 stops the body.
    if (rigid && rigid->Velocity().Length() > maxMagnitude) {
        vec = rigid->Velocity().Normalized();
        rigid->SetVelocity(vec * maxMagnitude);
    }
}
