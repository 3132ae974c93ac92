/*
 * Moves the game camera each late frame towards an anchor and turns it towards a rotation chosen
 * by the current preset. InitCameraAfterLevelLoad has to run first; until then the frame update,
 * the preset switch and the train change do nothing. Applying a preset places a shared target
 * transform on the train or the level, and OnLateFrame then eases the camera after it. Forced
 * transforms, when set, take the place of the target or of the point looked at. A finger turning
 * the view suspends the automatic turn for that frame.
 */
#include "game/delivery/train_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_container.hpp"

ENGINE_TYPE(TrainCamera::CameraSettings, Engine::NoBase,
            FIELDS(setPatentToTrain, allowMove, initLocalPosition, initLocalRotation, dynamicRotationFromSpeed,
                   initLocalRotationSpeed100Percent, forceGlobalRotation, lookAtTarget,
                   lookAtTargetForwardDeltaCurrentSpeedMultiplier, FOV));
ENGINE_TYPE(TrainCamera, Engine::Component,
            FIELDS(mainCamera, cameraTargetIntermediaryTransform, intermediarySpeedFactor, levelParentTrans,
                   cameraIndexTxt, swipeSpeed, pinchSpeed, minZoom, maxZoom, initPositionDelta, initRotationDelta,
                   cameraSettings),
            METHODS(SwitchCamera));
ENGINE_TYPE(TrainCamera2, Engine::Component, FIELDS());
ENGINE_TYPE(TrainCameraController, Engine::Component,
            FIELDS(swipeSpeed, factor, useRotationFromRailcar, checkButtonUp, trans, touchDownTime));

namespace {

// Looked up afresh on each call, so a changed main train is picked up at once. Callers must handle
// null.
TrainContainer* MainTrain() {
    auto* manager = TrainGameManager::Instance();
    return manager ? manager->mainTrain.Get() : nullptr;
}

Engine::Transform* FirstRailcar() {
    auto* train = MainTrain();
    if (!train || train->railcars.empty() || !train->railcars.front()) {
        return nullptr;
    }
    return &train->railcars.front()->transform();
}

// The clamp makes a long frame land on the goal instead of passing it: 0.5 s at speed 4 gives 2,
// taken as 1.
Engine::Quat BlendTo(Engine::Quat from, Engine::Quat to, float t) {
    return Engine::Quat::Slerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

// Null for an empty list or an index out of range. The pointer leads into cameraSettings, so don't
// hold it across a change to that list.
const TrainCamera::CameraSettings* TrainCamera::CurrentCameraSettings() const {
    if (currentCameraSettingsIndex < 0 || static_cast<size_t>(currentCameraSettingsIndex) >= cameraSettings.size()) {
        return nullptr;
    }
    return &cameraSettings[static_cast<size_t>(currentCameraSettingsIndex)];
}

float TrainCamera::FieldOfView() const {
    return mainCamera ? mainCamera->fieldOfView : 60.0f;
}

void TrainCamera::SetFieldOfView(float fov) {
    if (mainCamera) {
        mainCamera->fieldOfView = fov;
    }
}

void TrainCamera::InitCameraAfterLevelLoad() {
    initialised = true;
    trans = Engine::Ref<Engine::Transform>(&transform());
    if (auto* first = FirstRailcar()) {
        // The offsets are in the first railcar's own space, so the camera starts in the same place
        // relative to it whichever way the track points. This is a jump, not an easing.
        transform().SetPose(first->TransformPoint(initPositionDelta), first->Rotation() * Engine::Quat::Euler(initRotationDelta));
    }
    // Starts the blend from the present rotation, so the first frames don't swing from a stale
    // one.
    targetTransRotation = transform().Rotation();
    ApplyCurrentCameraSettings();
}

void TrainCamera::ApplyCurrentCameraSettings() {
    const auto* preset = CurrentCameraSettings();
    if (!preset) {
        return;
    }
    if (!cameraTargetIntermediaryTransform) {
        cameraTargetIntermediaryTransform =
            Engine::Ref<Engine::Transform>(&Engine::SceneObject::Create("CameraTargetIntermediaryTransform").transform());
    }
    // The level parent is also the fallback when the preset wants the train but there is no train
    // or it has no child.
    Engine::Transform* parent = levelParentTrans.Get();
    if (preset->setPatentToTrain) {
        if (auto* train = MainTrain(); train && train->object().ChildCount() > 0) {
            parent = &train->object().Child(0).transform();
        }
    }
    auto& target = *cameraTargetIntermediaryTransform;
    // Parent first, then the local pose: the preset's position and angles are relative to the new
    // parent.
    target.SetParent(parent, false);
    target.SetLocalPosition(preset->initLocalPosition);
    target.SetLocalEulerAngles(preset->initLocalRotation);
    SetFieldOfView(preset->FOV);
    Delivery::SetText(cameraIndexTxt.Get(), std::to_string(currentCameraSettingsIndex + 1));
}

// Moves the target over to the new train. Before initialisation this can be skipped, because
// InitCameraAfterLevelLoad applies the preset itself.
void TrainCamera::UpdatedMainTrain() {
    if (initialised) {
        ApplyCurrentCameraSettings();
    }
}

void TrainCamera::SwitchCamera() {
    if (!initialised || cameraSettings.empty()) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::buttonDown);
    // Wraps round: with three presets the index runs 0, 1, 2, 0. The empty list is refused above,
    // which also avoids a division by zero.
    currentCameraSettingsIndex = (currentCameraSettingsIndex + 1) % static_cast<int>(cameraSettings.size());
    ApplyCurrentCameraSettings();
}

void TrainCamera::HandleTouches(const CameraSettings& preset, float dt) {
    // A stopped clock also blocks touches, so the view can't be turned or zoomed while the game is
    // paused.
    if (!preset.allowMove || Engine::Time::Scale() <= 0) {
        return;
    }
    const int touches = Engine::Input::TouchCount();
    if (touches == 1 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Moved) {
        // Across the picture: in the mirrored one the view still turns the way the finger drags the world.
        const auto touch = Engine::Input::GetTouch(0);
        Engine::Vec2 delta = touch.deltaPosition;
        if (const auto* camera = mainCamera.Get()) {
            delta = camera->ScreenToPicturePoint(touch.position) -
                    camera->ScreenToPicturePoint(touch.position - touch.deltaPosition);
        }
        // At most 1.5 degrees a frame on each axis: with swipeSpeed 0.1 a 40 pixel move would give
        // 4 and is cut to 1.5.
        const float x = std::clamp(delta.y * swipeSpeed, -1.5f, 1.5f);
        const float y = std::clamp(-delta.x * swipeSpeed, -1.5f, 1.5f);
        transform().Rotate({x, y, 0});
        cameraRotateInProgress = true;
    } else if (touches == 2) {
        const auto a = Engine::Input::GetTouch(0);
        const auto b = Engine::Input::GetTouch(1);
        // Rebuilds last frame's finger distance from the deltas. Spreading from 200 to 250 pixels
        // at pinchSpeed 0.08 changes the field of view by -4 degrees, which zooms in.
        const float before = Engine::Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = Engine::Vec2::Distance(a.position, b.position);
        SetFieldOfView(std::clamp(FieldOfView() + (before - now) * pinchSpeed, minZoom, maxZoom));
    } else if (FieldOfView() != preset.FOV) {
        // Without a pinch or a moving finger the zoom drifts back to the preset. The easing alone
        // would only creep closer, so the last 0.1 degree is snapped.
        const float fov = Engine::Math::Lerp(FieldOfView(), preset.FOV, std::clamp(dt, 0.0f, 1.0f));
        SetFieldOfView(std::fabs(fov - preset.FOV) < 0.1f ? preset.FOV : fov);
    }
}

void TrainCamera::OnLateFrame() {
    if (!initialised) {
        return;
    }
    // Must be cleared before HandleTouches, which sets it again if a finger turns the view this
    // frame.
    cameraRotateInProgress = false;
    if (!cameraTargetIntermediaryTransform) {
        ApplyCurrentCameraSettings();
    }
    const auto* preset = CurrentCameraSettings();
    // The target is checked again because ApplyCurrentCameraSettings creates none without a valid
    // preset.
    if (!preset || !cameraTargetIntermediaryTransform) {
        return;
    }
    const float dt = Engine::Time::Delta();
    HandleTouches(*preset, dt);
    // The share of the remaining distance covered this frame: 0.02 s at speed 4 closes 8% of it.
    const float follow = std::clamp(dt * intermediarySpeedFactor, 0.0f, 1.0f);
    const Engine::Transform& anchor =
        forcedStaticIntermediaryTransform ? *forcedStaticIntermediaryTransform : *cameraTargetIntermediaryTransform;
    transform().SetPosition(Engine::Vec3::Lerp(transform().Position(), anchor.Position(), follow));
    const auto* train = MainTrain();
    const float speed = train ? train->currentSpeed : 0.0f;
    // Speed serves as a fraction of full speed, so 0.5 gives angles halfway between the two. The
    // result shows when the view takes its rotation from the target, in the last branch below.
    if (preset->dynamicRotationFromSpeed) {
        cameraTargetIntermediaryTransform->SetLocalEulerAngles(Engine::Vec3::LerpUnclamped(
            preset->initLocalRotation, preset->initLocalRotationSpeed100Percent, std::clamp(speed, 0.0f, 1.0f)));
    }
    const auto* first = FirstRailcar();
    // The order sets the priority: a forced point, then the railcar, then fixed world angles, then
    // the anchor's own rotation.
    if (forcedLookAtTransform) {
        // Measured from the anchor, not from the camera, so the direction is already right for
        // where the camera will arrive.
        const Engine::Vec3 from = anchor.Position();
        targetTransRotation = Engine::Quat::LookRotation(forcedLookAtTransform->Position() - from);
    } else if (preset->lookAtTarget && first) {
        Engine::Vec3 point = first->Position();
        if (preset->lookAtTargetForwardDeltaCurrentSpeedMultiplier != 0) {
            point += first->Forward() * (preset->lookAtTargetForwardDeltaCurrentSpeedMultiplier * speed);
        }
        directionToLookAt = point - cameraTargetIntermediaryTransform->Position();
        targetTransRotation = Engine::Quat::LookRotation(directionToLookAt);
    } else if (preset->forceGlobalRotation) {
        targetTransRotation = Engine::Quat::Euler(preset->initLocalRotation);
    } else {
        // Smoothed here and again when applied below, so turns of the anchor reach the view more
        // softly than in the other branches.
        targetTransRotation = BlendTo(targetTransRotation, anchor.Rotation(), dt * intermediarySpeedFactor);
    }
    if (!cameraRotateInProgress) {
        transform().SetRotation(BlendTo(transform().Rotation(), targetTransRotation, dt * intermediarySpeedFactor));
    }
}
