/*
 * Slows the game down around notable moments by writing the global time scale from two independent
 * components. SlowMotionTrigger reacts to the vehicle or rider entering its zone, runs routines
 * that lower and later raise the scale, and can meanwhile pull the body toward the level's target.
 * SlowMotionCamera is switched on by a call, films the vehicle from the side with a recorder-style
 * overlay, and restores the scale when its time is up. Fades and timers count real time, since
 * game time itself is being slowed. Both components write the same scale, so the last write holds.
 */
#include "game/presentation/cameras/slow_motion_trigger.hpp"

#include <algorithm>

#include "engine/core/date_time.hpp"
#include "engine/core/format.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(SlowMotionTrigger, Engine::Component,
            FIELDS(forceToTarget, forceDontDisableOnExit, forceOnlyWhenAlive, forceFactor, initMinTimeScale,
                   checkCarLayer, useSlowMotionWithDuration, slowMotionDuration),
            METHODS(EnableSlowMotion, DisableSlowMotion, ForceSlowMotion));
ENGINE_TYPE(SlowMotionCamera, Engine::Component,
            FIELDS(cameraDeltaDistance, slowMotionCameraHud, slowMotionCameraTimerTxt, slowMotionCameraDateTxt,
                   slowMotionCameraRecIcon, slowMotionCameraBatteryChunks, batteryEmpty));

namespace {

using MultiProject::MultiProjectTypeEnum;

/// The game whose zones count only the vehicle, and slow down less.
inline constexpr MultiProject::VariantSet kVehicleZoneVariants{MultiProjectTypeEnum::Kaspern};
/// The games whose camera stays its own through the zones.
inline constexpr MultiProject::VariantSet kNoZoneSlowMotionVariants{MultiProjectTypeEnum::Sorvane,
                                                                    MultiProjectTypeEnum::SorvaneFPV};

// Fast enough to look instant: a frame of 1/60 s takes off 1.33, more than the whole range from 1
// to 0.
constexpr float kFallRate = 80;         ///< Time scale per real second.
constexpr float kRiseRate = 4;          ///< Time scale per real second.
constexpr float kRiseRateAfterWin = 1;  ///< Time scale per real second.
constexpr float kVehicleZoneMinimum = 0.4f;
constexpr float kTimedFallRate = 60;
constexpr float kTimedRiseRate = 15;
constexpr float kTimedRiseFloor = 0.2f;
// While the side camera runs, one real second covers 0.33 game seconds.
constexpr float kSideCameraTimeScale = 0.33f;
constexpr float kSideCameraHeight = 2;       ///< World units.
constexpr float kRecordBlinkPeriod = 0.66f;  ///< Real seconds: on for the first half.

void SetCameraState(CameraMove::State state) {
    if (CameraMove* camera = CameraMove::Instance()) {
        camera->SetState(state);
    }
}

}  // namespace

void SlowMotionTrigger::OnStart() {
    slowMoEnabled = false;
    pulling_ = false;
    // The target is looked up once, here; without one, a pull adds no force.
    if (forceToTarget) {
        if (SceneTarget* target = SceneTarget::Ins()) {
            targetTrans = &target->transform();
        }
    }
}

// Stores the body in any case, but starts no pull when the zone has forceOnlyWhenAlive set and the
// vehicle is braking.
void SlowMotionTrigger::PullBody(Engine::Body* body, bool vehicleBraking) {
    playerRigid = body;
    if (forceToTarget && !(forceOnlyWhenAlive && vehicleBraking)) {
        pulling_ = true;
    }
}

void SlowMotionTrigger::OnTriggerEnter(Engine::Collider& other) {
    // In this mode the layer alone decides: no body is stored, so the zone slows time without
    // pulling.
    if (checkCarLayer) {
        if (other.object().Layer() == RearWheelDrive::CarLayerValue()) {
            EnableSlowMotion();
        }
        return;
    }
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (kVehicleZoneVariants.HasCurrent()) {
        if (vehicle) {
            PullBody(vehicle->rigid.Get(), vehicle->isBraking);
            EnableSlowMotion();
        }
        return;
    }
    if (vehicle) {
        PullBody(vehicle->rigid.Get(), vehicle->isBraking);
        // Once the rider's ragdoll is active, the vehicle no longer triggers the slowdown itself,
        // and the search goes on to the rider's components below.
        if (!vehicle->ragdollController || !vehicle->ragdollController->physicRagdollEnabled) {
            EnableSlowMotion();
            return;
        }
    }
    if (auto* rider = other.FindInParents<RagdollController>()) {
        // Replaces a vehicle body stored just above, so the pull acts on the rider. The braking
        // condition of PullBody does not apply here.
        playerRigid = rider->ragdollMainRigid;
        pulling_ = pulling_ || forceToTarget;
        EnableSlowMotion();
    } else if (other.FindInParents<RagdollSoundController>()) {
        EnableSlowMotion();
    }
}

void SlowMotionTrigger::OnTriggerExit(Engine::Collider& other) {
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    // A vehicle that has a ragdoll controller does not end the slowdown by leaving; the rider's
    // own components have to leave. Vehicle-zone games look at the vehicle alone.
    const bool counts = kVehicleZoneVariants.HasCurrent()
                            ? vehicle != nullptr
                            : (vehicle && !vehicle->ragdollController) || other.FindInParents<RagdollController>() ||
                                  other.FindInParents<RagdollSoundController>();
    if (counts) {
        DisableSlowMotion();
    }
}

void SlowMotionTrigger::EnableSlowMotion() {
    // The timed form comes before the checks below, so neither the game variant nor a win holds it
    // back. It leaves slowMoEnabled unset, so leaving the zone does not cut it short through
    // DisableSlowMotion.
    if (useSlowMotionWithDuration) {
        StartRoutine(SlowMotionWithDuration(), "SlowMotionWithDuration");
        return;
    }
    // Several colliders of one player can enter; slowMoEnabled lets the first start the fade and
    // ignores the rest.
    if (kNoZoneSlowMotionVariants.HasCurrent() || slowMoEnabled || GameManager::win) {
        return;
    }
    slowMoEnabled = true;
    SetCameraState(CameraMove::State::closeToTarget);
    // Both fades are stopped first, so that two routines never pull the scale in opposite
    // directions. The names must match those given to StartRoutine.
    StopRoutine("DisableSloMoCor");
    StopRoutine("EnableSloMoCor");
    StartRoutine(EnableSloMoCor(), "EnableSloMoCor");
}

void SlowMotionTrigger::DisableSlowMotion() {
    if (kNoZoneSlowMotionVariants.HasCurrent() || !slowMoEnabled) {
        return;
    }
    // With forceDontDisableOnExit the pull outlives the slowdown, and OnFrame ends it at a win or
    // when gameplay stops.
    if (forceToTarget && !forceDontDisableOnExit) {
        playerRigid = nullptr;
        pulling_ = false;
    }
    slowMoEnabled = false;
    SetCameraState(CameraMove::State::landing);
    StopRoutine("DisableSloMoCor");
    StopRoutine("EnableSloMoCor");
    StartRoutine(DisableSloMoCor(), "DisableSloMoCor");
}

Engine::Routine SlowMotionTrigger::EnableSloMoCor() {
    float scale = Engine::Time::Scale();
    const float minimum = kVehicleZoneVariants.HasCurrent() ? kVehicleZoneMinimum : initMinTimeScale;
    while (true) {
        co_await Engine::NextFrame{};
        // The scale is tracked locally, so changes made elsewhere during the fade are overwritten.
        // std::clamp needs the minimum to be no greater than 1.
        scale = std::clamp(scale - kFallRate * Engine::Time::UnscaledDelta(), minimum, 1.0f);
        Engine::Time::SetScale(scale);
        // A win during the fall turns it around at once; DisableSlowMotion then starts the rise at
        // the slower after-win rate.
        if (GameManager::win) {
            DisableSlowMotion();
            co_return;
        }
        if (scale <= minimum) {
            Engine::Time::SetScale(minimum);
            co_return;
        }
    }
}

Engine::Routine SlowMotionTrigger::DisableSloMoCor() {
    float scale = Engine::Time::Scale();
    // The rate is chosen once, at the start. From 0.4 back to 1 takes 0.15 s normally and 0.6 s
    // after a win.
    const float rate = GameManager::win ? kRiseRateAfterWin : kRiseRate;
    while (true) {
        scale = std::clamp(scale + rate * Engine::Time::UnscaledDelta(), 0.0f, 1.0f);
        Engine::Time::SetScale(scale);
        co_await Engine::NextFrame{};
        if (scale >= 1) {
            Engine::Time::SetScale(1);
            co_return;
        }
    }
}

Engine::Routine SlowMotionTrigger::SlowMotionWithDuration() {
    RagdollSkeleton::WasSlowMotion = true;
    float scale = Engine::Time::Scale();
    while (scale > initMinTimeScale) {
        co_await Engine::NextFrame{};
        scale = std::clamp(scale - kTimedFallRate * Engine::Time::UnscaledDelta(), initMinTimeScale, 1.0f);
        Engine::Time::SetScale(scale);
    }
    Engine::Time::SetScale(initMinTimeScale);
    // Waits in real seconds; a wait in game time would stretch with the slowdown.
    co_await Engine::RealSeconds{slowMotionDuration};
    // Reads the scale again, because something else may have changed it during the wait.
    scale = Engine::Time::Scale();
    while (scale < 1) {
        // The floor skips the slowest part of the rise. From 0.05 with a frame of 1/240 s, the sum
        // is 0.1125 and the scale goes to 0.2 instead.
        scale = std::clamp(scale + kTimedRiseRate * Engine::Time::UnscaledDelta(), kTimedRiseFloor, 1.0f);
        Engine::Time::SetScale(scale);
        co_await Engine::NextFrame{};
    }
    Engine::Time::SetScale(1);
}

void SlowMotionTrigger::OnFrame() {
    if (!pulling_) {
        return;
    }
    if (!playerRigid) {
        pulling_ = false;
        return;
    }
    if (targetTrans) {
        // Normalising makes the push equally strong at any distance, and VelocityChange makes it
        // independent of the body's mass.
        const Engine::Vec3 toTarget = (targetTrans->Position() - playerRigid->transform().Position()).Normalized();
        playerRigid->AddForce(toTarget * forceFactor, Engine::ForceKind::VelocityChange);
    }
    // Checked after the push, so the frame that sees the win still gets one.
    if (GameManager::win || (forceDontDisableOnExit && !GameManager::inGameplay)) {
        pulling_ = false;
    }
}

void SlowMotionCamera::OnStart() {
    ClaimInstance();
    trans = &transform();
    myCamera = FindInChildren<Engine::Camera>(true);
    if (myCamera) {
        cameraTrans = &myCamera->transform();
        // The camera stays off until EnableSlowMotionCamera, so it does not draw over the normal
        // view.
        myCamera->SetEnabled(false);
    }
    on_ = false;
    if (slowMotionCameraHud) {
        slowMotionCameraHud->SetActive(false);
    }
}

void SlowMotionCamera::Show(Engine::Image* image, bool shown) {
    if (image) {
        image->SetEnabled(shown);
    }
}

void SlowMotionCamera::EnableSlowMotionCamera(Engine::Transform* hitTrans, float duration) {
    // A second call while the camera runs is ignored and does not extend its time.
    if (on_) {
        return;
    }
    // Measured in real time: at a scale of 0.33, 2 game seconds would last about 6 real ones.
    disableTime = static_cast<float>(Engine::Time::RealTime()) + duration;
    Engine::Time::SetScale(kSideCameraTimeScale);
    NewCarCounterManager* roster = NewCarCounterManager::Instance();
    RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr;
    carTrans = vehicle ? &vehicle->transform() : nullptr;
    if (carTrans) {
        // Puts the camera beyond the vehicle, on the side facing away from the hit. With the hit
        // at (0, 0, 0), the vehicle at (3, 1, 4) and a distance of 5, the direction is (0.6, 0,
        // 0.8) and the camera lands at (6, 2, 8).
        Engine::Vec3 away = hitTrans ? carTrans->Position() - hitTrans->Position() : Engine::Vec3{};
        away.y = 0;
        // Without a hit, or with the vehicle straight above it, there is no sideways direction, so
        // the camera takes the vehicle's own x and z.
        away = away.Length() < 0.00001f ? Engine::Vec3{} : away.Normalized();
        Engine::Vec3 place = carTrans->Position() + away * cameraDeltaDistance;
        // An absolute height, not one relative to the vehicle.
        place.y = kSideCameraHeight;
        trans->SetPosition(place);
    }
    on_ = true;
    if (myCamera) {
        myCamera->SetEnabled(true);
    }
    StartOverlay();
}

void SlowMotionCamera::StartOverlay() {
    Show(slowMotionCameraRecIcon.Get(), true);
    if (slowMotionCameraHud) {
        slowMotionCameraHud->SetActive(true);
    }
    cameraTimer = 0;
    // Charge counted in chunks: at half charge with 4 chunks it is 2, so chunks 0 and 1 light up
    // and 2 does not.
    const float charge = Engine::Device::BatteryLevel() * static_cast<float>(slowMotionCameraBatteryChunks.size());
    // Below a sixth of one chunk the battery shows as empty, about 4 percent with 4 chunks. A
    // negative level or an empty chunk list ends up here too.
    isBatteryEmpty = !(charge > 1.0f / 6.0f);
    for (size_t i = 0; i < slowMotionCameraBatteryChunks.size(); ++i) {
        Show(slowMotionCameraBatteryChunks[i].Get(), !isBatteryEmpty && charge > static_cast<float>(i));
    }
    Show(batteryEmpty.Get(), isBatteryEmpty);
    if (slowMotionCameraDateTxt) {
        slowMotionCameraDateTxt->SetText(Engine::Format("{0:dd.MM.yyyy}", Engine::DateTime::Now()));
    }
}

void SlowMotionCamera::SwitchOff() {
    // Returns to full speed in one step, without the fade the zones use.
    Engine::Time::SetScale(1);
    if (myCamera) {
        myCamera->SetEnabled(false);
    }
    on_ = false;
    if (slowMotionCameraTimerTxt) {
        slowMotionCameraTimerTxt->SetText("");
    }
    if (slowMotionCameraHud) {
        slowMotionCameraHud->SetActive(false);
    }
}

void SlowMotionCamera::OnLateFrame() {
    if (!on_) {
        return;
    }
    // Aims in the late step, after the vehicle has moved in the frame; the camera's position stays
    // where it was put.
    if (carTrans && cameraTrans) {
        cameraTrans->LookAt(carTrans->Position());
    }
    if (Engine::Time::RealTime() > disableTime) {
        SwitchOff();
        return;
    }
    cameraTimer += Engine::Time::UnscaledDelta();
    if (slowMotionCameraTimerTxt) {
        slowMotionCameraTimerTxt->SetText(GameManager::GetTimeStringWithCentyseconds(cameraTimer));
    }
    // Shown for the first 0.33 s of each period: at 0.5 s the icon is hidden, at 0.7 s the
    // remainder is 0.04 and it shows again.
    const bool recordShown = std::fmod(cameraTimer, kRecordBlinkPeriod) < kRecordBlinkPeriod / 2;
    Show(slowMotionCameraRecIcon.Get(), recordShown);
    if (isBatteryEmpty) {
        // Blinks in the opposite phase to the record icon.
        Show(batteryEmpty.Get(), !recordShown);
    }
}
