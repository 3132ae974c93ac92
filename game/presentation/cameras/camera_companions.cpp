/*
 * Adjusts the follow camera and the far clip distance from components placed in a scene.
 * CameraParameters copies values into CameraMove, mostly where a matching flag is on: the bulk at
 * start, the finish offset for a loss when gameplay stops, and the follow speed and jump offsets
 * after the intro. CameraFarPerLevel writes its distance once at creation. CameraRotateInputIgnore
 * raises CameraMove::BlockRotateInput on a press and lowers it on release, and the drag-to-look
 * reads that flag.
 */
#include "game/presentation/cameras/camera_companions.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_trigger.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"

ENGINE_TYPE(CameraParameters, Engine::Component,
            FIELDS(changeFarClipPlane, newFarClipPlane, changePhysicsCamera, enablePhysicsCamera,
                   allowChangeDisableAutoRotation, disableAutoRotation, useRotationEuler0, rotationEuler0,
                   changeCameraDeltaVector0, deltaVector0, changeCameraDeltaVector1, deltaVector1,
                   changeCameraDeltaVector2, deltaVector2, changeCameraDeltaVector1OnJump, deltaVector1OnJump,
                   changeCameraDeltaVector2OnJump, deltaVector2OnJump, autorotationSpeedCamera, USECameraLerp,
                   cameraLerpSpeed, changeCameraLerpOnJump, startCameraLerpSpeedOnJump, targetCameraLerpSpeedOnJump,
                   changeCameraLerpDurationOnJump, cameraLerpCurve, changeCustomStartCameraRotation,
                   customStartCameraRotationEuler, changeSorvaneFinishTargetDelta, sorvaneFinishTargetDelta,
                   changeSorvaneFinishTargetDeltaOnLose, sorvaneFinishTargetDeltaOnLose,
                   changeFinishTargetRotationEuler, finishTargetRotationEuler,
                   changeFlyingAndLandingTargetRotationEuler, flyingAndLandingTargetRotationEuler));
ENGINE_TYPE(CameraFarPerLevel, Engine::Component, FIELDS(customCameraFar));
ENGINE_TYPE(CameraRotateInputIgnore, Engine::Component, METHODS(ForcePointerDown, ForcePointerUp));

namespace {

constexpr float kChangeDeltaDelay = 0.7f;  ///< Game seconds after the intro.

}  // namespace

void CameraParameters::OnCreate() {
    CameraMove* follow = CameraMove::Instance();
    if (follow && useRotationEuler0) {
        follow->rotationEuler0 = rotationEuler0;
    }
    // The body is destroyed just when the change is asked for and physics is off; other
    // combinations leave it.
    if (follow && changePhysicsCamera && !enablePhysicsCamera) {
        if (auto* body = follow->GetComponent<Engine::Body>()) {
            Engine::Destroy(*body);
        }
    }
    AnimationBeginningGame::OnAnimationEnded.Add(*this, &CameraParameters::AnimationEnded);
}

// The manager's event is left only if OnStart joined it, since this object may be destroyed before
// its start or outlive the manager.
void CameraParameters::OnDestroy() {
    AnimationBeginningGame::OnAnimationEnded.Remove(*this, &CameraParameters::AnimationEnded);
    if (GameManager* manager = GameManager::Instance(); manager && listensToGameManager_) {
        manager->OnGameplayStop.Remove(*this, &CameraParameters::HandleGameplayStop);
    }
}

void CameraParameters::OnStart() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameplayStop.Add(*this, &CameraParameters::HandleGameplayStop);
        listensToGameManager_ = true;
    }
    // A static value with no flag to skip it: it is set even without a follow camera, and
    // MoveJumpOrLanding scales its turning step by it.
    CameraMove::AutoRotationSpeed = autorotationSpeedCamera;
    CopySettings();
}

void CameraParameters::CopySettings() {
    CameraMove* follow = CameraMove::Instance();
    if (!follow) {
        return;
    }
    if (allowChangeDisableAutoRotation) {
        follow->disableAutoRotation = disableAutoRotation;
    }
    if (useRotationEuler0) {
        follow->rotationEuler0 = rotationEuler0;
    }
    if (changeCameraDeltaVector0) {
        follow->deltaVector0 = deltaVector0;
        // Moves the camera at once; otherwise it would stay at its old offset until a state moved
        // it.
        if (follow->camTrans) {
            follow->camTrans->SetLocalPosition(deltaVector0);
        }
    }
    if (changeCameraDeltaVector1) {
        follow->deltaVector1 = deltaVector1;
    }
    if (changeCameraDeltaVector2) {
        follow->deltaVector2 = deltaVector2;
    }
    // The flag switches UpdatePosMethod from SmoothDamp to its lerp, the form that reads
    // CameraLerpSpeed.
    if (USECameraLerp) {
        follow->CameraLerpSpeed = cameraLerpSpeed;
        follow->useLerpUpdatePosMethod = true;
    }
    if (changeCustomStartCameraRotation) {
        follow->useCustomStartCameraRotation = true;
        follow->customStartCameraRotationEuler = customStartCameraRotationEuler;
    }
    if (changeSorvaneFinishTargetDelta) {
        follow->sorvaneFinishTargetDelta = sorvaneFinishTargetDelta;
    }
    if (changeFinishTargetRotationEuler) {
        follow->finishTargetRotationEuler = finishTargetRotationEuler;
    }
    if (changeFlyingAndLandingTargetRotationEuler) {
        follow->flyingAndLandingTargetRotationEuler = flyingAndLandingTargetRotationEuler;
    }
    if (changeFarClipPlane && follow->Cam()) {
        follow->Cam()->farClip = newFarClipPlane;
    }
}

void CameraParameters::HandleGameplayStop() {
    CameraMove* follow = CameraMove::Instance();
    // win is read as the event arrives, so it must hold the result before the gameplay stop is
    // announced.
    if (follow && !GameManager::win && changeSorvaneFinishTargetDeltaOnLose) {
        follow->sorvaneFinishTargetDelta = sorvaneFinishTargetDeltaOnLose;
    }
}

void CameraParameters::AnimationEnded() {
    CameraMove* follow = CameraMove::Instance();
    if (changeCameraLerpOnJump && follow && object().ActiveInHierarchy()) {
        follow->useLerpUpdatePosMethod = true;
        // A second intro end restarts the ramp; two at once would write different speeds to the
        // same field.
        StopRoutine("RampLerpSpeed");
        StartRoutine(RampLerpSpeed(), "RampLerpSpeed");
    }
    // Scheduled even when the ramp is not. A call still pending is dropped first, so the change
    // comes once, 0.7 seconds after the latest event.
    CancelCalls("ChangeCameraDelta");
    CallLater("ChangeCameraDelta", kChangeDeltaDelay, [this] { ChangeCameraDelta(); });
}

Engine::Routine CameraParameters::RampLerpSpeed() {
    const float start = startCameraLerpSpeedOnJump;
    if (CameraMove* follow = CameraMove::Instance()) {
        follow->CameraLerpSpeed = start;
    }
    float t = 0;
    while (true) {
        co_await Engine::NextFrame{};
        // Fetched again after each wait, since the camera may be gone by then; the ramp then ends.
        CameraMove* follow = CameraMove::Instance();
        if (!follow) {
            co_return;
        }
        t += Engine::Time::Delta();
        // Writes the exact target whatever the curve gives at its end. A duration of 0 ends here
        // on the first frame after the start.
        if (t >= changeCameraLerpDurationOnJump) {
            follow->CameraLerpSpeed = targetCameraLerpSpeedOnJump;
            co_return;
        }
        const float progress = changeCameraLerpDurationOnJump > 0 ? t / changeCameraLerpDurationOnJump : 1.0f;
        // From 0.1 to 0.5 over 2 seconds, after 1 second with a curve value of 0.5, the speed is
        // 0.3.
        follow->CameraLerpSpeed =
            Engine::Math::Lerp(start, targetCameraLerpSpeedOnJump, cameraLerpCurve.Evaluate(progress));
    }
}

void CameraParameters::ChangeCameraDelta() {
    CameraMove* follow = CameraMove::Instance();
    if (!follow) {
        return;
    }
    if (changeCameraDeltaVector1OnJump) {
        follow->deltaVector1 = deltaVector1OnJump;
    }
    if (changeCameraDeltaVector2OnJump) {
        follow->deltaVector2 = deltaVector2OnJump;
    }
}

void CameraFarPerLevel::OnCreate() {
    const std::vector<Engine::Camera*> cameras = Engine::Camera::AllCameras();
    if (cameras.empty()) {
        return;
    }
    if (Engine::SceneObject* main = Engine::SceneObject::FindWithTag(CameraMove::MainCameraTag)) {
        // A tagged object without a camera falls through to the loop, which sets the perspective
        // cameras and leaves orthographic ones alone.
        if (auto* camera = main->GetComponent<Engine::Camera>()) {
            camera->farClip = customCameraFar;
            return;
        }
    }
    for (Engine::Camera* camera : cameras) {
        if (!camera->orthographic) {
            camera->farClip = customCameraFar;
        }
    }
}

Engine::EventTrigger* CameraRotateInputIgnore::Trigger() {
    // A failed search is not kept, so a trigger added later is still found.
    if (!eventTrigger_) {
        eventTrigger_ = GetComponent<Engine::EventTrigger>();
    }
    return eventTrigger_.Get();
}

// One static flag serves all such zones, so the latest press or release decides.
void CameraRotateInputIgnore::OnPointerDown(Engine::PointerEventData& /*data*/) {
    CameraMove::BlockRotateInput = true;
}

void CameraRotateInputIgnore::OnPointerUp(Engine::PointerEventData& /*data*/) {
    CameraMove::BlockRotateInput = false;
}

// A replay reaches every pointer handler of the object, this zone's own as well.
void CameraRotateInputIgnore::ForcePointerDown() {
    // Without an EventTrigger nothing is replayed and the flag stays as it was.
    if (Engine::EventTrigger* trigger = Trigger()) {
        Engine::PointerEventData data;
        trigger->OnPointerDown(data);
        OnPointerDown(data);
    }
}

void CameraRotateInputIgnore::ForcePointerUp() {
    if (Engine::EventTrigger* trigger = Trigger()) {
        Engine::PointerEventData data;
        trigger->OnPointerUp(data);
        OnPointerUp(data);
    }
}
