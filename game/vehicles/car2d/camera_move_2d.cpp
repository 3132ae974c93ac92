/*
 * Moves a camera rig beside the track and a child of the rig along the view axis. OnLateFrame lets
 * the current state write targetPosition and cameraDistanceTarget, then eases the rig towards the
 * target, while SetChildZoom places the child. SetState does the work of entering a state, so
 * changes go through it, apart from the first choice in OnStart. Until a target body is known,
 * OnLateFrame does nothing but look for one. CarController reports its take-off through
 * VehicleWasJumped, which can bring in another pair of camera distances.
 */
#include "game/vehicles/car2d/camera_move_2d.hpp"

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/modes/live_ops/live_ops_scene.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"

ENGINE_ENUM(CameraMove2D::State, follow, slingshot, slingshotSceneStart, cameraCloseUp);
ENGINE_TYPE(CameraMove2D, Engine::Component,
            FIELDS(debug, minBounds0, minBounds1, maxBounds, targetRigid, camDistanceSensitivity, maxDeltaSpeedMagnitude,
                   cameraDistance0, cameraDistance1, useCameraDistanceAfterJump, cameraDistance0AfterJump,
                   cameraDistance1AfterJump, cameraMoveSpeed, distanceMoveSpeed, cameraSmoothDampMaxSpeed));

namespace {

constexpr float kCloseUpSeconds = 1.66f;  ///< Real time.
constexpr float kCloseUpHeight = 5;       ///< Metres.
constexpr float kSlingshotLead = 6;       ///< Metres ahead of the slingshot a unit of the factor.
constexpr float kSlingshotFactorMax = 2;
constexpr float kPanSpeed = 24;     ///< m/s of the opening pan.
constexpr float kPanArrive = 10;    ///< Metres from the slingshot where the pan ends.
constexpr float kChildZoomRate = 100;

bool IsSlingshotGame() {
    return GameManager::liveOps || MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Ombrix);
}

const char* StateName(CameraMove2D::State state) {
    switch (state) {
        case CameraMove2D::State::follow: return "follow";
        case CameraMove2D::State::slingshot: return "slingshot";
        case CameraMove2D::State::slingshotSceneStart: return "slingshotSceneStart";
        case CameraMove2D::State::cameraCloseUp: return "cameraCloseUp";
    }
    return "?";
}

}  // namespace

CameraMove2D* CameraMove2D::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<CameraMove2D>();
    }
    return instance_.Get();
}

void CameraMove2D::OnCreate() {
    instance_ = this;
    if (transform().ChildCount() > 0) {
        // Zoom acts on the first child; a rig without one still moves but keeps its distance.
        camTrans = &transform().Child(0);
    }
    cam = FindInChildren<Engine::Camera>(true);
    targetPosition = transform().Position();
    targetPosition2D = targetPosition.XY();
    // Follow and the slingshot states keep the rig at this depth and leave changes of distance to
    // the child.
    zPos = targetPosition.z;
    if (camTrans) {
        cameraDistanceTarget = camTrans->LocalPosition();
    }
}

void CameraMove2D::OnStart() {
    if (IsSlingshotGame()) {
        // Set without SetState, so the scrollbar is left as it is.
        state = State::slingshot;
    }
}

void CameraMove2D::OnDestroy() {
    // Another camera may have taken the static by now, and clearing it would lose that one.
    if (instance_.Get() == this) {
        instance_ = nullptr;
    }
}

void CameraMove2D::ShowScrollbar(bool show) {
    auto* liveOps = LiveOpsManager::Instance();
    if (liveOps && liveOps->cameraScrollbar) {
        liveOps->cameraScrollbar->object().SetActive(show);
    }
}

void CameraMove2D::SetState(State newState) {
    if (debug) {
        Engine::Console::Warning(std::string("___SetState to: ") + StateName(newState) + " (old state: " +
                                 StateName(state) + ")");
    }
    state = newState;
    switch (newState) {
        case State::follow:
            // Both ramps start over, so that Follow takes up the car gently. The 2D target jumps
            // to the body, since its old value may lie far away after another state.
            currentCamDistanceSensitivity = 0;
            currentCameraMoveSpeed = 0;
            if (targetRigid) {
                targetPosition2D = targetRigid->Position();
            }
            break;
        case State::slingshot:
            ShowScrollbar(true);
            break;
        case State::slingshotSceneStart: {
            ShowScrollbar(false);
            auto* slingshot = SlingshotController::Instance();
            auto* scene = LiveOpsSceneManager::Instance();
            if (slingshot) {
                slingshotTrans = &slingshot->transform();
                const float maxX = scene ? scene->currentCameraMaxX : 100;
                targetPosition = {maxX, slingshotTrans->Position().y, zPos};
                // The rig is put at the far end directly; smoothing would first show the way out
                // there before the pan back.
                transform().SetPosition(targetPosition);
            }
            break;
        }
        case State::cameraCloseUp:
            break;
    }
}

void CameraMove2D::SetCloseUp(Engine::Transform& targetTrans) {
    // A second close-up is refused because it would store cameraCloseUp in returnToState, and the
    // view would then have no other state to go back to.
    if (GameManager::inGameplay || state == State::slingshotSceneStart || state == State::cameraCloseUp) {
        return;
    }
    returnToState = state;
    const Engine::Vec3 p = targetTrans.Position();
    // The rig goes to the target's own z here, not to zPos, and cameraDistance0 then sets the gap
    // between camera and target.
    closeUpPosition = {p.x, kCloseUpHeight, p.z};
    if (auto* slingshot = SlingshotController::Instance()) {
        slingshot->blockInput = true;
    }
    SetState(State::cameraCloseUp);
    StartRoutine(DisableCloseUp(kCloseUpSeconds), "DisableCloseUp");
}

Engine::Routine CameraMove2D::DisableCloseUp(float seconds) {
    // Real seconds, so slowed game time does not stretch the close-up or the block on the
    // slingshot.
    co_await Engine::RealSeconds{seconds};
    // Whether or not a run has started by now, the view goes back and the slingshot takes input again: a close-up
    // before the first shot would otherwise keep the slingshot blocked for good.
    SetState(returnToState);
    if (auto* slingshot = SlingshotController::Instance()) {
        slingshot->blockInput = false;
    }
}

void CameraMove2D::VehicleWasJumped() {
    if (useCameraDistanceAfterJump) {
        StartRoutine(UpdateCameraDistanceValues(), "UpdateCameraDistanceValues");
    }
}

Engine::Routine CameraMove2D::UpdateCameraDistanceValues() {
    bool first = true;
    // Closes Delta × 7 of the gap a frame, about 12% at 60 frames a second, in the very fields
    // that Follow and Slingshot read, so the view glides to the new pair. The steps shrink with
    // the gap, hence the snap once both are within 0.05. The first pass skips that test, so the
    // routine lasts at least one frame.
    for (;;) {
        const float k = Engine::Math::Clamp01(Engine::Time::Delta() * 7);
        cameraDistance0 = Engine::Vec3::LerpUnclamped(cameraDistance0, cameraDistance0AfterJump, k);
        cameraDistance1 = Engine::Vec3::LerpUnclamped(cameraDistance1, cameraDistance1AfterJump, k);
        if (!first && Engine::Vec3::Distance(cameraDistance0, cameraDistance0AfterJump) < 0.05f &&
            Engine::Vec3::Distance(cameraDistance1, cameraDistance1AfterJump) < 0.05f) {
            cameraDistance0 = cameraDistance0AfterJump;
            cameraDistance1 = cameraDistance1AfterJump;
            co_return;
        }
        first = false;
        co_await Engine::NextFrame();
    }
}

float CameraMove2D::CameraDistanceZ() const {
    return std::abs(camTrans ? camTrans->Position().z : transform().Position().z);
}

Engine::Vec3 CameraMove2D::UpWorldBound() const {
    const Engine::Vec3 p = camTrans ? camTrans->Position() : transform().Position();
    const float fov = cam ? cam->fieldOfView : 60;
    const float halfSin = std::abs(std::sin(fov * 0.5f * Engine::kDegToRad));
    // With a 60 degree view the sine of the half angle is 0.5, so a camera at z -20 gives a point
    // 11.6 above its own height. A sine of 0 is replaced by 1 to keep the division defined.
    return {p.x, p.y + p.z * -0.29f / (halfSin > 0 ? halfSin : 1), 0};
}

void CameraMove2D::OnLateFrame() {
    if (!targetRigid) {
        // The slingshot games hand the camera its target car by car: it waits for the next one.
        if (auto* car = CarController::Instance(); car && car->carRigid) {
            targetRigid = car->carRigid;
        }
        return;
    }
    switch (state) {
        case State::follow:
            Follow(*targetRigid);
            break;
        case State::slingshot:
            Slingshot();
            break;
        case State::slingshotSceneStart:
            SceneStart();
            if (state == State::slingshot && Engine::Input::GetMouseButtonDown(0)) {
                return;  // A press ends the pan at once; the rig stays this frame.
            }
            break;
        case State::cameraCloseUp:
            targetPosition = closeUpPosition;
            cameraDistanceTarget = cameraDistance0;
            SetChildZoom(kChildZoomRate * Engine::Time::Delta());
            break;
    }
    // currentVelocityRef carries the smoothing speed from frame to frame and across states, so a
    // change of target bends the motion instead of restarting it.
    transform().SetPosition(Engine::Vec3::SmoothDamp(transform().Position(), targetPosition, currentVelocityRef,
                                                     cameraSmoothDampMaxSpeed, Engine::Time::Delta()));
}

void CameraMove2D::Follow(Engine::Body2D& target) {
    // The ramps run on unscaled time, so slow motion does not hold them back, and a frame counts
    // for 0.02 s at most, so a hitch cannot skip the easing. With the default limits the
    // sensitivity is full after 4 s and the move speed after 3 s.
    const float dt = std::clamp(Engine::Time::UnscaledDelta(), 0.0f, 0.02f);
    currentCamDistanceSensitivity = std::min(currentCamDistanceSensitivity + 0.005f * dt, camDistanceSensitivity);
    currentCameraMoveSpeed = std::min(currentCameraMoveSpeed + 2 * dt, cameraMoveSpeed);
    currentDistanceMoveSpeed = std::min(currentDistanceMoveSpeed + 2 * dt, distanceMoveSpeed);
    const float k = Engine::Math::Clamp01(Engine::Time::Delta() * currentCameraMoveSpeed);
    // The smoothed velocity is used twice: capped, as the look-ahead in metres, and uncapped, for
    // the zoom. With the default cap a steady 20 m/s leads by 6 m and 4 m/s by 4 m.
    currentTargetSpeed += (target.Velocity() - currentTargetSpeed) * k;
    speedDeltaPosition = currentTargetSpeed;
    if (speedDeltaPosition.Length() > maxDeltaSpeedMagnitude) {
        speedDeltaPosition = speedDeltaPosition.Normalized() * maxDeltaSpeedMagnitude;
    }
    targetPosition2D += (target.Position() + speedDeltaPosition - targetPosition2D) * k;
    // Has to run before the 2D target is copied into targetPosition. The clamped value also
    // carries over to the next frame, so the target does not run on beyond the bounds.
    ClampCameraPos();
    targetPosition = Engine::Vec3(targetPosition2D, zPos);
    // 25 m/s at a sensitivity of 0.02 gives 0.5, which is z -27.5 between -20 and -35; from 50 m/s
    // on the far distance holds.
    const float zoom = Engine::Math::Clamp01(currentTargetSpeed.Length() * currentCamDistanceSensitivity);
    cameraDistanceTarget = Engine::Vec3::LerpUnclamped(cameraDistance0, cameraDistance1, zoom);
    SetChildZoom(Engine::Time::Delta() * currentDistanceMoveSpeed);
}

void CameraMove2D::Slingshot() {
    if (!slingshotTrans) {
        if (auto* slingshot = SlingshotController::Instance()) {
            slingshotTrans = &slingshot->transform();
        } else {
            return;
        }
    }
    // The factor grows by 1 a second up to 2, so the lead is 6 m after one second and 12 m after
    // two. The zoom clamps it to 1 and is therefore at the far distance after the first second.
    slingshotPosFactor = std::min(slingshotPosFactor + Engine::Time::Delta(), kSlingshotFactorMax);
    const Engine::Vec3 s = slingshotTrans->Position();
    targetPosition = {s.x + slingshotPosFactor * kSlingshotLead, s.y, zPos};
    auto* liveOps = LiveOpsManager::Instance();
    auto* scene = LiveOpsSceneManager::Instance();
    if (liveOps && liveOps->cameraScrollbar) {
        // Added on top of the lead: a scrollbar value of 0.5 with a maximum of 100 shifts the view
        // by 50 m.
        targetPosition.x += liveOps->cameraScrollbar->Value() * (scene ? scene->currentCameraMaxX : 100);
    }
    cameraDistanceTarget = Engine::Vec3::LerpUnclamped(cameraDistance0, cameraDistance1,
                                                       Engine::Math::Clamp01(slingshotPosFactor));
    SetChildZoom(kChildZoomRate * Engine::Time::Delta());
}

void CameraMove2D::SceneStart() {
    targetPosition.z = zPos;
    if (!slingshotTrans) {
        SetState(State::slingshot);
        return;
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        SetState(State::slingshot);
        // Aims at where the rig already stands, which drops the rest of the pan.
        targetPosition = transform().Position();
        return;
    }
    const float x = slingshotTrans->Position().x;
    if (std::abs(targetPosition.x - x) > kPanArrive) {
        // From x 100 to a slingshot at 0 the target covers 90 m at 24 m/s, so the pan hands over
        // after 3.75 s and leaves the last stretch to the slingshot state.
        targetPosition.x = Engine::Math::MoveTowards(targetPosition.x, x, kPanSpeed * Engine::Time::Delta());
    } else {
        SetState(State::slingshot);
    }
}

// Moves the child's z by the share `rate` of the way, while x and y are taken over at once. A rate
// of 1 or more snaps: kChildZoomRate × Delta is 1.67 at 60 frames a second. Follow passes a rate
// that grows from zero and so glides. The z reached overwrites cameraDistanceTarget.z, so callers
// must fill the target again before each call, as they do.
void CameraMove2D::SetChildZoom(float rate) {
    if (!camTrans) {
        return;
    }
    const float z = Engine::Math::LerpUnclamped(camTrans->LocalPosition().z, cameraDistanceTarget.z,
                                                Engine::Math::Clamp01(rate));
    camTrans->SetLocalPosition({cameraDistanceTarget.x, cameraDistanceTarget.y, z});
    cameraDistanceTarget.z = z;
}

void CameraMove2D::ClampCameraPos() {
    const float farZ = cameraDistance1.z;
    // The child's share of the far distance: z -17.5 against -35 gives 0.5, the middle between
    // minBounds0 and minBounds1. Without a child, or with a far z of 0, minBounds0 holds.
    // maxBounds must not lie below the result, because std::clamp needs its limits in order.
    const float f = camTrans && farZ != 0 ? Engine::Math::Clamp01(camTrans->LocalPosition().z / farZ) : 0;
    minBounds = minBounds0 + (minBounds1 - minBounds0) * f;
    targetPosition2D.x = std::clamp(targetPosition2D.x, minBounds.x, maxBounds.x);
    targetPosition2D.y = std::clamp(targetPosition2D.y, minBounds.y, maxBounds.y);
}
