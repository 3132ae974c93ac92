// What the follow camera reads of the player's vehicle, its rider, the path race and the level's end.

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/level/scene_target.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace {

// Looks up the player's vehicle, its rider, the path race and the level's end for the camera. The
// vehicle is reached through the roster and the rider through the vehicle, looked up anew on every
// call, so a change of car needs no update here. A missing link gives null, and the callers then
// fall back to defaults or do nothing. The level's end is instead stored in the camera's fields
// when it is searched for.
RearWheelDrive* Vehicle() {
    const auto* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}

RagdollController* Rider() {
    auto* vehicle = Vehicle();
    return vehicle ? vehicle->ragdollController.Get() : nullptr;
}

}  // namespace

bool CameraMove::SelectedVehicleIsWide() {
    auto* roster = NewCarCounterManager::Instance();
    return roster && roster->ItsWideVehicle();
}

void CameraMove::SubscribeToRoster() {
    NewCarCounterManager::SelectedCarEvent.Add(
        *this, [this](const NewCarCounterManager::CarSettings& car) { SelectedCar(car.itsWideVehicle); });
    // The event reports later selections, so the car already selected is applied here by hand.
    // With no roster yet, the first event does it.
    if (auto* roster = NewCarCounterManager::Instance()) {
        SelectedCar(roster->SelectedCarSettings().itsWideVehicle);
    }
}

void CameraMove::UnsubscribeFromRoster() {
    NewCarCounterManager::SelectedCarEvent.RemoveAllOf(*this);
}

// Without a vehicle all fields keep their defaults. A vehicle without a rider still fills its own
// two, and hasRider tells a missing rider from one whose ragdoll is off.
CameraMove::FlightInput CameraMove::ReadFlightInput() const {
    FlightInput input;
    if (const auto* vehicle = Vehicle()) {
        input.vehicleMouseDelta = vehicle->currentMouseDelta;
        input.afterFirstHit = vehicle->afterFirstHit;
    }
    if (const auto* rider = Rider()) {
        input.hasRider = true;
        input.riderRagdollOn = rider->physicRagdollEnabled;
        input.riderMouseDelta = rider->currentMouseDelta;
    }
    return input;
}

void CameraMove::SetRiderHeight(float scale) {
    if (auto* rider = Rider()) {
        rider->SetAnimTransScale(scale);
    }
}

void CameraMove::FollowRacePoint(Engine::Vec3 offset, float dt) {
    const auto* race = GameplayAnimController::Instance();
    if (!race || !camTrans) {
        return;
    }
    // dt itself is the blend factor: at 0.02 s a camera 10 m away moves 0.2 m, then 2% of what
    // remains.
    camTrans->SetPosition(Engine::Vec3::Lerp(camTrans->Position(), race->GetPositionForCamera(offset), dt));
}

void CameraMove::SetPositionForGameplayAfterRevive() {
    const auto* race = GameplayAnimController::Instance();
    if (!race || !camTrans) {
        return;
    }
    const bool seftavi = MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Seftavi);
    // ZoomOut scales only the base offset; customDeltaVector is added unscaled.
    const Engine::Vec3 offset = (seftavi ? Engine::Vec3{0, 5, -8} : Engine::Vec3{0, 2, -1}) * ZoomOut + customDeltaVector;
    const Engine::Vec3 place = race->GetPositionForCamera(offset);
    // The rig moves first because it carries the camera; moved second, it would drag the camera
    // off the point.
    transform().SetPosition(place);
    camTrans->SetPosition(place);
    const Engine::Vec3 racer = race->GetCurrentPlayerPos();
    const Engine::Vec3 toRacer = racer - place;
    // A zero vector has no direction to look in, so the old rotation stays.
    if (toRacer.Length() > 1e-5f) {
        targetRotation = Engine::Quat::LookRotation(toRacer);
        camTrans->SetRotation(targetRotation);
    }
    // Until the race goes on, the start state turns the rig with the racer's heading, which the camera inside it
    // would follow off the racer wherever the route has turned; it keeps looking at the racer instead, and the race
    // takes the look point over when it runs.
    SetCustomLookAtTarget(true, racer);
}

// The first active SceneTarget wins, and a FinishTrigger is used only when there is none. If
// neither is found, the end fields keep their values.
void CameraMove::FindLevelEnd() {
    for (auto* target : Engine::SceneObject::FindAll<SceneTarget>()) {
        if (target->IsActiveAndEnabled()) {
            endPosTrans = &target->transform();
            endPos = target->EndPos();
            isEndPosAvailable = true;
            return;
        }
    }
    for (auto* finish : Engine::SceneObject::FindAll<FinishTrigger>()) {
        if (finish->IsActiveAndEnabled()) {
            endPosTrans = &finish->transform();
            endPos = finish->transform().Position();
            isEndPosAvailable = true;
            return;
        }
    }
}
