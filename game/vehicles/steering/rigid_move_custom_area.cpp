/*
 * Blends the steering range and sideways speed of the loaded vehicle towards new values as it
 * drives along z between two markers. Selecting a vehicle arms the area, passing the start marker
 * records the current values, and each frame blends from those until the end marker is passed. The
 * area then disarms itself. The shared IsActive flag tells RigidMoveUI to keep converting its
 * slider value while the range changes.
 */
#include "game/vehicles/steering/rigid_move_custom_area.hpp"

#include <algorithm>

#include "engine/scene/transform.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/steering/rigid_move_on_input.hpp"

ENGINE_TYPE(RigidMoveCustomArea, Engine::Component,
            FIELDS(endMoveRangeMinMax, endSpeedMultiplier, startRangeArea, endRangeArea));

namespace {
RearWheelDrive* LoadedCar() {
    auto* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}
}  // namespace

// The area.

void RigidMoveCustomArea::OnStart() {
    IsActive = false;
    NewCarCounterManager::SelectedCarEvent.Add(*this, &RigidMoveCustomArea::SelectedCar);
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->IsCarLoaded()) {
        SelectedCar(roster->SelectedCarSettings());
    }
    // With no steerable vehicle yet, the area sleeps until SelectedCar wakes it.
    SetEnabled(isReady);
}

void RigidMoveCustomArea::OnDestroy() {
    IsActive = false;
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &RigidMoveCustomArea::SelectedCar);
}

void RigidMoveCustomArea::SelectedCar(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    auto* car = LoadedCar();
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    auto* steering = car ? car->GetComponent<RigidMoveOnInput>() : nullptr;
    rmoi = steering ? Engine::Ref<RigidMoveOnInput>(*steering) : Engine::Ref<RigidMoveOnInput>();
    isReady = steering != nullptr;
    SetEnabled(isReady);
}

// Records the starting values once per change. OnFrame overwrites the same two fields, so
// recording them again midway would blend from an already blended value.
void RigidMoveCustomArea::StartChangeRange() {
    auto* steering = rmoi.Get();
    if (!steering) {
        return;
    }
    defaultMoveRangeMinMax = steering->moveRangeMinMax;
    defaultSpeedMultiplier = steering->globalMoveSpeedMultiplier;
    isRangeChanging = true;
    IsActive = true;
}

void RigidMoveCustomArea::EndChangeRange() {
    if (auto* steering = rmoi.Get()) {
        steering->moveRangeMinMax = endMoveRangeMinMax;
        steering->globalMoveSpeedMultiplier = endSpeedMultiplier;
    }
    rangeChangingFactor = 1;
    isRangeChanging = false;
    // Clearing this keeps the area from starting again for a vehicle that is now beyond the start
    // marker.
    isReady = false;
    SetEnabled(false);
    IsActive = false;
}

void RigidMoveCustomArea::OnFrame() {
    auto* car = rwd.Get();
    auto* steering = rmoi.Get();
    auto* start = startRangeArea.Get();
    auto* end = endRangeArea.Get();
    if (!isReady || !car || !steering || !start || !end) {
        return;
    }
    const float z = car->transform().Position().z;
    const float startZ = start->Position().z;
    const float endZ = end->Position().z;
    if (!isRangeChanging) {
        if (z < startZ) {
            return;
        }
        StartChangeRange();
    }
    // With markers at z = 100 and 200, a vehicle at 150 gives 0.5, so a range going from 5 to 9
    // stands at 7. Markers at the same z switch straight to the end values.
    rangeChangingFactor = endZ != startZ ? std::clamp((z - startZ) / (endZ - startZ), 0.0f, 1.0f) : 1.0f;
    steering->moveRangeMinMax = Engine::Math::Lerp(defaultMoveRangeMinMax, endMoveRangeMinMax, rangeChangingFactor);
    steering->globalMoveSpeedMultiplier =
        Engine::Math::Lerp(defaultSpeedMultiplier, endSpeedMultiplier, rangeChangingFactor);
    if (z > endZ) {
        EndChangeRange();
    }
}
