// The follow camera's motion in each frame: where the rig goes, how it or the camera turns, where the camera sits
// inside the rig, the shake and the field of view.

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/finish_target.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/modes/transform_move_on_input.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/camera_move_games.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/question_popup.hpp"
#include "game/vehicles/rigid_move_on_input.hpp"

using namespace CameraGames;
using Engine::Quat;
using Engine::Vec3;
using MultiProject::IsCurrent;
using MultiProject::MultiProjectTypeEnum;
using State = CameraMove::State;

namespace {

constexpr float kFlightCloseInShare = 0.65f;  ///< Share of the flight after which the view closes in once.
constexpr float kFlightCloseInFov = 90;
constexpr float kStopTurningDegrees = 15;  ///< At the finish the rig stops turning once this close to its aim.

bool PrimaryPointerHeld() {
    return Engine::Input::GetMouseButton(0);
}

// Blends the angles as plain numbers, so it does not take the short way round: halfway between 350
// and 10 is 180, not 0.
Vec3 LerpEuler(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}

// True for projects whose state methods write the camera's local position themselves. CommonTail
// then leaves out its own ease, as both would pull on the same value.
bool PlacesCameraItself() {
    return kPlacesCameraItself.HasCurrent();
}

}  // namespace

// Turns the body's speed into a blend from 0 at rest to 1. With a factor of 0.02, a speed of 20
// gives 0.4, and from 50 upward the result stays at 1. No body counts as standing still.
float CameraMove::SpeedBlend() const {
    const float velocity = targetRigid ? targetRigid->Velocity().Length() : 0;
    return Engine::Math::Clamp01(velocity * velocityMagnitudeRotationFactor);
}

Vec3 CameraMove::LandingDelta() const {
    return useSeparateLandingTargetDelta && cameraState == State::landing ? separateLandingTargetDelta
                                                                          : flyingAndLandingTargetDelta;
}

void CameraMove::LocalEase(Vec3 offset, float rate, float dt) {
    if (camTrans) {
        camTrans->SetLocalPosition(Vec3::Lerp(camTrans->LocalPosition(), offset, dt * rate));
    }
}

// Takes the angles as world angles, whichever way the target faces. triggerRotateAdd joins here
// and not in currentRotationEuler, because some states carry that field over between frames and
// would add it up again and again.
void CameraMove::SetAbsolute(Vec3 euler) {
    targetRotation = Quat::Euler(euler + triggerRotateAdd);
}

void CameraMove::SetRelative(Vec3 euler) {
    targetRotation = target->Rotation() * Quat::Euler(euler + triggerRotateAdd);
}

// Swings the view round while the swing dies out: the angle drops by the rate, and the rate loses
// 1 per second until it reaches 0. A rate of 10 therefore turns the view about 50 degrees over ten
// seconds.
void CameraMove::OrbitDecay(float dt) {
    currentTargetRotationIncrement -= currentTargetRotationIncrementDelta * dt;
    if (currentTargetRotationIncrementDelta > 0) {
        currentTargetRotationIncrementDelta = std::max(0.0f, currentTargetRotationIncrementDelta - dt);
    }
}

// Sets the default position goal first, because later steps read it and some states replace it.
// FollowFlightProgress changes deltaPos after the goal is computed, so its height shows from the
// next frame. When MoveInState returns false, the rig, the shake and the field of view stay as
// they were.
void CameraMove::OnLateFrame() {
    if (!target) {
        return;
    }
    const float dt = Engine::Time::Delta();
    currentTargetPosition = target->Position() + deltaPos;
    FollowFlightProgress(dt);
    if (!MoveInState(dt)) {
        return;
    }
    CommonTail(dt);
}

// Raises the follow point by how far along z the flight has come. With a jump at z 100 and an end
// at z 300, a goal at z 200 gives 0.5 and half of endDeltaPosY. A flight of no length counts as
// finished.
void CameraMove::FollowFlightProgress(float dt) {
    if (!kFlightProgressView.HasCurrent()) {
        return;
    }
    if (!isEndPosAvailable || cameraState != State::flying) {
        deltaPos.y = Engine::Math::Lerp(deltaPos.y, 0, 2 * dt);
        return;
    }
    const float length = endPos.z - jumpPos.z;
    const float progress = length != 0 ? (currentTargetPosition.z - jumpPos.z) / length : 1.0f;
    deltaPos.y = endDeltaPosY * Engine::Math::Clamp01(progress);
    if (useFovTargetCurve) {
        targetFieldOfView = fovTargetCurve.Evaluate(progress);
    } else if (!isCloserFieldOfView && progress > kFlightCloseInShare) {
        // The flag makes this a one-time change, so a targetFieldOfView set later is not
        // overwritten on the next flight frame.
        isCloserFieldOfView = true;
        targetFieldOfView = kFlightCloseInFov;
        speedFieldOfViewChange = 0.33f;
    }
}

bool CameraMove::MoveInState(float dt) {
    const bool needsBody = cameraState == State::start || cameraState == State::downhill ||
                           cameraState == State::closeToTarget || cameraState == State::afterClick;
    if (needsBody && !targetRigid) {
        return false;
    }
    switch (cameraState) {
        case State::start:
            MoveStart(dt);
            break;
        case State::downhill:
            MoveDownhill(dt);
            break;
        case State::jump:
        case State::landing:
            MoveJumpOrLanding(dt);
            break;
        case State::flying:
            if (kFlyingState.HasCurrent()) {
                MoveFlying(dt);
            }
            break;
        case State::finish:
            MoveFinish(dt);
            break;
        case State::startLiveOps:
            targetCamTransLocalPosition = additionalDeltaVectorLiveOps;
            currentRotationEuler = LerpEuler(currentRotationEuler, rotationEulerLiveOps, dt);
            SetRelative(currentRotationEuler);
            break;
        case State::closeToTarget:
            MoveCloseToTarget(dt);
            break;
        case State::afterClick:
            MoveAfterClick(dt);
            break;
        default:
            break;  // Before the jump the camera keeps its aim and only follows.
    }
    return true;
}

void CameraMove::DragToLook() {
    const auto* boards = BoardManager::Instance();
    const bool onMenu = boards && (boards->CurrentBoardIs(BoardManager::Board::playMenu) ||
                                   boards->CurrentBoardIs(BoardManager::Board::liveOps_playMenu));
    if (!rotateOnInput || BlockRotateInput || !onMenu || QuestionPopup::IsShowed || MysteryBoxPanel::IsShowed ||
        FortuneWheelPopup::IsShowed || !cam) {
        return;
    }
    // Across the picture: in the mirrored one the view still turns the way the finger drags the world.
    const Engine::Vec2 mouse = cam->ScreenToPicturePoint(Engine::Input::MousePosition());
    const Vec3 pointer = cam->ScreenToViewportPoint({mouse.x, mouse.y, 0});
    if (Engine::Input::GetMouseButtonDown(0)) {
        lastMouseViewportPos = pointer;
    }
    if (!PrimaryPointerHeld()) {
        return;
    }
    // Limits are named after the drag axis, the result after the rotation axis: a sideways drag
    // changes yaw (y) within rotateMinMaxX. At a speed of 100, moving from 0.40 to 0.45 of the
    // view's width adds 5 degrees.
    inputRotateAdd.y = Engine::Math::Clamp(inputRotateAdd.y + (pointer.x - lastMouseViewportPos.x) * rotateInputSpeed,
                                           rotateMinMaxX.x, rotateMinMaxX.y);
    if (rotateOnInputUpDown) {
        inputRotateAdd.x =
            Engine::Math::Clamp(inputRotateAdd.x - (pointer.y - lastMouseViewportPos.y) * rotateInputSpeed,
                                rotateMinMaxY.x, rotateMinMaxY.y);
    }
    lastMouseViewportPos = pointer;
    currentMouseViewportPos = pointer;
}

void CameraMove::MoveStart(float dt) {
    // The drag is read first so that this frame's movement is already in the angles below. They
    // are built here rather than through SetRelative, and carry inputRotateAdd instead of
    // triggerRotateAdd.
    DragToLook();
    if (IsCurrent(MultiProjectTypeEnum::Quillon)) {
        targetCamTransLocalPosition = additionalDeltaVectorLiveOps;
        currentRotationEuler = LerpEuler(currentRotationEuler, rotationEulerLiveOps, dt);
        targetRotation = target->Rotation() * Quat::Euler(currentRotationEuler + inputRotateAdd);
        return;
    }
    const Vec3 offset = GetDeltaVector1();
    if (kPathRaceCamera.HasCurrent()) {
        FollowRacePoint(offset * ZoomOut + customDeltaVector, dt);
    } else if (PlacesCameraItself()) {
        LocalEase(offset * ZoomOut, 1, dt);
    } else {
        targetCamTransLocalPosition = offset;
    }
    if (useCustomStartCameraRotation) {
        targetRotation = Quat::Euler(customStartCameraRotationEuler);
        return;
    }
    const Vec3 targetEuler = target->EulerAngles();
    currentRotationEuler = LerpEuler(rotationEuler0, rotationEuler1, SpeedBlend());
    currentRotationEuler.y = targetEuler.y;
    const Quat base = rotationZeroZ ? Quat::Euler(targetEuler.x, targetEuler.y, 0) : target->Rotation();
    targetRotation = base * Quat::Euler(currentRotationEuler + inputRotateAdd);
}

void CameraMove::MoveDownhill(float dt) {
    const float blend = SpeedBlend();
    const Vec3 offset = Vec3::Lerp(deltaVector0, GetDeltaVector1(), blend);
    if (PlacesCameraItself()) {
        if (camTrans) {
            camTrans->SetLocalPosition(offset);
        }
    } else {
        targetCamTransLocalPosition = offset;
    }
    currentRotationEuler = LerpEuler(rotationEuler0, rotationEuler1, blend);
    currentRotationEuler.y = target->EulerAngles().y;
    // With this controller in the scene the angles are world angles, so the target's pitch and
    // roll do not tilt the view.
    if (Engine::SceneObject::FindFirst<MathMultiplierController>()) {
        SetAbsolute(currentRotationEuler);
    } else {
        SetRelative(currentRotationEuler);
    }
    (void)dt;
}

void CameraMove::MoveJumpOrLanding(float dt) {
    // Unscaled time keeps this ease at its real pace when game time is slowed. The branches below
    // still run and may set the offset as well.
    if (kQuickAirOffset.HasCurrent() && camTrans) {
        camTrans->SetLocalPosition(Vec3::Lerp(camTrans->LocalPosition(), GetDeltaVector1() * ZoomIn * ZoomOut,
                                              6 * Engine::Time::UnscaledDelta()));
    }
    const Vec3 landing = LandingDelta();
    if (IsCurrent(MultiProjectTypeEnum::Brennick)) {
        LocalEase(landing, 5, dt);
        // A reference, so the growing height is stored in the field and carries on next frame;
        // landing is a copy taken before. At 2 per second, a height of 8 needs two seconds to
        // reach 12.
        Vec3& stored = useSeparateLandingTargetDelta && cameraState == State::landing ? separateLandingTargetDelta
                                                                                      : flyingAndLandingTargetDelta;
        if (stored.y < 12) {
            stored.y += 2 * dt;
        }
        currentRotationEuler = flyingAndLandingTargetRotationEuler;
        if (GameManager::liveOps) {
            if (cameraState == State::landing) {
                SetAbsolute(currentRotationEuler);
                return;
            }
            // Twice the rate of OrbitDecay, and the rate itself is not reduced, so this swing does
            // not slow down by itself.
            currentTargetRotationIncrement -= currentTargetRotationIncrementDelta * 2 * dt;
            currentRotationEuler.y += currentTargetRotationIncrement;
        }
    } else if (kSorvaneFlight.HasCurrent()) {
        LocalEase(landing, 0.05f, dt);
        OrbitDecay(dt);
        currentRotationEuler = flyingAndLandingTargetRotationEuler;
        // Holding the pointer eases the pitch toward the configured angle, releasing it toward
        // -20. MoveFlying's rider branch goes on from the same flyingXAngle, so the change of
        // state makes no jump in pitch.
        flyingXAngle = Engine::Math::Lerp(flyingXAngle, PrimaryPointerHeld() ? flyingAndLandingTargetRotationEuler.x : -20,
                                          dt);
        currentRotationEuler.x = flyingXAngle;
        currentRotationEuler.y += currentTargetRotationIncrement;
    } else {
        if (kSlowAirOffset.HasCurrent()) {
            LocalEase(landing, 0.01f, dt);
        } else {
            targetCamTransLocalPosition = landing;
        }
        // Instead of a fading swing, the increment heads for the negative of the configured yaw,
        // so their sum ends at 0 and the view faces along the world's z axis. A yaw of 40 at 60
        // degrees per second is gone in two thirds of a second.
        if (disableAutoRotation) {
            const bool fast = IsCurrent(MultiProjectTypeEnum::Quillon) || GameManager::liveOps || SelectedVehicleIsWide();
            const float step = fast ? dt * 60 : dt * 30 * AutoRotationSpeed;
            currentTargetRotationIncrement =
                Engine::Math::MoveTowards(currentTargetRotationIncrement, -flyingAndLandingTargetRotationEuler.y, step);
        } else if (!IsCurrent(MultiProjectTypeEnum::Corvanth)) {
            OrbitDecay(dt);
        }
        currentRotationEuler = flyingAndLandingTargetRotationEuler;
        currentRotationEuler.y += currentTargetRotationIncrement;
    }
    // While a steerable jump lasts, the target's heading replaces the configured yaw and the swing
    // computed above.
    if (cameraState == State::jump && (RigidMoveOnInput::CanMove || TransformMoveOnInput::CanMove)) {
        currentRotationEuler.y = target->EulerAngles().y;
    }
    SetAbsolute(currentRotationEuler);
}

void CameraMove::MoveFlying(float dt) {
    const FlightInput input = ReadFlightInput();
    if (input.hasRider) {
        // The goal is rebuilt from the target in each frame, so the raise must be added anew even
        // after flyingStateDelta has stopped growing. It grows by 1 per second while the value
        // given to SetRiderHeight falls as fast: with deltaPositionFlying at 0.5 this takes about
        // half a second.
        currentTargetPosition.y += flyingStateDelta;
        if (flyingStateDelta < deltaPositionFlying) {
            flyingStateDelta += dt;
            SetRiderHeight(1 - flyingStateDelta);
        }
    }
    LocalEase(flyingAndLandingTargetDelta, 0.05f, dt);
    currentTargetRotationIncrement = Engine::Math::MoveTowards(
        currentTargetRotationIncrement, -flyingAndLandingTargetRotationEuler.y,
        SelectedVehicleIsWide() ? dt * 60 : dt * 30);
    currentRotationEuler = flyingAndLandingTargetRotationEuler;
    const bool held = PrimaryPointerHeld();
    // A rider not yet in ragdoll tilts the view: holding eases the roll toward a tenth of the
    // mouse delta, so 200 aims at 20 degrees and 300 or more at 30. On release the pitch heads for
    // -20 and the roll keeps its last value.
    if (input.hasRider && !input.riderRagdollOn) {
        if (held) {
            flyingXAngle = Engine::Math::Lerp(flyingXAngle, flyingAndLandingTargetRotationEuler.x, dt);
            flyingZAngle =
                Engine::Math::Lerp(flyingZAngle, Engine::Math::Clamp(0.1f * input.riderMouseDelta, -30.0f, 30.0f), 3 * dt);
        } else {
            flyingXAngle = Engine::Math::Lerp(flyingXAngle, -20, dt);
        }
        currentRotationEuler.x = flyingXAngle;
        currentRotationEuler.z = flyingZAngle;
    } else if (!input.hasRider && !IsCurrent(MultiProjectTypeEnum::Corvanth) && !input.afterFirstHit) {
        const float aim = held ? Engine::Math::Clamp(0.1f * input.vehicleMouseDelta, -15.0f, 15.0f) : 0;
        flyingZAngle = Engine::Math::Lerp(flyingZAngle, aim, dt * (held ? 3.5f : 1.5f));
        currentRotationEuler.z = flyingZAngle;
    }
    currentRotationEuler.y += currentTargetRotationIncrement;
    SetAbsolute(currentRotationEuler);
}

void CameraMove::MoveFinish(float dt) {
    // Swings the view at a rate that climbs by 1 per second up to finishRotateCameraSpeed; a rate
    // above that is set back to it. From 0 to a limit of 10 takes ten seconds. In live ops the
    // increment runs on but is left out of the angles.
    const auto orbit = [&] {
        currentTargetRotationIncrement -= currentTargetRotationIncrementDelta * dt;
        if (currentTargetRotationIncrementDelta < finishRotateCameraSpeed) {
            currentTargetRotationIncrementDelta += dt;
        } else {
            currentTargetRotationIncrementDelta = finishRotateCameraSpeed;
        }
        currentRotationEuler = finishTargetRotationEuler;
        if (!GameManager::liveOps) {
            currentRotationEuler.y += currentTargetRotationIncrement;
        }
        SetAbsolute(currentRotationEuler);
    };
    if (kOrbitAtFinish.HasCurrent()) {
        if (IsCurrent(MultiProjectTypeEnum::Pemvaro)) {
            if (camTrans) {
                camTrans->LookAt(target->Position());
            }
            // This runs in each finish frame, so for Pemvaro a finish offset set from elsewhere,
            // such as by CameraParameters, does not last.
            sorvaneFinishTargetDelta = GameManager::win ? Vec3{0, 13, 0} : Vec3{0, 17, 0};
        }
        LocalEase(sorvaneFinishTargetDelta, 1, dt);
        orbit();
        currentTargetPosition = target->Position();
        return;
    }
    // Once done, the aim is a fixed rotation with no swing, which lets TurnRig come close enough
    // to stop turning.
    if (FinishTarget::IsDone) {
        targetCamTransLocalPosition = flyingAndLandingTargetDelta;
        SetAbsolute(finishTargetRotationEuler);
    } else {
        if (kSlowFinishOffset.HasCurrent()) {
            LocalEase(flyingAndLandingTargetDelta, 1, dt);
        } else {
            targetCamTransLocalPosition = flyingAndLandingTargetDelta;
        }
        orbit();
    }
    currentTargetPosition = finishTargetCameraPos;
}

void CameraMove::MoveCloseToTarget(float dt) {
    // Starts from the angles of the last frame, so the blend acts as a step size: at rest the aim
    // does not change, and at full blend it becomes the close-up angles at once.
    currentRotationEuler = LerpEuler(currentRotationEuler, rotationEulerCloseToTarget, SpeedBlend());
    SetAbsolute(currentRotationEuler);
    if (kCloseUpAtTarget.HasCurrent()) {
        currentTargetPosition = target->Position();
        SetFieldOfView(50);
    } else {
        targetCamTransLocalPosition = additionalDeltaVectorCloseToTarget;
    }
    (void)dt;
}

void CameraMove::MoveAfterClick(float dt) {
    targetCamTransLocalPosition = GetDeltaVector1();
    currentRotationEuler = LerpEuler(rotationEuler0, rotationEuler1, SpeedBlend());
    currentRotationEuler.y = target->EulerAngles().y;
    SetRelative(currentRotationEuler);
    (void)dt;
}

// After every state.

void CameraMove::CommonTail(float dt) {
    // The order matters: the shake comes after the turn because both can write the camera's
    // rotation, and the later write is the one shown.
    if (!PlacesCameraItself()) {
        LocalEase(targetCamTransLocalPosition, camLocalPosSpeed, dt);
    }
    if (updateRot) {
        TurnRig(dt);
    }
    if (updatePos) {
        UpdatePosMethod(dt);
    }
    ApplyShake();
    EaseFieldOfView(dt);
}

// With a look point the camera itself turns and the rig is left alone; without one the rig turns
// toward the rotation the state chose. A custom point wins over the target.
void CameraMove::TurnRig(float dt) {
    const bool hasLookPoint = useCustomLookAtTarget || lookAtTarget;
    if (hasLookPoint && camTrans) {
        const Vec3 point = useCustomLookAtTarget ? customLookAtTargetPos : target->Position();
        const Vec3 toPoint = point - camTrans->Position();
        if (toPoint.Length() > 1e-5f) {
            targetRotation = Quat::LookRotation(toPoint);
        }
        camTrans->SetRotation(Quat::Lerp(camTrans->Rotation(), targetRotation, lookAtSpeed * dt) *
                              Quat::Euler(lookAtOffset));
    } else if (!hasLookPoint) {
        transform().SetRotation(Quat::Lerp(transform().Rotation(), targetRotation, speed * 0.25f * dt));
    }
    const bool settlesAtFinish = cameraState == State::finish && FinishTarget::IsDone &&
                                 !IsCurrent(MultiProjectTypeEnum::Brennick) &&
                                 !IsCurrent(MultiProjectTypeEnum::Cadriel);
    if (!settlesAtFinish) {
        return;
    }
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // lift the dot just above 1, where acos gives no number, hence the cap. The dot is the cosine
    // of half the angle: 0.9914 means about 15 degrees.
    const float closeness = std::min(std::fabs(Quat::Dot(transform().Rotation(), targetRotation)), 1.0f);
    const float degreesLeft = 2 * std::acos(closeness) * 57.29578f;
    if (closeness > 0.999999f || degreesLeft < kStopTurningDegrees) {
        updateRot = false;  // The rig keeps this heading for the rest of the scene.
    }
}

void CameraMove::UpdatePosMethod(float dt) {
    if (useLerpUpdatePosMethod) {
        // In the second form CameraLerpSpeed is the share closed in a thirtieth of a second,
        // whatever the frame rate: 0.1 closes 10 percent in one frame at 30 frames per second and
        // about 5.1 percent per frame at 60. Keep it between 0 and 1 there, since pow of a
        // negative base with a fractional exponent is not a number. The simple form takes it as a
        // rate per second.
        const float share = useLerpSimpleSpeed ? dt * CameraLerpSpeed
                                               : 1 - std::pow(1 - CameraLerpSpeed, 30 * dt);
        transform().SetPosition(Vec3::Lerp(transform().Position(), currentTargetPosition, share));
        return;
    }
    transform().SetPosition(
        Vec3::SmoothDamp(transform().Position(), currentTargetPosition, currentVelocityRef, cameraMoveSmoothTime, dt));
}

void CameraMove::ApplyShake() {
    if (!shake || cameraState == State::finish) {
        return;
    }
    // With lookAtTarget the camera is busy being aimed, so the shake turns the rig; otherwise it
    // turns the camera inside the rig. The two cases have separate tables.
    const auto& table = lookAtTarget ? shakeRotationDeltaTrans : shakeRotationDelta;
    if (table.empty()) {
        return;
    }
    const int index = Engine::Random::Range(0, static_cast<int>(table.size()));
    if (lookAtTarget) {
        transform().SetLocalRotation(table[index]);
    } else if (camTrans) {
        camTrans->SetLocalRotation(table[index]);
    }
    currentShakeDeltaIndex = index;
}

void CameraMove::EaseFieldOfView(float dt) {
    if (!cam || cam->fieldOfView == targetFieldOfView) {
        return;
    }
    cam->fieldOfView = Engine::Math::Lerp(cam->fieldOfView, targetFieldOfView, dt * speedFieldOfViewChange);
    // An ease by shares does not quite arrive. Snapping within 0.05, such as from 89.96 to 90,
    // makes the comparison at the top hold, so later frames return early.
    if (std::fabs(cam->fieldOfView - targetFieldOfView) <= 0.05f) {
        cam->fieldOfView = targetFieldOfView;
    }
}
