/*
 * Chases the rider's main body with a camera of its own while the follow camera is switched off. A
 * start routine waits for the roster, the follow camera, the splash screen and chosen boards, then
 * starts the opening and lets the frame update run. The opening and the frame update work together
 * through shared fields: the routine eases the offset and its progress factor, and the update
 * moves the camera to the target plus that offset and chooses where it looks. After a hit the
 * offset and rotation tilt to new values. At the finish the camera either hands over to the follow
 * camera or eases to a closing offset and field of view.
 */
#include "game/presentation/cameras/camera_pov.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(CameraPOV, Engine::Component,
            FIELDS(waitForSplashScreen, disableObjectOnInput, speed, delta, dontSwitchToNormalCamAtGameplayEnd,
                   rotateToUpAfterHit, rotateToUpAfterHitSpeed, rotateToUpAfterHitDelay, afterHitRotationEuler,
                   afterHitDelta, afterFinishDelta, afterFinishFOV, finishFOVChangeSpeed, finishDeltaChangeSpeed,
                   playAnimFromSceneTargetToPlayerOnFirstAttemptAtLevelIndex,
                   playAnimFromSceneTargetToPlayerCanvasToDisabled, startCameraDelta0, startCameraDelta1,
                   startCameraAnimSpeed, myCam, allwaysLookAtTargetAndIgnoreFixedRotationAfterStartRotation,
                   waitOnBoards));

namespace {

constexpr float kPollSeconds = 0.1f;      ///< Real seconds between looks for the roster and the camera.
constexpr float kResetSlowdown = 8;       ///< Chase rate lost per second after a reset trigger.
constexpr float kNormalRotationRate = 4;  ///< Per second.
// The opening eases towards a value just above 1 because an ease towards 1 itself would only creep
// up on it. With 1.01 the factor passes 1 after about 4.6 seconds at an animation speed of 1.
constexpr float kOpeningEnd = 1.01f;

RearWheelDrive* LoadedVehicle() {
    NewCarCounterManager* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}

void SetFollowCameraOn(bool on) {
    CameraMove* follow = CameraMove::Instance();
    // Only the camera component is switched, so CameraMove itself is left alone and Finish can
    // still read its state.
    if (Engine::Camera* camera = follow ? follow->Cam() : nullptr) {
        camera->SetEnabled(on);
    }
}

void LookAt(Engine::Transform& trans, Engine::Vec3 point) {
    // A point at the camera's own position gives no direction to look in, so the rotation is kept.
    if ((point - trans.Position()).Length() > 1e-5f) {
        trans.LookAt(point);
    }
}

}  // namespace

void CameraPOV::OnStart() {
    const auto& firstAttempt = playAnimFromSceneTargetToPlayerOnFirstAttemptAtLevelIndex;
    const int level = LevelSelectController::CurrentSelectedLevelIndex();
    if (!firstAttempt.empty() && level >= 0 && level < static_cast<int>(firstAttempt.size()) &&
        firstAttempt[static_cast<size_t>(level)]) {
        // A ticked level replaces the authored switch: the animation plays only while the level
        // has no attempts. Levels unticked or beyond the list keep the switch as authored.
        playAnimFromSceneTargetToPlayer = GameManager::AttemptsPerLevel() == 0;
    }
    chasing_ = false;
    trans = &transform();
    // Taken before anything turns the camera; both the return after the opening and the tilt after
    // a hit start from this rotation.
    defaultRotation = transform().Rotation();
    StartRoutine(StartSequence(), "Start");
}

// The rider's main body, once the roster has loaded a vehicle with a rider.
bool CameraPOV::FindTarget() {
    RearWheelDrive* vehicle = LoadedVehicle();
    RagdollController* rider = vehicle ? vehicle->ragdollController.Get() : nullptr;
    Engine::Body* body = rider ? rider->ragdollMainRigid.Get() : nullptr;
    target = body ? &body->transform() : nullptr;
    return static_cast<bool>(target);
}

void CameraPOV::SetCanvases(bool enabled) {
    for (const auto& canvas : playAnimFromSceneTargetToPlayerCanvasToDisabled) {
        if (canvas) {
            canvas->SetEnabled(enabled);
        }
    }
}

bool CameraPOV::WaitingOnBoard() const {
    // With no board manager there is nothing to wait for, and the start goes on.
    const BoardManager* boards = BoardManager::Instance();
    return boards && std::any_of(waitOnBoards.begin(), waitOnBoards.end(),
                                 [&](BoardManager::Board board) { return boards->CurrentBoardIs(board); });
}

Engine::Routine CameraPOV::StartSequence() {
    while (!NewCarCounterManager::Instance()) {
        co_await Engine::RealSeconds{kPollSeconds};
    }
    while (!CameraMove::Instance()) {
        co_await Engine::RealSeconds{kPollSeconds};
    }
    FindTarget();
    SetFollowCameraOn(false);
    if (rotateToUpAfterHit) {
        afterHitRotation = Engine::Quat::Euler(afterHitRotationEuler);
    }
    SceneTarget* goal = SceneTarget::Ins();
    if (playAnimFromSceneTargetToPlayer && target && goal) {
        // Shifts the start offset so that target plus offset lands beside the goal. With the
        // target at z 0, the goal at z 100 and an offset of z -10, the offset becomes 90, which is
        // 10 short of the goal.
        startCameraDelta0 -= target->Position() - goal->transform().Position();
        transform().SetPosition(target->Position() + startCameraDelta0);
        SetCanvases(false);
    }
    if (waitForSplashScreen) {
        co_await Engine::While{[] { return StartLogoController::IsShowed; }};
    }
    if (!waitOnBoards.empty()) {
        co_await Engine::While{[this] { return WaitingOnBoard(); }};
    }
    if (target) {
        transform().SetPosition(target->Position() + delta);
    }
    StartRoutine(Opening(), "Opening");
    // Until this is set OnFrame does nothing, so the chase cannot disturb the placement above.
    chasing_ = true;
}

Engine::Routine CameraPOV::Opening() {
    startRotattionFactor = 0;
    for (int frame = 0;; ++frame) {
        startRotattionFactor +=
            (kOpeningEnd - startRotattionFactor) * Engine::Math::Clamp01(Engine::Time::Delta() * startCameraAnimSpeed);
        delta = Engine::Vec3::Lerp(startCameraDelta0, startCameraDelta1, Engine::Math::Clamp01(startRotattionFactor));
        // A hit during the opening ends it at once and puts the offset at its end value, so this
        // loop no longer overwrites the offset that the tilt is changing.
        if (frame > 0 && hitTime > 0) {
            delta = startCameraDelta1;
            break;
        }
        if (frame > 0 && startRotattionFactor >= 1) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    lerpToNormalRotation = true;
    if (playAnimFromSceneTargetToPlayer) {
        // From here on OnFrame looks straight at the target instead of blending from the goal.
        playAnimFromSceneTargetToPlayer = false;
        SetCanvases(true);
    }
}

bool CameraPOV::Finish(float unscaledDt) {
    CameraMove* follow = CameraMove::Instance();
    // Latched, so the finish stays in force even if the follow camera later changes state.
    finishState = finishState || (follow && follow->cameraState == CameraMove::State::finish);
    if (!finishState) {
        return false;
    }
    if (!dontSwitchToNormalCamAtGameplayEnd) {
        SetFollowCameraOn(true);
        object().SetActive(false);
        return true;
    }
    // Unscaled time keeps the closing move at its own pace when game time is slowed or stopped.
    delta = Engine::Vec3::MoveTowards(delta, afterFinishDelta, unscaledDt * finishDeltaChangeSpeed);
    if (finishDeltaChangeSpeed > 0) {
        // Easing towards -0.1 and cutting at 0 brings the speed to a real stop; a speed of 1 gets
        // there in about 24 seconds.
        finishDeltaChangeSpeed = std::max(0.0f, Engine::Math::Lerp(finishDeltaChangeSpeed, -0.1f, 0.1f * unscaledDt));
    }
    if (myCam) {
        myCam->fieldOfView =
            Engine::Math::MoveTowards(myCam->fieldOfView, afterFinishFOV, unscaledDt * finishFOVChangeSpeed);
    }
    finishFOVChangeSpeed = std::max(0.0f, Engine::Math::Lerp(finishFOVChangeSpeed, -0.1f, 0.1f * unscaledDt));
    return true;
}

void CameraPOV::AdvanceTilt(float dt) {
    // The weight grows with each call and acts on the offset already moved, so the pull builds up:
    // weights of 0.1, 0.2 and 0.3 leave 0.9 * 0.8 * 0.7, about half, of the distance.
    delta = Engine::Vec3::Lerp(delta, afterHitDelta, afterHitRotationFactor);
    afterHitRotationFactor += dt * rotateToUpAfterHitSpeed;
}

void CameraPOV::OnFrame() {
    if (!chasing_) {
        return;
    }
    const float dt = Engine::Time::Delta();
    if (disableObjectOnInput && Engine::Input::GetMouseButton(0)) {
        object().SetActive(false);
        return;
    }
    // The rider may not have been loaded when the start routine looked, so the search is repeated
    // each frame until it succeeds.
    if (!target && !FindTarget()) {
        return;
    }
    if (GameManager::triggerResetInvoked) {
        // The chase rate falls to 0 and no lower: a speed of 4 is gone after half a second, and
        // the camera then stays in place.
        speed = std::max(0.0f, speed - kResetSlowdown * dt);
    }
    // Moved before any look-at below, so the direction is measured from this frame's position.
    transform().SetPosition(Engine::Vec3::Lerp(transform().Position(), target->Position() + delta, dt * speed));
    if (Finish(Engine::Time::UnscaledDelta())) {
        return;
    }
    const RearWheelDrive* vehicle = LoadedVehicle();
    const bool afterJump = vehicle && vehicle->afterJump;
    if (!GameManager::inGameplay) {
        LookAt(transform(), target->Position());
    } else if (lerpToNormalRotation) {
        transform().SetRotation(Engine::Quat::Lerp(transform().Rotation(), defaultRotation, kNormalRotationRate * dt));
        // The dot product is taken without its sign because a quaternion and its negative describe
        // the same rotation.
        if (Engine::Quat::Angle(transform().Rotation(), defaultRotation) < 1 ||
            std::abs(Engine::Quat::Dot(transform().Rotation(), defaultRotation)) > 0.999999f) {
            lerpToNormalRotation = false;
        }
    }
    // This mode replaces the rotation set above and returns before hitTime is recorded, so a jump
    // tilts the offset without the delay.
    if (allwaysLookAtTargetAndIgnoreFixedRotationAfterStartRotation) {
        if (GameManager::inGameplay && afterJump) {
            AdvanceTilt(dt);
        }
        SceneTarget* goal = SceneTarget::Ins();
        if (!playAnimFromSceneTargetToPlayer || !goal) {
            LookAt(transform(), target->Position());
        } else {
            // The fourth power keeps the view on the goal for most of the opening: a factor of 0.5
            // gives a blend of only 0.06, and 0.9 gives 0.66. The clamp is needed because the
            // factor ends slightly above 1.
            const float blend = Engine::Math::Clamp01(std::pow(startRotattionFactor, 4.0f));
            LookAt(transform(), Engine::Vec3::Lerp(goal->transform().Position(), target->Position(), blend));
        }
        return;
    }
    if (rotateToUpAfterHit && afterHitRotationFactor < 1 && GameManager::inGameplay && afterJump) {
        const float now = static_cast<float>(Engine::Time::GameTime());
        // A negative time means no hit yet; the first frame after the jump records it, and the
        // delay counts from there in game time.
        if (hitTime < 0) {
            hitTime = now;
        }
        if (now > hitTime + rotateToUpAfterHitDelay) {
            transform().SetRotation(Engine::Quat::Lerp(defaultRotation, afterHitRotation, afterHitRotationFactor));
            AdvanceTilt(dt);
        }
    }
}
