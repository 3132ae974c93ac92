// The first-person camera of a flying rider: it glides from the follow camera into the rider's eyes, then leans
// and zooms with the player's input until the rider is released.
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/presentation/camera_move.hpp"

using Engine::Quat;
using Engine::Time;
using Engine::Vec3;

namespace {

constexpr float kPressedPitch = 30;     ///< Degrees the camera leans down while the player presses.
constexpr float kPressedZoom = 1.175f;  ///< Field of view while pressing, over the camera's own.
constexpr float kZoomRate = 3;          ///< Per second.
constexpr float kNoTime = 0.001f;       ///< Seconds below which a delay or a glide is skipped.

Engine::Camera* FollowCamera() {
    auto* move = CameraMove::Instance();
    return move ? move->Cam() : nullptr;
}

}  // namespace

void RagdollController::PrepareCameraFPV() {
    isAnimatingCameraFPV = false;
    canUseCameraFPV = static_cast<bool>(cameraFPV);
    if (canUseCameraFPV) {
        cameraTransFPV = &cameraFPV->transform();
        cameraFPV->object().SetActive(false);
    }
}

void RagdollController::EnableCameraFPV() {
    if (canUseCameraFPV) {
        StartRoutine(CorEnableCameraFPV(), "CorEnableCameraFPV");
    }
}

void RagdollController::DisableCameraFPV() {
    if (!canUseCameraFPV) {
        return;
    }
    // Stopped also while it still waits out its delay, so that a released rider never gets the camera.
    StopRoutine("CorEnableCameraFPV");
    if (!cameraFPV || !cameraFPV->object().ActiveSelf()) {
        return;
    }
    cameraFPV->object().SetActive(false);
    if (auto* follow = FollowCamera()) {
        follow->SetEnabled(true);
    }
}

Engine::Routine RagdollController::CorEnableCameraFPV() {
    if (!canUseCameraFPV || !cameraFPV) {
        co_return;
    }
    isAnimatingCameraFPV = true;
    if (cameraDelayFPV > kNoTime) {
        co_await Engine::RealSeconds{cameraDelayFPV};
    }
    Engine::Camera* follow = FollowCamera();
    const float startFOV = follow ? follow->fieldOfView : cameraFPV->fieldOfView;
    defaultFieldOfViewFPV = cameraFPV->fieldOfView;
    Engine::Transform& node = *cameraTransFPV;
    if (follow) {
        node.SetPosition(follow->transform().Position());
        node.SetRotation(follow->transform().Rotation());
    }
    cameraFPV->fieldOfView = startFOV;
    cameraFPV->object().SetActive(true);
    if (follow) {
        follow->SetEnabled(false);
    }
    const Vec3 startPos = node.LocalPosition();
    const Quat startRot = node.LocalRotation();
    const double startTime = Time::GameTime();
    if (cameraTransitionTimeFPV > kNoTime) {
        while (Time::GameTime() <= startTime + cameraTransitionTimeFPV) {
            const float a =
                cameraFactorCurve.Evaluate(static_cast<float>(Time::GameTime() - startTime) / cameraTransitionTimeFPV);
            const float d = Engine::Math::Clamp(a, 0.0f, 1.0f);
            node.SetLocalPosition(startPos + (vec3zero - startPos) * d);
            node.SetLocalRotation(Quat::Lerp(startRot, quaternionZero, a));
            cameraFPV->fieldOfView = startFOV + (defaultFieldOfViewFPV - startFOV) * d;
            co_await Engine::NextFrame();
        }
    }
    node.SetLocalPosition(vec3zero);
    node.SetLocalRotation(quaternionZero);
    cameraFPV->fieldOfView = defaultFieldOfViewFPV;
    isAnimatingCameraFPV = false;
}

void RagdollController::CameraPressedStep() {
    targetCameraRotationFPV.x = kPressedPitch;
    CameraStep(cameraInputPositionFPV, kPressedZoom * defaultFieldOfViewFPV);
}

void RagdollController::CameraReleasedStep() {
    targetCameraRotationFPV.x = 0;
    CameraStep(vec3zero, defaultFieldOfViewFPV);
}

void RagdollController::CameraStep(Vec3 towardPosition, float towardFieldOfView) {
    if (!cameraFPV || !cameraTransFPV) {
        return;
    }
    Engine::Transform& node = *cameraTransFPV;
    const float blend = Time::Delta() * currentRotationLerpSpeed;
    const float s = Engine::Math::Clamp(blend, 0.0f, 1.0f);
    const float z = Engine::Math::Clamp(kZoomRate * Time::Delta(), 0.0f, 1.0f);
    node.SetLocalPosition(Vec3::Lerp(node.LocalPosition(), towardPosition, s));
    node.SetLocalRotation(Quat::Slerp(node.LocalRotation(), Quat::Euler(targetCameraRotationFPV), blend));
    cameraFPV->fieldOfView = Engine::Math::Lerp(cameraFPV->fieldOfView, towardFieldOfView, z);
}
