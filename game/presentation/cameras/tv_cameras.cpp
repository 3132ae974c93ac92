/*
 * Places one extra camera relative to the object that CameraMove follows and hands the picture
 * between the two. The controller keeps parallel tables of offset, chase flag and speed, with one
 * index into them; applying a viewpoint turns the follow camera off and passes that row to the
 * camera component. A chasing camera leaves its parent and moves after the target in the late
 * frame, while a riding one becomes the target's child and is carried by the hierarchy.
 */
#include "game/presentation/cameras/tv_cameras.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"

ENGINE_TYPE(TVCamera, Engine::Component, FIELDS(cam, lerpSpeed));
ENGINE_TYPE(TVCamerasController, Engine::Component,
            FIELDS(cameraDeltaPos, lerp, lerpSpeed, cameraName, currentCameraIndex, tvCamera, toggle, cameraNameText),
            METHODS(SwitchCamera, SwitchCameraInEditor));

namespace {

Engine::Transform* FollowedTarget() {
    const CameraMove* follow = CameraMove::Instance();
    return follow ? follow->target.Get() : nullptr;
}

void SetFollowCameraOn(bool on) {
    CameraMove* follow = CameraMove::Instance();
    if (Engine::Camera* camera = follow ? follow->Cam() : nullptr) {
        camera->SetEnabled(on);
    }
}

}  // namespace

void TVCamera::OnCreate() {
    trans = &transform();
    if (!cam) {
        cam = FindInChildren<Engine::Camera>(true);
    }
}

void TVCamera::SetCamera(bool lerp, Engine::Vec3 delta, float speed) {
    lerpSpeed = speed;
    if (cam) {
        cam->SetEnabled(true);
    }
    if (lerp) {
        // Detached, so the target's motion reaches this camera only through the chase in
        // OnLateFrame and isn't added a second time by the hierarchy.
        transform().SetParent(nullptr);
        lerpTargetDelta = delta;
        transform().SetRotation(Engine::Quat::Identity());
        chasing_ = true;
        return;
    }
    chasing_ = false;
    if (Engine::Transform* target = FollowedTarget()) {
        transform().SetParent(target, false);
        transform().SetLocalPose(delta, Engine::Quat::Identity());
    }
}

void TVCamera::OnLateFrame() {
    Engine::Transform* target = FollowedTarget();
    if (!chasing_ || !target) {
        return;
    }
    lerpTargetPos = target->TransformPoint(lerpTargetDelta);
    // Closes a share of the remaining gap: speed 12 with a 0.02 s frame covers 0.24 of it.
    transform().SetPosition(
        Engine::Vec3::Lerp(transform().Position(), lerpTargetPos, lerpSpeed * Engine::Time::Delta()));
    // When the two points coincide there is no direction to look along, so the last rotation
    // stays.
    if ((target->Position() - transform().Position()).Length() > 1e-5f) {
        transform().LookAt(target->Position());
    }
}

void TVCamerasController::OnCreate() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &TVCamerasController::HandleStartGameplay);
    }
    ShowName();
}

void TVCamerasController::OnDestroy() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &TVCamerasController::HandleStartGameplay);
    }
}

// The shortest table sets the limit, so an index below it is valid in all three. Names aren't
// counted here; ShowName checks their size itself.
int TVCamerasController::Count() const {
    return static_cast<int>(std::min({cameraDeltaPos.size(), lerp.size(), lerpSpeed.size()}));
}

void TVCamerasController::ShowName() {
    if (cameraNameText && currentCameraIndex >= 0 && currentCameraIndex < static_cast<int>(cameraName.size())) {
        cameraNameText->SetText(cameraName[static_cast<size_t>(currentCameraIndex)]);
    }
}

void TVCamerasController::HandleStartGameplay() {
    if (toggle && toggle->IsOn() && tvCamera) {
        tvCamera->object().SetActive(true);
        ApplyTVCamera();
    }
}

void TVCamerasController::ApplyTVCamera() {
    if (!tvCamera || currentCameraIndex < 0 || currentCameraIndex >= Count()) {
        return;
    }
    SetFollowCameraOn(false);
    const auto i = static_cast<size_t>(currentCameraIndex);
    tvCamera->SetCamera(lerp[i] != 0, cameraDeltaPos[i], lerpSpeed[i]);
}

// Changes the index and the name but not the view, which HandleStartGameplay applies when a run
// starts. The lower limit of 1 keeps the remainder defined when there are no names.
void TVCamerasController::SwitchCamera() {
    const int n = std::max(1, static_cast<int>(cameraName.size()));
    currentCameraIndex = (currentCameraIndex + 1) % n;
    ShowName();
}

// Applies the change at once. With three rows the index runs 0, 1, 2, -1, 0; with none it goes to
// -1.
void TVCamerasController::SwitchCameraInEditor() {
    const int n = Count();
    currentCameraIndex = currentCameraIndex + 1 >= n ? -1 : currentCameraIndex + 1;
    ShowName();
    if (currentCameraIndex >= 0) {
        if (tvCamera) {
            tvCamera->SetEnabled(true);
            tvCamera->object().SetActive(true);
        }
        ApplyTVCamera();
        return;
    }
    if (tvCamera) {
        tvCamera->SetEnabled(false);
        tvCamera->object().SetActive(false);
    }
    SetFollowCameraOn(true);
}
