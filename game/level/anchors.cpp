/*
 * Keeps followers and the camera on the right transform while vehicles are selected and the intro
 * runs. `GOFollow` resolves its key through `GOTarget::FindTarget` at start and on each selection,
 * then copies the target's position every frame. `KingKongLevel` keeps setting the camera's target
 * each frame until the intro's start event hands it to the rider, with `animationEnded` marking
 * that moment.
 */
#include "game/level/anchors.hpp"

#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(GOTarget, Engine::Component, FIELDS(key));
ENGINE_TYPE(GOFollow, Engine::Component, FIELDS(target, findByKey, key));
ENGINE_TYPE(KingKongLevel, Engine::Component, FIELDS(kingKong, cameraTarget));

namespace {

void SetCameraTarget(Engine::Transform& target) {
    if (auto* camera = CameraMove::Instance()) {
        camera->target = Engine::Ref<Engine::Transform>(target);
    }
}

RearWheelDrive* LoadedVehicle() {
    auto* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}

}  // namespace

Engine::Transform* GOTarget::FindTarget(const std::string& key) {
    for (auto* anchor : Engine::SceneObject::FindAll<GOTarget>(true)) {
        if (anchor->key == key) {
            return &anchor->transform();
        }
    }
    return nullptr;
}

void GOFollow::OnStart() {
    FindByKey();
    NewCarCounterManager::SelectedCarEvent.Add(*this, &GOFollow::SelectedCar);
}

void GOFollow::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &GOFollow::SelectedCar);
}

void GOFollow::SelectedCar(const NewCarCounterManager::CarSettings& /*car*/) {
    // The anchor may belong to the vehicle, so a new selection needs a new search.
    FindByKey();
}

void GOFollow::FindByKey() {
    if (!findByKey) {
        return;
    }
    auto* found = GOTarget::FindTarget(key);
    // A key that finds nothing clears the target, and `OnFrame` then leaves the object where it
    // is; with `findByKey` off the authored target stays.
    target = found ? Engine::Ref<Engine::Transform>(*found) : Engine::Ref<Engine::Transform>{};
}

void GOFollow::OnFrame() {
    if (target) {
        transform().SetPosition(target->Position());
    }
}

void KingKongLevel::OnStart() {
    AnimationBeginningGame::OnAnimationStarting.Add(*this, &KingKongLevel::AnimationStarting);
    AnimationBeginningGame::OnAnimationEnded.Add(*this, &KingKongLevel::AnimationEnded);
    if (kingKong) {
        SetCameraTarget(kingKong->transform());
    }
}

void KingKongLevel::OnDestroy() {
    AnimationBeginningGame::OnAnimationStarting.Remove(*this, &KingKongLevel::AnimationStarting);
    AnimationBeginningGame::OnAnimationEnded.Remove(*this, &KingKongLevel::AnimationEnded);
}

void KingKongLevel::OnFrame() {
    if (!animationEnded && cameraTarget) {
        // Set again each frame, so it replaces the target from `OnStart` and whatever another
        // script chose meanwhile.
        SetCameraTarget(cameraTarget->transform());
    }
}

void KingKongLevel::AnimationStarting() {
    auto* car = LoadedVehicle();
    auto* rider = car ? car->ragdollController.Get() : nullptr;
    if (rider && rider->ragdollMainRigid) {
        SetCameraTarget(rider->ragdollMainRigid->transform());
    }
    // Set even when no rider is found; otherwise `OnFrame` would take the camera back to
    // `cameraTarget` in the next frame.
    animationEnded = true;
}

void KingKongLevel::AnimationEnded() {
    auto* car = LoadedVehicle();
    if (auto* happy = car ? car->happyEndingObject.Get() : nullptr) {
        happy->transform().SetRotation(Engine::Quat::Identity());
    }
}
