/*
 * Drives a clip by the vehicle's position between two markers rather than by time. A car selection
 * fills rwd, starts the clip and enables the component; OnFrame then turns the vehicle's z into a
 * normalized clip time and writes it to the animation state. currentDelta, shifted by TrackSpeed
 * and by the run-out after the end, carries extra metres from frame to frame. Separately, the
 * static vehicle events are relayed to this component's own vehicleEvents.
 */
#include "game/vehicles/body/player_anim_follower.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/transform.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(PlayerAnimFollower, Engine::Component,
            FIELDS(anim, animName, startPosZ, endPosZ, preventToRevers, animPosShift, constPosShiftDelta, useDelta,
                   deltaRange, deltaIncreaseFactor, deltaDecreaseFactor, useAnimAfterEnd, additionalAnims,
                   OnAnimStartEvent, OnAnimEndEvent, vehicleEvents));

namespace {
constexpr float kSpeedChange = 0.05f;  ///< m/s that count as speeding up or slowing down.
}

void PlayerAnimFollower::OnCreate() {
    if (!anim) {
        if (auto* own = GetComponent<Engine::AnimationPlayer>()) {
            anim = *own;
        }
    }
    if (auto* player = anim.Get()) {
        player->playAutomatically = false;
        player->Play(animName);
        player->Stop(animName);
    }
    // Without a player or either marker there is nothing to follow. Returning before the
    // subscriptions leaves subscribed_ false, which tells OnDestroy to skip their removal.
    if (!anim || !startPosZ || !endPosZ) {
        SetEnabled(false);
        Engine::Destroy(*this);
        return;
    }
    using Events = RearWheelDrive::AdditionalEvents;
    Events::OnParametersSetEvent.Add(*this, &PlayerAnimFollower::OnParametersSetEvent);
    Events::OnCarJumpEvent.Add(*this, &PlayerAnimFollower::OnCarJumpEvent);
    Events::OnFirstCollisionEvent.Add(*this, &PlayerAnimFollower::OnFirstCollisionEvent);
    Events::OnStartGameEvent.Add(*this, &PlayerAnimFollower::OnStartVehicleEvent);
    Events::OnDoEndGameEvent.Add(*this, &PlayerAnimFollower::OnStopVehicleEvent);
    subscribed_ = true;
}

void PlayerAnimFollower::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &PlayerAnimFollower::SelectedCar);
    if (!subscribed_) {
        return;
    }
    using Events = RearWheelDrive::AdditionalEvents;
    Events::OnParametersSetEvent.Remove(*this, &PlayerAnimFollower::OnParametersSetEvent);
    Events::OnCarJumpEvent.Remove(*this, &PlayerAnimFollower::OnCarJumpEvent);
    Events::OnFirstCollisionEvent.Remove(*this, &PlayerAnimFollower::OnFirstCollisionEvent);
    Events::OnStartGameEvent.Remove(*this, &PlayerAnimFollower::OnStartVehicleEvent);
    Events::OnDoEndGameEvent.Remove(*this, &PlayerAnimFollower::OnStopVehicleEvent);
}

void PlayerAnimFollower::OnStart() {
    NewCarCounterManager::SelectedCarEvent.Add(*this, &PlayerAnimFollower::SelectedCar);
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->IsCarLoaded()) {
        SelectedCar(roster->SelectedCarSettings());
    }
    // A follower that starts after its vehicle plays the clip without following; a later selection follows.
    SetEnabled(false);
}

void PlayerAnimFollower::SelectedCar(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    // A clip already playing is left alone, so selecting another car does not start it again.
    if (auto* player = anim.Get(); player && !player->IsPlaying(animName)) {
        player->Play(animName);
    }
    SetEnabled(true);
}

void PlayerAnimFollower::OnParametersSetEvent() {
    vehicleEvents.OnParametersSet(false);
}

void PlayerAnimFollower::OnCarJumpEvent() {
    vehicleEvents.OnCarJump(false);
}

void PlayerAnimFollower::OnFirstCollisionEvent() {
    vehicleEvents.OnFirstCollision(false);
}

void PlayerAnimFollower::OnStartVehicleEvent() {
    // The list holds references whose targets may have been destroyed, hence the check on each.
    for (const auto& tween : additionalAnims) {
        if (auto* live = tween.Get()) {
            live->Enable();
        }
    }
    OnAnimStartEvent.Invoke();
    vehicleEvents.OnStartGame(false);
}

void PlayerAnimFollower::OnStopVehicleEvent() {
    vehicleEvents.OnDoEndGame(false);
}

void PlayerAnimFollower::StopTweens() {
    for (const auto& tween : additionalAnims) {
        if (auto* live = tween.Get()) {
            live->Disable();
        }
    }
}

// Shifts the clip ahead while the vehicle slows and back while it speeds up, within 0 to
// deltaRange. The steps are per frame, not per second: at 0.35 a frame, steady braking needs about
// 72 frames to reach 25 m.
void PlayerAnimFollower::TrackSpeed(const RearWheelDrive& car) {
    currentVehicleSpeed = car.Rigid() ? car.Rigid()->Velocity().Length() : 0;
    // The previous speed starts at -1, so the first sample is just stored; a previous speed of 0
    // is skipped in the same way.
    if (lastVehicleSpeed > 0) {
        if (currentVehicleSpeed > lastVehicleSpeed + kSpeedChange) {
            currentDelta = std::max(currentDelta - deltaDecreaseFactor, 0.0f);
        } else if (currentVehicleSpeed < lastVehicleSpeed - kSpeedChange) {
            currentDelta = std::min(currentDelta + deltaIncreaseFactor, deltaRange);
        }
    }
    lastVehicleSpeed = currentVehicleSpeed;
}

void PlayerAnimFollower::OnFrame() {
    auto* car = rwd.Get();
    auto* player = anim.Get();
    if (!car || !player || !startPosZ || !endPosZ) {
        return;
    }
    const Engine::Vec3 at = car->Rigid() ? car->Rigid()->Position() : car->transform().Position();
    bool stopAfterThisFrame = false;
    // Braking or a used-up boost marks the end of the drive. Depending on useAnimAfterEnd, the
    // follower either finishes with this frame or lets the clip run on.
    if (car->IsBreakingEnabled() || car->boostTimeNormalized() <= 0) {
        if (!useAnimAfterEnd) {
            StopTweens();
            stopAfterThisFrame = true;
        } else if (!isAnimAfterEnd) {
            isAnimAfterEnd = true;
            // lastVehiclePos still holds the previous frame's position here, so this is the last
            // step along z. It is taken once and then added every frame, which keeps the clip
            // advancing when the vehicle stands still.
            lastVehiclePosFactor = at.z - lastVehiclePos.z;
        }
    }
    if (isAnimAfterEnd) {
        currentDelta += lastVehiclePosFactor;
    } else if (useDelta && car->IsAfterJump()) {
        TrackSpeed(*car);
    }
    const float start = startPosZ->Position().z;
    const float length = endPosZ->Position().z - start;
    if (length == 0) {
        return;  // Markers at one place give no stretch to play along.
    }
    const float ahead = at.z + currentDelta + constPosShiftDelta;
    // Progress leaves out the curve's lead, while the clip time includes it. With start 100,
    // length 200, the vehicle at z 200 and no deltas, progress is 0.5; the default curve gives 40
    // m there, so the clip time is (240 - 100) / 200 = 0.7.
    animFactor = (ahead - start) / length;
    // minAnimFactor is the furthest progress so far. A vehicle that falls behind it holds the clip
    // at its last time; the starting value, the lowest float, lets the first frame through.
    if (preventToRevers && animFactor < minAnimFactor) {
        animFactor = minAnimFactor;
        animEndFactor = lastAnimEndFactor;
    } else {
        minAnimFactor = animFactor;
        animEndFactor = (ahead + animPosShift.Evaluate(animFactor) - start) / length;
    }
    if (auto* state = player->State(animName)) {
        state->SetNormalizedTime(animEndFactor);
    }
    lastAnimEndFactor = animEndFactor;
    lastVehiclePos = at;
    if (animFactor >= 1) {
        StopTweens();
        OnAnimEndEvent.Invoke();
        stopAfterThisFrame = true;
    }
    // Switching off waits until here so that the last frame still sets the clip time and can raise
    // the end event.
    if (stopAfterThisFrame) {
        SetEnabled(false);
    }
}
