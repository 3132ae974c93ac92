/*
 * Replaces the vertical part of the vehicle's constant force while it flies, according to its
 * height above a road curve. Car selection keeps rwd current, and CarJump records the take-off
 * position and the force in place at that moment, then enables the component. OnFrame rebuilds the
 * force from that recorded base, so the addition does not pile up from frame to frame.
 */
#include "game/vehicles/body/rigid_constant_force.hpp"

#include <algorithm>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RigidConstantForce, Engine::Component,
            FIELDS(useConstantForce, roadPosCurve, maxConstAddY, maxConstOutOfRange, maxConstLerpLength));

void RigidConstantForce::OnStart() {
    NewCarCounterManager::SelectedCarEvent.Add(*this, &RigidConstantForce::SelectedCar);
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->IsCarLoaded()) {
        // A car loaded before this subscription raised its event too early to be heard, so it is
        // picked up directly.
        SelectedCar(roster->SelectedCarSettings());
    }
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Add(*this, &RigidConstantForce::CarJump);
    SetEnabled(false);
}

void RigidConstantForce::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &RigidConstantForce::SelectedCar);
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Remove(*this, &RigidConstantForce::CarJump);
}

void RigidConstantForce::SelectedCar(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
}

void RigidConstantForce::CarJump() {
    auto* car = rwd.Get();
    auto* body = car ? car->Rigid() : nullptr;
    if (!body) {
        return;
    }
    if (auto* force = car->ConstForce()) {
        defConstForce = force->force;
    }
    jumpPos = body->Position();
    SetEnabled(true);
}

void RigidConstantForce::OnFrame() {
    auto* car = rwd.Get();
    auto* body = car ? car->Rigid() : nullptr;
    auto* force = car ? car->ConstForce() : nullptr;
    if (!useConstantForce || !body || !force) {
        return;
    }
    rwdPos = body->Position();
    // The curve is read by the distance along z from this object, but its result is added to the
    // take-off height, not to this object's height.
    roadPos = {rwdPos.x, jumpPos.y + roadPosCurve.Evaluate(rwdPos.z - transform().Position().z), rwdPos.z};
    const float lerp = maxConstLerpLength != 0 ? (rwdPos.y - roadPos.y) / maxConstLerpLength : 0;
    // At 12.5 m above the road with a length of 25 the factor is 0.5, which adds -275000 N. Below
    // the road it is 0; maxConstOutOfRange lifts the upper bound, so 50 m gives 2.
    constLerpFactor = maxConstOutOfRange ? std::max(lerp, 0.0f) : std::clamp(lerp, 0.0f, 1.0f);
    constValue = {defConstForce.x, defConstForce.y + maxConstAddY * constLerpFactor, defConstForce.z};
    force->force = constValue;
}
