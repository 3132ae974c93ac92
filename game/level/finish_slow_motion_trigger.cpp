/*
 * Slows time while the vehicle is inside a zone and brings it back when the vehicle leaves or a
 * finish target is hit. The trigger callbacks and the finish event go through EnableSlowMotion and
 * DisableSlowMotion, which switch the camera and start one of two routines that move the global
 * time scale between 0.2 and 1. slowMoEnabled makes a repeated call do nothing, and finishedLevel
 * keeps slow motion from starting again after a hit.
 */
#include "game/level/finish_slow_motion_trigger.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/level/finish_target.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(FinishSlowMotionTrigger, Engine::Component, FIELDS(finishedLevel, slowMoEnabled),
            METHODS(EnableSlowMotion, DisableSlowMotion, OnFinishTrigger));

namespace {

constexpr float kMinTimeScale = 0.2f;
constexpr float kFallRate = 80;         ///< Time scale per real second.
constexpr float kRiseRate = 4;          ///< Time scale per real second.
constexpr float kRiseRateAfterHit = 1;  ///< Time scale per real second, after a finish hit.

void SetCameraState(CameraMove::State state) {
    if (CameraMove* camera = CameraMove::Instance()) {
        camera->SetState(state);
    }
}

}  // namespace

void FinishSlowMotionTrigger::OnStart() {
    finishedLevel = false;
    slowMoEnabled = false;
    FinishTarget::OnFinishTriggerEvent.Add(*this, &FinishSlowMotionTrigger::OnFinishTrigger);
}

// The event is static and outlives this component, so the handler has to be taken off here.
void FinishSlowMotionTrigger::OnDestroy() {
    FinishTarget::OnFinishTriggerEvent.Remove(*this, &FinishSlowMotionTrigger::OnFinishTrigger);
}

void FinishSlowMotionTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (other.FindInParents<RearWheelDrive>()) {
        EnableSlowMotion();
    }
}

void FinishSlowMotionTrigger::OnTriggerExit(Engine::Collider& other) {
    if (slowMoEnabled && other.FindInParents<RearWheelDrive>()) {
        DisableSlowMotion();
    }
}

void FinishSlowMotionTrigger::EnableSlowMotion() {
    if (slowMoEnabled || finishedLevel) {
        return;
    }
    slowMoEnabled = true;
    RagdollSkeleton::WasSlowMotion = true;  // The skeleton overlay plays no slow motion of its own after this one.
    SetCameraState(CameraMove::State::closeToTarget);
    // Both routines write the same global scale. The running one is stopped first, as two at once
    // would pull it in opposite directions.
    StopRoutine("DisableSloMoCor");
    StopRoutine("EnableSloMoCor");
    StartRoutine(EnableSloMoCor(), "EnableSloMoCor");
}

void FinishSlowMotionTrigger::DisableSlowMotion() {
    if (!slowMoEnabled) {
        return;
    }
    slowMoEnabled = false;
    SetCameraState(CameraMove::State::landing);
    StopRoutine("EnableSloMoCor");
    StopRoutine("DisableSloMoCor");
    StartRoutine(DisableSloMoCor(), "DisableSloMoCor");
}

void FinishSlowMotionTrigger::OnFinishTrigger() {
    // Set before DisableSlowMotion, so that its routine picks the slower rise: 0.2 to 1 takes 0.8
    // s instead of 0.2 s.
    finishedLevel = true;
    DisableSlowMotion();
}

Engine::Routine FinishSlowMotionTrigger::EnableSloMoCor() {
    float currentTimeScale = Engine::Time::Scale();
    const float speed = kFallRate;
    const float minTimeScale = kMinTimeScale;
    co_await Engine::NextFrame{};
    while (true) {
        // At 80 per second, a frame of 0.01 s or longer takes the scale from 1 straight to the
        // floor of 0.2. The delta is unscaled, as a scaled one would shrink along with the scale.
        currentTimeScale = std::clamp(currentTimeScale - Engine::Time::UnscaledDelta() * speed, minTimeScale, 1.0f);
        Engine::Time::SetScale(currentTimeScale);
        if (currentTimeScale <= minTimeScale) {
            Engine::Time::SetScale(minTimeScale);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine FinishSlowMotionTrigger::DisableSloMoCor() {
    float currentTimeScale = Engine::Time::Scale();
    // Chosen once: a hit that comes after the vehicle has left, with time already rising, does not
    // change this rise.
    const float speed = finishedLevel ? kRiseRateAfterHit : kRiseRate;
    while (true) {
        currentTimeScale = std::clamp(currentTimeScale + Engine::Time::UnscaledDelta() * speed, kMinTimeScale, 1.0f);
        Engine::Time::SetScale(currentTimeScale);
        co_await Engine::NextFrame{};
        if (currentTimeScale >= 1) {
            Engine::Time::SetScale(1);
            co_return;
        }
    }
}
