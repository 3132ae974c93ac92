/*
 * Gives the selected vehicle the level's own steering range and, if asked, its own constant force.
 * The values are written once per selection, so a RigidMoveCustomArea entered later blends from
 * this range.
 */
#include "game/vehicles/steering/rigid_move_custom_per_level.hpp"

#include "engine/physics3d/constant_force.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/steering/rigid_move_on_input.hpp"

ENGINE_TYPE(RigidMoveCustomPerLevel, Engine::Component,
            FIELDS(moveRangeMinMax, useCustomConstantForce, customConstantForce));

void RigidMoveCustomPerLevel::OnStart() {
    NewCarCounterManager::SelectedCarEvent.Add(*this, &RigidMoveCustomPerLevel::SelectedCar);
    // Covers a vehicle that was loaded before this component subscribed.
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->IsCarLoaded()) {
        SelectedCar(roster->SelectedCarSettings());
    }
}

void RigidMoveCustomPerLevel::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &RigidMoveCustomPerLevel::SelectedCar);
}

void RigidMoveCustomPerLevel::SelectedCar(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    if (!car) {
        return;
    }
    // Done before the steering lookup, so a vehicle without RigidMoveOnInput still gets the force.
    // The relative force is zeroed so that this component's push stays along the world axes
    // however the vehicle turns.
    if (auto* force = car->ConstForce(); force && useCustomConstantForce) {
        force->relativeForce = {};
        force->force = customConstantForce;
    }
    auto* steering = car->GetComponent<RigidMoveOnInput>();
    rmoi = steering ? Engine::Ref<RigidMoveOnInput>(*steering) : Engine::Ref<RigidMoveOnInput>();
    if (steering) {
        steering->moveRangeMinMax = moveRangeMinMax;
    }
}
