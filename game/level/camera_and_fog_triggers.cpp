/*
 * Trigger zones and a per-level setting change how the camera behaves, and another zone blends the
 * fog distances. The camera parts write straight into the CameraMove and CameraController
 * singletons, or into the ball, and skip the write when the target is absent. The rotation zone
 * borrows camera values between the first entry and the last exit, whereas the level setting
 * leaves its value in place. Fog zones share one manager, which runs a single named routine on a
 * host zone, so a new blend replaces the one in progress.
 */
#include "game/level/camera_and_fog_triggers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/ball/ball_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/camera_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(CameraRotationTrigger, Engine::Component,
            FIELDS(changeSpeed, rotationSpeed, changeRotation, flyingAndLandingTargetRotationEuler));
ENGINE_TYPE(CameraTrigger, Engine::Component,
            FIELDS(EnterEvent, layerMask, showEventMode, eventModeDuration, cameraDistanceFactor, reduceCameraDistance),
            METHODS(CallEvent));
ENGINE_TYPE(ForceCameraChaseTrigger, Engine::Component);
ENGINE_TYPE(SetMoveCameraParametersPerLevel::CustomForVehicles, Engine::NoBase,
            FIELDS(vehicles, flyingAndLandingTargetRotationEuler));
ENGINE_TYPE(SetMoveCameraParametersPerLevel, Engine::Component,
            FIELDS(itsFromVehicle, useAfterVehicle, flyingAndLandingTargetRotationEuler, customPerVehicles),
            METHODS(SetCameraFlyingAndLandingTargetRotation));
ENGINE_TYPE(TriggerFog, Engine::Component, FIELDS(fogAnimSpeed, fogAnimStartEnd));

namespace {

// Compared with a squared length, so two rotations count as equal when they differ by less than
// 0.00001 degrees.
constexpr float kSameRotation = 1e-10f;  ///< Squared degrees.

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Camera rotation zone

void CameraRotationTrigger::OnStart() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        renderer->SetEnabled(false);
    }
}

void CameraRotationTrigger::OnTriggerEnter(Engine::Collider& other) {
    CameraMove* camera = CameraMove::Instance();
    if (camera == nullptr || other.FindInParents<RearWheelDrive>() == nullptr) {
        return;
    }
    // Each of the vehicle's colliders enters separately. Only the first saves the camera's values;
    // a later one would save the zone's own values as the defaults.
    if (triggerCount == 0) {
        defRotationSpeed = camera->speed;
        if (changeSpeed) {
            // A speed animation still under way, such as one begun by leaving a zone, could
            // overwrite the speed set next.
            camera->StopAnimSpeed();
            camera->speed = rotationSpeed;
        }
        defFlyingAndLandingTargetRotationEuler = camera->flyingAndLandingTargetRotationEuler;
        if (changeRotation) {
            camera->flyingAndLandingTargetRotationEuler = flyingAndLandingTargetRotationEuler;
        }
    }
    ++triggerCount;
}

void CameraRotationTrigger::OnTriggerExit(Engine::Collider& other) {
    CameraMove* camera = CameraMove::Instance();
    // The count is 0 when the matching entry was not counted, for example because there was no
    // camera then; nothing was saved, so nothing is restored.
    if (camera == nullptr || other.FindInParents<RearWheelDrive>() == nullptr || triggerCount <= 0) {
        return;
    }
    // A vehicle with three colliders brings the count to 3, and the values return only when the
    // third has left.
    if (--triggerCount > 0) {
        return;
    }
    triggerCount = 0;
    // Another zone or the level setting may have written its own rotation in the meantime, and
    // that one must survive this exit.
    const bool stillOurs =
        (camera->flyingAndLandingTargetRotationEuler - flyingAndLandingTargetRotationEuler).SquaredLength() <
        kSameRotation;
    if (changeRotation && stillOurs) {
        camera->flyingAndLandingTargetRotationEuler = defFlyingAndLandingTargetRotationEuler;
    }
    // An exact comparison works because entry assigned this very value. The speed eases back,
    // while the rotation above returns in one step.
    if (changeSpeed && camera->speed == rotationSpeed) {
        camera->DoAnimSpeed(defRotationSpeed);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Camera event zone

bool CameraTrigger::Counts(const Engine::Collider& other) const {
    // Each layer is one bit: layer 8 tests bit value 256, so a mask of 768 accepts layers 8 and 9.
    return (layerMask & (1u << other.object().Layer())) != 0;
}

void CameraTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!Counts(other)) {
        return;
    }
    // The authored event fires for every counted collider, even when showEventMode is off.
    EnterEvent.Invoke();
    CallEvent();
}

void CameraTrigger::CallEvent() {
    if (!showEventMode) {
        return;
    }
    if (auto* camera = CameraController::Instance()) {
        camera->ShowEventMode(eventModeDuration, cameraDistanceFactor);
    }
}

void CameraTrigger::OnTriggerStay(Engine::Collider& other) {
    if (!reduceCameraDistance || !Counts(other)) {
        return;
    }
    // Written again for as long as the ball stays inside, so a different factor set elsewhere does
    // not last there. The ball component must be on the collider's own object.
    if (auto* ball = other.GetComponent<BallController>()) {
        ball->cameraDistanceFactor = 1;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Level camera rotation

bool SetMoveCameraParametersPerLevel::CustomForVehicles::TryUse(const std::string& vehicle) const {
    if (std::find(vehicles.begin(), vehicles.end(), vehicle) == vehicles.end()) {
        return false;
    }
    if (auto* camera = CameraMove::Instance()) {
        camera->flyingAndLandingTargetRotationEuler = flyingAndLandingTargetRotationEuler;
    }
    // Reports a match even without a camera, so the caller stops searching and does not fall back
    // to the general rotation.
    return true;
}

void SetMoveCameraParametersPerLevel::OnStart() {
    // With neither flag set the rotation applies at once; either flag puts it off until the run
    // starts.
    if (!itsFromVehicle && !useAfterVehicle) {
        SetCameraFlyingAndLandingTargetRotation();
        return;
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &SetMoveCameraParametersPerLevel::SetCameraFlyingAndLandingTargetRotation);
        subscribed_ = true;
    }
}

// With useAfterVehicle this runs twice: the run's start unsubscribes and schedules a second call,
// and that call writes the rotation. Otherwise a single call does it all.
void SetMoveCameraParametersPerLevel::SetCameraFlyingAndLandingTargetRotation() {
    if ((itsFromVehicle || useAfterVehicle) && subscribed_) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Remove(*this,
                                            &SetMoveCameraParametersPerLevel::SetCameraFlyingAndLandingTargetRotation);
        }
        subscribed_ = false;
    }
    if (useAfterVehicle) {
        // Cleared before scheduling, or the delayed call would take this branch again and postpone
        // itself without end.
        useAfterVehicle = false;
        CallLater("SetCameraFlyingAndLandingTargetRotation", kAfterVehicleDelay,
                  [this] { SetCameraFlyingAndLandingTargetRotation(); });
        return;
    }
    if (!customPerVehicles.empty()) {
        if (auto* roster = NewCarCounterManager::Instance()) {
            const std::string& name = roster->SelectedCarSettings().name;
            // The first entry that lists the selected vehicle wins; if none does, the general
            // rotation below applies.
            for (const auto& custom : customPerVehicles) {
                if (custom.TryUse(name)) {
                    return;
                }
            }
        }
    }
    if (auto* camera = CameraMove::Instance()) {
        camera->flyingAndLandingTargetRotationEuler = flyingAndLandingTargetRotationEuler;
    }
}

void SetMoveCameraParametersPerLevel::OnDestroy() {
    // Still subscribed here means the run never started, so the handler has to be taken off before
    // this object goes.
    if (subscribed_) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Remove(*this,
                                            &SetMoveCameraParametersPerLevel::SetCameraFlyingAndLandingTargetRotation);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Fog

void TriggerFog::TriggerFogManager::Init(TriggerFog& host) {
    isInited = true;
    corutineObject = &host;
}

void TriggerFog::TriggerFogManager::Deinit() {
    isInited = false;
    corutineObject = nullptr;
}

void TriggerFog::TriggerFogManager::DoFogAnim(float start, float end, float speed) {
    if (!corutineObject) {
        return;
    }
    // Stopping the routine by name leaves one blend at a time; two would pull the fog towards
    // different targets.
    corutineObject->StopRoutine(kRoutineName);
    corutineObject->StartRoutine(FogAnimCor(FogAnimParams{{start, end}, speed}), kRoutineName);
}

void TriggerFog::OnCreate() {
    collider_ = GetComponent<Engine::Collider>();
    // The first zone created becomes the host that runs the blends started by the others.
    if (!TriggerFogManager::isInited) {
        TriggerFogManager::Init(*this);
    }
}

void TriggerFog::OnDestroy() {
    TriggerFogManager::Deinit();
}

void TriggerFog::OnTriggerEnter(Engine::Collider& other) {
    if (fogTriggered || other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // A car-layer object without a parent does not set off the fog. The pair is ignored from then
    // on, and the zone stays armed for the vehicle.
    if (collider_ && other.object().Parent() == nullptr) {
        Engine::Physics::IgnoreCollision(*collider_, other);
        return;
    }
    fogTriggered = true;
    TriggerFogManager::DoFogAnim(fogAnimStartEnd.x, fogAnimStartEnd.y, fogAnimSpeed);
}

// Covers a share of the remaining distance, so the blend slows as it nears the target. From (10,
// 50) towards (20, 100) at speed 2 and step 0.02 the share is 0.04, giving (10.4, 52).
Engine::Vec2 TriggerFog::FogStep(Engine::Vec2 current, Engine::Vec2 target, float speed, float step) {
    const float half = (target.y - target.x) * 0.5f;
    // Capped at 1 so that a high speed lands on the target instead of passing it.
    const float share = std::clamp(step * speed, 0.0f, 1.0f);
    Engine::Vec2 next{current.x + (target.x - current.x) * share, current.y + (target.y - current.y) * share};
    // Keeps the fog's end at least half the target gap beyond its start. From (0, 20) towards
    // (100, 200) with a share of 0.04, the plain result (4, 27.2) becomes (4, 54).
    if (next.y < next.x + half) {
        next.y = next.x + half;
    }
    return next;
}

Engine::Routine TriggerFog::FogAnimCor(FogAnimParams params) {
    while (true) {
        // Reads the live settings on every pass, so a blend that replaces another carries on from
        // the fog as it stands.
        const Engine::Vec2 current{Engine::RenderSettings::FogStart(), Engine::RenderSettings::FogEnd()};
        const Engine::Vec2 next = FogStep(current, params.fogAnimStartEnd, params.fogAnimSpeed, Engine::Time::FixedDelta());
        Engine::RenderSettings::SetFogStart(next.x);
        Engine::RenderSettings::SetFogEnd(next.y);
        // The steps shrink near the target and might never reach it exactly, so both distances
        // only have to come within kCloseEnough.
        if (std::abs(next.x - params.fogAnimStartEnd.x) <= kCloseEnough &&
            std::abs(next.y - params.fogAnimStartEnd.y) <= kCloseEnough) {
            co_return;
        }
        // Waiting for the physics step matches the FixedDelta used above, which keeps the blend's
        // pace independent of the frame rate.
        co_await Engine::NextPhysicsStep{};
    }
}
