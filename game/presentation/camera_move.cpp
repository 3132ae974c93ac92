/*
 * Holds the set-up, the states and the triggers of the game camera. SetState is the centre: for
 * each phase of a run it sets turn rate, field of view and local movement rate, with special
 * values for wide vehicles, live ops and single game variants. Short routines then ease or
 * override some of these values over time, and trigger contacts add a tilt while the camera passes
 * through scenery. OnStart must apply the presets before it reads the rig and enters the first
 * state, and the component stays disabled until the game is initialised.
 */
#include "game/presentation/camera_move.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/finish_target.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/presentation/camera_move_games.hpp"
#include "game/presentation/camera_move_simple.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_ENUM(CameraMove::State, start, downhill, beforeJump, jump, flying, landing, finish, startLiveOps, closeToTarget,
            afterClick);
ENGINE_TYPE(CameraMove, Engine::Component,
            FIELDS(shakeAplitudeMultiplier, shakeAplitudeMultiplierTrans, finishRotateCameraSpeed,
                   additionalCameraAnims, rotateOnInput, rotateOnInputUpDown, rotateInputSpeed, rotateMinMaxX,
                   rotateMinMaxY, statesWithAvoidingCameraPenetration, targetFieldOfView, useFovOnInput,
                   targetFovOnInput, target, targetRigid, disableCustomTargetOnFinish, lookAtTarget, lookAtSpeed,
                   lookAtOffset, deltaVector0, deltaVector1, inGameUseDeltaVec2, deltaVector2,
                   additionalDeltaVectorLiveOps, additionalDeltaVectorCloseToTarget, rotationEulerLiveOps,
                   rotationEulerCloseToTarget, velocityMagnitudeRotationFactor, rotationEuler0, rotationEuler1,
                   rotationZeroZ, useCustomStartCameraRotation, customStartCameraRotationEuler, deltaPos,
                   finishTargetRotationEuler, flyingAndLandingTargetRotationEuler, flyingAndLandingTargetDelta,
                   useSeparateLandingTargetDelta, separateLandingTargetDelta, sorvaneFinishTargetDelta,
                   endDeltaPosY, blackPlane, disableUseLerpOnJump, useLerpUpdatePosMethod, useLerpSimpleSpeed,
                   deltaPositionFlying, cameraMoveSmoothTime, setCameraSmoothTimeOnJump,
                   cameraMoveSmoothTimeOnJump, CameraLerpSpeed),
            METHODS(SetBlackScreen, DoAnimSpeed, StopAnimSpeed, StopAndRevertFovInput));

using namespace CameraGames;
using MultiProject::IsCurrent;
using MultiProject::MultiProjectTypeEnum;

namespace {

constexpr float kRaisedFinishHeight = 1.75f;  ///< Metres added to the finish point in the games that look from higher.
constexpr float kFlightTurnRate = 32;         ///< The rig's turn rate that take-off eases toward.
constexpr float kOrbitRateAfterTakeOff = 20;  ///< Degrees per second of yaw added after take-off.

// Entry 0 is the camera's rest pose, pitched 90 degrees within its holder; the others lean from it
// in pitch and roll. With 2 degrees the pitches are 90, 88 and 92.
std::vector<Engine::Quat> CameraShakeTable(float degrees) {
    return {Engine::Quat::Euler(90, 0, 0), Engine::Quat::Euler(90 - degrees, 0, 0),
            Engine::Quat::Euler(90 + degrees, 0, 0), Engine::Quat::Euler(90, 0, degrees),
            Engine::Quat::Euler(90, 0, -degrees)};
}

// Seven entries around a level rest pose, two more than the camera's table, so an index that is
// valid here can lie past the end of the other.
std::vector<Engine::Quat> RigShakeTable(float degrees) {
    return {Engine::Quat::Euler(0, 0, 0),        Engine::Quat::Euler(-degrees, 0, 0), Engine::Quat::Euler(degrees, 0, 0),
            Engine::Quat::Euler(0, -degrees, 0), Engine::Quat::Euler(0, degrees, 0),  Engine::Quat::Euler(0, 0, -degrees),
            Engine::Quat::Euler(0, 0, degrees)};
}

}  // namespace

// Set-up.

void CameraMove::OnCreate() {
    // This override hides the base class's own set-up, so it has to be called by name.
    SceneSingleton<CameraMove>::OnCreate();
    ZoomIn = 1;
    AutoRotationSpeed = 1;
    BuildShakeTables();
    LevelSelectController::LevelLoadedEvent.Add(*this, &CameraMove::LevelLoaded);
}

void CameraMove::BuildShakeTables() {
    shakeRotationDelta = CameraShakeTable(amplitude);
    shakeRotationDeltaTrans = RigShakeTable(1);
    // A multiplier can strengthen the shake but not weaken it: 2 doubles the angles, while 1 or
    // 0.5 leaves the tables built above.
    if (shakeAplitudeMultiplier >= 1.00001f) {
        shakeRotationDelta = CameraShakeTable(amplitude * shakeAplitudeMultiplier);
    }
    if (shakeAplitudeMultiplierTrans >= 1.00001f) {
        shakeRotationDeltaTrans = RigShakeTable(shakeAplitudeMultiplierTrans);
    }
}

void CameraMove::OnStart() {
    ApplyVariantPresets();
    if (kPathRaceCamera.HasCurrent()) {
        deltaPos = {};
    }
    // Comes after the variant presets because a level with a multiplier controller overrides their
    // start angles.
    if (Engine::SceneObject::FindFirst<MathMultiplierController>()) {
        rotationEuler0 = {-50, 0, 0};
        rotationEuler1 = {-35, 0, 0};
    }
    updatePos = true;
    updateRot = true;
    // Must follow the presets: some variants turn the rig there, and FindRig stores the rotation
    // it finds as the resting one.
    FindRig();
    SetState(GameManager::liveOps ? State::startLiveOps : State::start);
    // Some variants set no field of view for the start, and then the configured one becomes the
    // default. SelectedCar and the release of a tap return to this value.
    defaultTargetFieldOfView = targetFieldOfView;
    SubscribeToRoster();
    if (auto* game = GameManager::Instance()) {
        game->OnGameInited.Add(*this, &CameraMove::GameInited);
    }
    // GameInited turns the component on again.
    SetEnabled(false);
}

// The first match wins, so a variant that belongs to several groups takes the preset of the
// earliest branch.
void CameraMove::ApplyVariantPresets() {
    if (kSorvaneLike.HasCurrent()) {
        rotationEuler0 = {-5, 0, 0};
        rotationEuler1 = {-10, 0, 0};
        finishTargetRotationEuler = {-2, 75, 0};
    } else if (kSteepStart.HasCurrent()) {
        rotationEuler0 = {-62.5f, 0, 0};
        rotationEuler1 = {-55, 0, 0};
        flyingAndLandingTargetRotationEuler = {-50, 75, 0};
    } else if (IsCurrent(MultiProjectTypeEnum::Yarrowen)) {
        rotationEuler0 = {-55, 0, 0};
        rotationEuler1 = {-66, 0, 0};
    } else if (IsCurrent(MultiProjectTypeEnum::Quillon) || IsCurrent(MultiProjectTypeEnum::Nimbrel)) {
        rotationEuler0 = {-45, 0, 0};
        rotationEuler1 = {-66, 0, 0};
    } else if (IsCurrent(MultiProjectTypeEnum::Gastellan)) {
        finishRotateCameraSpeed = 4;
    } else if (kFixedRigStart.HasCurrent()) {
        transform().SetRotation(Engine::Quat::Euler(rotationEuler0));
    } else if (IsCurrent(MultiProjectTypeEnum::Corvanth)) {
        rotationEuler0 = {-70, 0, 0};
        rotationEuler1 = {-60, 0, 0};
    }
}

void CameraMove::FindRig() {
    trans = &transform();
    Engine::Transform* holder = nullptr;
    if (transform().ChildCount() > 0) {
        Engine::Transform& first = transform().Child(0);
        holder = &first;
        // Accepts a camera directly under the rig or one level deeper, below a holder. If neither
        // has one, camTrans may still be set while cam is null, so the two are checked separately.
        if (!first.GetComponent<Engine::Camera>() && first.ChildCount() > 0) {
            holder = &first.Child(0);
        }
    }
    camTrans = holder;
    cam = holder ? holder->GetComponent<Engine::Camera>() : nullptr;
    if (cam && cam->object().Tag() != MainCameraTag) {
        cam->object().SetTag(MainCameraTag);
    }
    defTransRot = transform().LocalRotation();
}

void CameraMove::GameInited() {
    // With a CameraMoveSimple on the same object this controller stays off.
    if (!GetComponent<CameraMoveSimple>()) {
        SetEnabled(true);
    }
}

void CameraMove::SelectedCar(bool wideVehicle) {
    if (cameraState == State::start || cameraState == State::startLiveOps) {
        // Changes the target but not the default, so going back from a wide vehicle restores the
        // earlier angle: 80 becomes 90 and then 80 again. Outside the start states the vehicle
        // choice has no effect here, since later states set their own angle.
        targetFieldOfView = wideVehicle ? 90 : defaultTargetFieldOfView;
    }
}

void CameraMove::LevelLoaded(const std::string& /*sceneName*/, bool /*success*/,
                             const std::vector<Engine::SceneObject*>& /*roots*/) {
    // Cleared before the search so that the end of the previous level does not carry over.
    isEndPosAvailable = false;
    if (auto* levels = LevelSelectController::Instance()) {
        useFovTargetCurve = levels->UseCameraFovTargetCurve();
        fovTargetCurve = levels->CameraFovTargetCurve();
    }
    FindLevelEnd();
}

void CameraMove::OnDestroy() {
    // The level event is static and outlives this object, so its handler has to go with it.
    LevelSelectController::LevelLoadedEvent.RemoveAllOf(*this);
    UnsubscribeFromRoster();
    if (auto* game = GameManager::Instance()) {
        game->OnGameInited.RemoveAllOf(*this);
    }
}

// States.

void CameraMove::SetSpeeds(float rotation, float fieldOfView, float localPosition) {
    speed = rotation;
    speedFieldOfViewChange = fieldOfView;
    camLocalPosSpeed = localPosition;
}

// Sets the default along with the target, so ending the tap zoom returns to the angle of the
// current state and not to the opening one.
void CameraMove::SetFieldOfView(float degrees) {
    defaultTargetFieldOfView = degrees;
    targetFieldOfView = degrees;
}

void CameraMove::SetState(State camState) {
    // After a win only the finish state is accepted, so late jump or landing calls cannot pull the
    // camera away.
    if (GameManager::win && camState != State::finish) {
        return;
    }
    // The take-off point is stored for the first jump only; entering the state again keeps it.
    if (camState == State::jump && !isJumpPos) {
        isJumpPos = true;
        if (target) {
            jumpPos = target->Position();
        }
    }
    cameraState = camState;
    // Enter and stay contacts are ignored in the finish state, so any tilt left over is eased out
    // from here without waiting for the last exit. Stopping the routine first avoids two of them
    // working on the same angle.
    if (camState == State::finish && triggerCount >= 1) {
        StopRoutine("ResetTriggerRotate");
        StartRoutine(ResetTriggerRotate(), "ResetTriggerRotate");
    }
    const bool wide = SelectedVehicleIsWide();
    const bool gastellan = IsCurrent(MultiProjectTypeEnum::Gastellan);
    switch (camState) {
        case State::start:
            SetStartParameters(false);
            break;
        case State::downhill:
            if (IsCurrent(MultiProjectTypeEnum::Quillon)) {
                SetSpeeds(8, 2, 1);
                SetFieldOfView(120);
                break;
            }
            if (GameManager::liveOps || wide || gastellan) {
                SetSpeeds(8, 2, 1);
            } else {
                SetSpeeds(4, 0.75f, 1);
            }
            if (gastellan) {
                // Brings the turn rate from 8 down to 2 and leaves the other two rates as they
                // are.
                speed *= 0.25f;
            }
            SetFieldOfView(gastellan && !wide ? 60 : 120);
            break;
        case State::beforeJump:
            SetSpeeds(2, 1, 1);
            SetFieldOfView(90);
            break;
        case State::jump:
            SetJumpParameters(wide);
            break;
        case State::flying:
            SetFlyingParameters(wide);
            break;
        case State::landing:
            SetLandingParameters();
            break;
        case State::finish:
            // cameraState is already finish at this point, so SetShake clears the flag without
            // snapping any rotation.
            SetShake(false);
            SetStartParameters(true);
            break;
        case State::startLiveOps:
            SetSpeeds(16, 2, 6);
            SetFieldOfView(90);
            break;
        case State::closeToTarget:
            if (useFovOnInput) {
                // Stops the tap routine first, as it would otherwise keep writing its own angle
                // over the one set below.
                StopAndRevertFovInput();
            }
            SetSpeeds(4, 1, 1);
            SetFieldOfView(60);
            break;
        case State::afterClick:
            if (IsCurrent(MultiProjectTypeEnum::Quillon)) {
                SetSpeeds(16, 4, 4);
            }
            break;
        default:
            return;  // An unknown state changes nothing else.
    }
    // In these states a custom look target is dropped, and SetCustomLookAtTarget refuses a new one
    // while they last.
    const bool endsCustomLook =
        camState == State::landing || camState == State::finish || camState == State::closeToTarget;
    if (endsCustomLook && disableCustomTargetOnFinish) {
        useCustomLookAtTarget = false;
    }
}

// Serves both the start and the finish. The general speeds come first because some variants
// replace them: Quillon at the finish ends with 2, 0.5 and 4 whichever set was chosen above. A
// variant in none of the groups keeps its current field of view.
void CameraMove::SetStartParameters(bool finish) {
    const bool wide = SelectedVehicleIsWide();
    const bool gastellan = IsCurrent(MultiProjectTypeEnum::Gastellan);
    if (GameManager::liveOps || wide || gastellan) {
        SetSpeeds(16, 4, 4);
    } else {
        SetSpeeds(4, 1, 1);
    }
    if (kWideStartView.HasCurrent()) {
        SetFieldOfView(110);
    } else if (kPathRaceCamera.HasCurrent()) {
        SetFieldOfView(finish ? 85 : 100);
    } else if (IsCurrent(MultiProjectTypeEnum::Quillon)) {
        if (finish) {
            SetFieldOfView(70);
            SetSpeeds(2, 0.5f, 4);
        } else {
            SetFieldOfView(90);
            SetSpeeds(16, 2, 6);
        }
    } else if (gastellan && !wide) {
        SetFieldOfView(55);
    } else if (kMediumStartView.HasCurrent()) {
        SetFieldOfView(80);
    } else if (kTelephotoStartView.HasCurrent()) {
        speedFieldOfViewChange = 0.5f;
        SetFieldOfView(15);
    }
    if (!useFovOnInput) {
        return;
    }
    // The tap zoom belongs to the run: it is started with the start state and ended at the finish,
    // where the target returns to the angle just set.
    if (finish) {
        StopAndRevertFovInput();
    } else {
        StopRoutine("SetFovOnInput");
        StartRoutine(SetFovOnInput(), "SetFovOnInput");
    }
}

void CameraMove::SetJumpParameters(bool wide) {
    if (useFovOnInput) {
        StopAndRevertFovInput();
    }
    if (disableUseLerpOnJump) {
        useLerpUpdatePosMethod = false;
    }
    if (setCameraSmoothTimeOnJump) {
        cameraMoveSmoothTime = cameraMoveSmoothTimeOnJump;
    }
    // Variants that keep their view leave here, but the movement settings above still apply to
    // them. What follows are the wider view, the added orbit and the faster turn.
    if (kKeepViewAtJump.HasCurrent()) {
        return;
    }
    currentTargetRotationIncrementDelta = kOrbitRateAfterTakeOff;
    camLocalPosSpeed = 1;
    if (IsCurrent(MultiProjectTypeEnum::Sorvane) || IsCurrent(MultiProjectTypeEnum::SorvaneFPV)) {
        SetFieldOfView(120);
        flyingZAngle = 0;
        // Flight starts from the configured pitch, so the variant presets must already be in
        // place.
        flyingXAngle = flyingAndLandingTargetRotationEuler.x;
    } else if (IsCurrent(MultiProjectTypeEnum::Cadriel)) {
        SetFieldOfView(120);
        camLocalPosSpeed = 2;
    } else if (GameManager::liveOps) {
        SetFieldOfView(140);
    } else if (IsCurrent(MultiProjectTypeEnum::Gastellan) && !wide) {
        SetFieldOfView(50);
    } else {
        SetFieldOfView(100);
    }
    // The turn rate is eased up and not set at once, which avoids a jerk at take-off.
    DoAnimSpeed(kFlightTurnRate);
}

void CameraMove::SetFlyingParameters(bool wide) {
    if (useFovOnInput) {
        StopAndRevertFovInput();
    }
    if (disableUseLerpOnJump) {
        useLerpUpdatePosMethod = false;
    }
    // As at the jump, the tap zoom and the lerp setting are handled before this exit, so they
    // change for these variants too.
    if (kKeepViewInFlight.HasCurrent()) {
        return;
    }
    if (kNarrowFlightView.HasCurrent()) {
        SetFieldOfView(90);
    } else if (kMediumFlightView.HasCurrent()) {
        SetFieldOfView(100);
    } else if (IsCurrent(MultiProjectTypeEnum::Gastellan) && !wide) {
        SetFieldOfView(70);
    } else {
        SetFieldOfView(140);
    }
    speedFieldOfViewChange = 0.5f;
    // Starts the easing again from the current rate, so entering flight straight after the jump
    // causes no step.
    DoAnimSpeed(kFlightTurnRate);
    currentTargetRotationIncrementDelta = kOrbitRateAfterTakeOff;
}

void CameraMove::SetLandingParameters() {
    if (useFovOnInput) {
        StopAndRevertFovInput();
    }
    const bool race = kPathRaceCamera.HasCurrent();
    if (IsCurrent(MultiProjectTypeEnum::Brennick) || IsCurrent(MultiProjectTypeEnum::Cadriel)) {
        // Overwrites the configured pitch itself, so the new value stays for the rest of this
        // component's life.
        flyingAndLandingTargetRotationEuler.x = -60;
        SetFieldOfView(60);
    } else if (kWideLandingView.HasCurrent()) {
        SetFieldOfView(95);
    } else if (race) {
        SetFieldOfView(45);
        // The very low last value all but stops the camera's local movement. The common speeds
        // below are skipped for these variants, as they would undo it.
        SetSpeeds(4, 1, 0.01f);
    } else {
        SetFieldOfView(60);
    }
    if (!race) {
        SetSpeeds(8, 1, 1);
    }
}

// Operations.

void CameraMove::SetShake(bool on) {
    // Turning the shake off also settles the rotation it moved: the rig when looking at a target,
    // otherwise the camera. This is skipped in the finish state and while the component is
    // inactive.
    if (!on && IsActiveAndEnabled() && cameraState != State::finish) {
        if (lookAtTarget) {
            transform().SetLocalRotation(defTransRot);
        } else if (camTrans && !shakeRotationDelta.empty()) {
            // The last angle may come from the rig's longer table; past this table's end the camera rests level.
            const bool inTable =
                currentShakeDeltaIndex >= 0 && currentShakeDeltaIndex < static_cast<int>(shakeRotationDelta.size());
            camTrans->SetLocalRotation(shakeRotationDelta[inTable ? currentShakeDeltaIndex : 0]);
        }
    }
    shake = on;
}

void CameraMove::SetCustomLookAtTarget(bool state, Engine::Vec3 position) {
    const bool ending =
        cameraState == State::landing || cameraState == State::finish || cameraState == State::closeToTarget;
    // The refusal covers switching off as well, which loses nothing because SetState has already
    // cleared the flag on entering these states.
    if (ending && disableCustomTargetOnFinish) {
        return;
    }
    customLookAtTargetPos = position;
    useCustomLookAtTarget = state;
}

Engine::Vec3 CameraMove::GetDeltaVector1() const {
    // The second offset needs both its option and a run that has begun; otherwise the first one
    // applies, on the menu for example.
    return inGameUseDeltaVec2 && GameManager::wasInGameplay ? deltaVector2 : deltaVector1;
}

// The angle becomes the new default too, so a later release of the tap zoom keeps it. Without
// `immediately` the camera itself is left alone and only the target changes.
void CameraMove::ForceCameraFOV(float newFOV, bool immediately, float blackScreenTime) {
    SetFieldOfView(newFOV);
    if (immediately && cam) {
        cam->fieldOfView = newFOV;
    }
    if (blackScreenTime > 0 && blackPlane) {
        StartRoutine(BlinkBlackScreen(blackScreenTime), "BlinkBlackScreen");
    }
}

void CameraMove::SetBlackScreen(bool state) {
    if (blackPlane) {
        blackPlane->SetActive(state);
    }
}

void CameraMove::SetFinishTargetCameraPos(Engine::Vec3 pos) {
    if (kRaisedFinish.HasCurrent()) {
        // With a finish point at height 2 the camera point lies at 3.75. The argument is a copy,
        // so the caller's position is not changed.
        pos.y += kRaisedFinishHeight;
    }
    finishTargetCameraPos = pos;
}

void CameraMove::SetFinishTargetCameraRot(Engine::Quat rot) {
    finishTargetRotationEuler = rot.EulerAngles();
}

void CameraMove::SetAdditionalCameraAnims(bool state, bool disableLoop) {
    for (const auto& anim : additionalCameraAnims) {
        if (!anim) {
            continue;
        }
        // `disableLoop` matters only when switching off, where it picks DisableLoop in place of
        // Disable.
        if (state) {
            anim->Enable();
        } else if (disableLoop) {
            anim->DisableLoop();
        } else {
            anim->Disable();
        }
    }
}

void CameraMove::DoAnimSpeed(float targetSpeed) {
    // Two of these routines with different targets would pull the rate back and forth, so the old
    // one is stopped first.
    StopRoutine("AnimSpeed");
    StartRoutine(AnimSpeed(targetSpeed), "AnimSpeed");
}

void CameraMove::StopAnimSpeed() {
    StopRoutine("AnimSpeed");
}

void CameraMove::StopAndRevertFovInput() {
    StopRoutine("SetFovOnInput");
    targetFieldOfView = defaultTargetFieldOfView;
}

// Routines.

Engine::Routine CameraMove::AnimSpeed(float targetSpeed) {
    for (int frame = 0;; ++frame) {
        // Covers a share of the remaining gap each frame: from 4 toward 32 with a frame of 0.02
        // seconds, the first step gives 4.56. Steps shrink with the gap, so the way down to 0.1
        // takes about 5.6 seconds.
        speed = Engine::Math::Lerp(speed, targetSpeed, Engine::Time::Delta());
        if (frame > 0 && std::fabs(speed - targetSpeed) <= 0.1f) {
            // The easing would approach the target without quite reaching it, so the last 0.1 is
            // closed in one step and the routine ends.
            speed = targetSpeed;
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine CameraMove::SetFovOnInput() {
    // Waiting a frame lets OnStart finish first, which stores the default angle only after it has
    // entered the start state.
    co_await Engine::NextFrame{};
    while (true) {
        co_await Engine::EndOfFrame{};
        // Before the run the target is left alone, so the angle SelectedCar picked for the vehicle
        // stays. The loop has no end of its own and runs until StopAndRevertFovInput stops it.
        if (GameManager::inGameplay) {
            targetFieldOfView = Engine::Input::GetMouseButton(0) ? targetFovOnInput : defaultTargetFieldOfView;
        }
    }
}

Engine::Routine CameraMove::BlinkBlackScreen(float duration) {
    SetBlackScreen(true);
    // Real time, so the blink lasts equally long when the game is slowed or paused.
    co_await Engine::RealSeconds{duration};
    SetBlackScreen(false);
}

Engine::Routine CameraMove::ResetTriggerRotate() {
    const bool airborne = cameraState == State::flying || cameraState == State::landing;
    // The delay is chosen once, from the state at the start. In the air the tilt is held for a
    // full second, on the ground for 0.15, and a new contact in that time stops the routine.
    co_await Engine::GameSeconds{airborne ? 1.0f : 0.15f};
    float rate = 2;
    while (std::fabs(triggerRotateAdd.x) > 0.01f) {
        // Checked at each step, so a change of state speeds up an easing in progress. The states
        // not named here keep the rate reached so far, which starts at 2.
        if (cameraState == State::downhill || cameraState == State::afterClick) {
            rate = 4;
        } else if (cameraState == State::finish || cameraState == State::closeToTarget) {
            rate = 6;
        }
        // Removes a fixed share per physics step: with steps of 0.02 seconds and rate 2 that is 4
        // percent, so 10 degrees becomes 9.6. A rest of up to 0.01 degrees remains when the loop
        // ends.
        triggerRotateAdd.x = Engine::Math::Lerp(triggerRotateAdd.x, 0, Engine::Time::FixedDelta() * rate);
        co_await Engine::NextPhysicsStep{};
    }
}

// The tilt that lifts the camera out of the scenery it passes through.

bool CameraMove::CountsForTilt(const Engine::Collider& other) {
    // Only solid colliders without a body count, which means fixed scenery and not vehicles,
    // ragdolls or trigger zones. All three trigger handlers use this same test, so that entries
    // and exits are counted alike.
    return !other.IsTrigger() && !other.AttachedBody();
}

void CameraMove::OnTriggerEnter(Engine::Collider& other) {
    if (!CountsForTilt(other) || cameraState == State::finish) {
        return;
    }
    // On the first contact the easing back is stopped, since it would work against the tilt that
    // OnTriggerStay builds up.
    if (triggerCount <= 0) {
        triggerCount = 0;
        StopRoutine("ResetTriggerRotate");
    }
    ++triggerCount;
}

void CameraMove::OnTriggerStay(Engine::Collider& other) {
    if (!CountsForTilt(other) || cameraState == State::finish || triggerCount < 1) {
        return;
    }
    // Just the listed states tilt the camera; in others contacts are still counted, so the tilt
    // can begin if the state changes during one.
    const auto& states = statesWithAvoidingCameraPenetration;
    if (std::find(states.begin(), states.end(), cameraState) == states.end()) {
        return;
    }
    float rate = 0.5f;
    if (kFastTilt.HasCurrent()) {
        rate = 0.75f;
    } else if (cameraState == State::downhill || cameraState == State::afterClick) {
        rate = 0.2f;
    }
    // Eases toward the opposite of the current pitch, which would bring the view level. At a pitch
    // of -50 the goal is 50, and with a step of 0.02 seconds at rate 0.5 the first step adds 0.5
    // degrees. Each touching collider runs this, so several at once tilt faster.
    triggerRotateAdd.x =
        Engine::Math::Lerp(triggerRotateAdd.x, -currentRotationEuler.x, Engine::Time::Delta() * rate);
}

void CameraMove::OnTriggerExit(Engine::Collider& other) {
    // Entries during the finish are not counted but their exits still arrive, so the count is kept
    // from going below zero.
    if (!CountsForTilt(other) || triggerCount <= 0) {
        return;
    }
    --triggerCount;
    // The tilt is released when the last collider is left, not while another still surrounds the
    // camera.
    if (triggerCount == 0) {
        StartRoutine(ResetTriggerRotate(), "ResetTriggerRotate");
    }
}
