/*
 * Moves and turns the ball mode's camera once per late frame, after picking its goals from the
 * follow camera's state. Landing and jump states set target values for offset and zoom; the
 * current values then ease towards them, and their product gives the point the camera is damped
 * to. Event mode runs beside this as a routine and acts only through shared fields: the trigger
 * zoom factor, the follow speed and the switch that freezes the watched point. Position and
 * rotation are applied last, so they use the values of the same frame.
 */
#include "game/presentation/cameras/camera_controller.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"

ENGINE_TYPE(CameraController, Engine::Component,
            FIELDS(oldCamera, target, setDefaultOffsetTargetOnJump, positionOffset, positionOffsetTarget,
                   distanceFactor, distanceCameraFactorTarget, usePos, useRot, followTargetPos, positionOffsetSpeed,
                   distanceFactorSpeed),
            METHODS(ShowEventMode));

namespace {

constexpr float kLandingStartFactor = 0.45f;
constexpr float kLandingCloseFactor = 0.3f;
constexpr float kLandingEarlySeconds = 2.5f;
constexpr float kLandingZoomRate = 0.15f;  ///< Per smoothed second.
constexpr float kLandingEaseSpeed = 2;
constexpr Engine::Vec3 kJumpOffset{0, 4, -4};
constexpr float kOffsetRate = 10;
constexpr float kSmoothTime = 0.02f;  ///< Seconds, at full follow speed.
constexpr float kTurnRate = 10;
constexpr float kEventFollowSpeed = 0.1f;

CameraMove::State FollowState() {
    // Without a follow camera the state reads as start, so neither the landing nor the jump branch
    // runs.
    const CameraMove* follow = CameraMove::Instance();
    return follow ? follow->cameraState : CameraMove::State::start;
}

}  // namespace

void CameraController::OnStart() {
    ClaimInstance();
    if (oldCamera) {
        oldCamera->SetActive(false);
    }
    // The factor is static, so a value left by an event mode cut short would otherwise carry over.
    cameraTriggerDistanceCameraFactor = 1;
}

void CameraController::ChangePositionTargetOffset(Engine::Vec3 offset, bool instant) {
    positionOffsetTarget = offset;
    // Instant skips the easing of the offset only: the camera moves at the next late frame with
    // usePos on, and SetRotation turns it by a single step.
    if (instant) {
        positionOffset = offset;
        SetRotation();
    }
}

void CameraController::ShowEventMode(float duration, float newCameraFactor) {
    StartRoutine(EventMode(duration, newCameraFactor), "EventMode");
}

Engine::Routine CameraController::EventMode(float duration, float newCameraFactor) {
    cameraTriggerDistanceCameraFactor = newCameraFactor;
    followTargetPos = false;
    co_await Engine::GameSeconds{duration};
    // Set after the wait, because OnLateFrame eases this speed back to 1 all the time and would
    // use up the slow start during the hold. From 0.1 the return takes 2.7 seconds.
    cameraFollowSpeed = kEventFollowSpeed;
    followTargetPos = true;
    cameraTriggerDistanceCameraFactor = 1;
}

void CameraController::Landing(float smoothDt) {
    if (landingTime == 0) {
        distanceCameraFactorTarget = kLandingStartFactor;
    }
    landingTime += smoothDt;
    const bool early = landingTime < kLandingEarlySeconds;
    // At 0.15 a second the target goes from 0.45 to 0.3 in one second, holds until 2.5 seconds,
    // then takes another second back to 0.45.
    distanceCameraFactorTarget = Engine::Math::MoveTowards(
        distanceCameraFactorTarget, early ? kLandingCloseFactor : kLandingStartFactor, kLandingZoomRate * smoothDt);
    Engine::Vec3 aim = positionOffsetTarget;
    aim.x = early ? 1.0f : 0.0f;
    positionOffsetTarget = Engine::Vec3::MoveTowards(positionOffsetTarget, aim, smoothDt);
    positionOffsetSpeed = kLandingEaseSpeed;
    distanceFactorSpeed = kLandingEaseSpeed;
}

void CameraController::SetPosition(Engine::Vec3 position) {
    // A lower follow speed lengthens the damping: 0.02 seconds at speed 1, 0.2 seconds at 0.1.
    transform().SetPosition(Engine::Vec3::SmoothDamp(transform().Position(), position, currentVelocityRef,
                                                     kSmoothTime / cameraFollowSpeed, Engine::Time::Delta()));
}

void CameraController::SetRotation() {
    const Engine::Vec3 toTarget = currTargetPosition - transform().Position();
    if (toTarget.Length() <= 1e-5f) {
        return;
    }
    const Engine::Quat look = Engine::Quat::LookRotation(toTarget);
    transform().SetRotation(
        Engine::Quat::Lerp(transform().Rotation(), look, kTurnRate * Engine::Time::SmoothDelta() * cameraFollowSpeed));
}

void CameraController::OnLateFrame() {
    if (!target) {
        return;
    }
    const float smoothDt = Engine::Time::SmoothDelta();
    const CameraMove::State state = FollowState();
    if (state == CameraMove::State::landing) {
        Landing(smoothDt);
    }
    // Rewritten on every jump frame, so an offset set through ChangePositionTargetOffset lasts
    // through a jump only with this switch off.
    if (state == CameraMove::State::jump && setDefaultOffsetTargetOnJump) {
        positionOffsetTarget = kJumpOffset;
    }
    if (followTargetPos) {
        currTargetPosition = target->Position();
    }
    positionOffset =
        Engine::Vec3::MoveTowards(positionOffset, positionOffsetTarget, kOffsetRate * smoothDt * positionOffsetSpeed);
    distanceFactor = Engine::Math::MoveTowards(
        distanceFactor, distanceCameraFactorTarget * landingDistanceCameraFactor * cameraTriggerDistanceCameraFactor,
        distanceFactorSpeed * smoothDt / 3);
    calculateTargetPosition = currTargetPosition + positionOffset * distanceFactor;
    cameraFollowSpeed = Engine::Math::MoveTowards(cameraFollowSpeed, 1, smoothDt / 3);
    // A reset or a skip stops the movement only; the camera still turns to the target.
    if (!GameManager::triggerResetInvoked && !GameManager::skipWasUsed && usePos) {
        SetPosition(calculateTargetPosition);
    }
    if (useRot) {
        SetRotation();
    }
}
