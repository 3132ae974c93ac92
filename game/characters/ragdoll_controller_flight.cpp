// The rider's take-off, its running start and its flight: press to fly, let go to fall, drag to roll.
#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_variants.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/extreme_mode_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/vehicles/addons/vehicle_markers.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

using namespace RagdollVariants;
using Engine::Input;
using Engine::Quat;
using Engine::Time;
using Engine::Vec3;
using MultiProject::IsCurrent;
using enum MultiProject::MultiProjectTypeEnum;

namespace {

constexpr float kSpeedLimit = 55;           ///< m/s.
constexpr float kNimbrelTurnShare = 0.6f;   ///< Of the usual attitude blend during the start delays.
constexpr float kHardModeTurnForce = -666;  ///< N per unit of the roll quaternion's sine.

bool Pressed() {
    return Input::GetMouseButton(0);
}

/// Where the pointer is across the picture, so that a drag rolls the flyer toward the side of the screen it goes to,
/// mirrored picture or not.
float PointerX() {
    return Engine::Camera::MainPicturePoint(Input::MousePosition()).x;
}

// Without a quality manager the static flag decides. The marketing debug value turns the trails
// off whatever the quality.
bool HighQualityTrails() {
    const auto* quality = QualityManager::Instance();
    const bool high = quality ? quality->HqEnabled() : QualityManager::HqEnabledStatic;
    return high && !DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD);
}

const char* FlightLoopName(bool waveHands) {
    return waveHands ? "FlyWaveHandsLoop" : "FlyingLoop";
}

}  // namespace

// Flight and launch parameters

void RagdollController::SetBoostParameters() {
    // Fills the forces that SetFlying and CheckUpVelocity apply later. Without a parameter manager
    // a default set of car parameters stands in, so the branches below need no null checks on it.
    auto* upgrades = CarParameterManager::Instance();
    const CarParameterManager::CarParameters p =
        upgrades ? upgrades->currentParameters : CarParameterManager::CarParameters{};
    if (IsCurrent(Sorvane) || IsCurrent(SorvaneFPV)) {
        flyingForceY = p.flyingBoost * performanceFlyBoostMultiplier * boostMultiplier;
        maxUpVelocity = p.maxUpVelocity;
        flyingForceZ = p.speedAcceleratioForce;
        flyingConstantForce.y = flyingForceY;
        flyingConstantForce.z = flyingForceZ;
        auto* manager = GameManager::Instance();
        // With the editor flag on, hardMode is left as it is here, because HandleJump switches it
        // on for that case.
        if (!manager || !manager->FORCE_HARD_MODE_IN_EDITOR) {
            hardMode = ExtremeModeController::IsExtreme();
        }
    } else if (IsCurrent(Virelle)) {
        const auto& s = LevelSelectController::CurrentLevelSettings().superHeroParameters;
        flyingForceY = p.flyingBoost * s.forceYMultiplier;
        flyingForceZ = p.speedAcceleratioForce * s.forceZMultiplier;
        float up = p.maxUpVelocity;
        // Only a limit of zero or less is scaled. A limit of -2 with a gravity multiplier of 1.5
        // becomes -3, so CheckUpVelocity grants lift only while the rider sinks at 3 m/s or
        // faster: pressing slows the fall instead of raising the rider.
        if (up <= 0) {
            up *= s.gravityMultiplier;
        }
        if (const auto* hero = GetComponent<HeroParameterBoost>()) {
            flyingForceY *= hero->flyingForceYMul;
            // The hero's multiplier divides a negative limit, so a stronger hero sinks more
            // slowly: -3 with a multiplier of 2 gives -1.5. The zero test guards the division.
            if (up <= 0 && hero->maxUpYvelocityMul != 0) {
                up *= 1 / hero->maxUpYvelocityMul;
            }
            flyingForceZ *= hero->flyingForceZMul;
        }
        hardMode = LevelSelectController::TotalLoopCount() >= s.enableHardModeFromGameLoop;
        flyingConstantForce.y = flyingForceY;
        flyingConstantForce.z = flyingForceZ;
        maxUpVelocity = up;
    } else if (kLevelLaunchParameters.HasCurrent()) {
        float a = 1;
        if (auto* roster = NewCarCounterManager::Instance()) {
            const auto& settings = roster->SelectedCarSettings();
            if (settings.CanAddMoreBoost()) {
                // One fifth of the surplus boost reaches the launch: a factor of 1.5 gives 0.5 *
                // 0.2 + 1 = 1.1.
                a = (settings.addMoreBoostFactor - 1) * 0.2f + 1;
            }
        }
        const float lvl = upgrades ? upgrades->AvgUpgradesLvl() : 0;
        // A level without its upgrade settings keeps the authored forces and launches with no extra speed.
        const LevelUpgrades* level = LevelUpgrades::Ins();
        if (level) {
            flyingConstantForce = level->GetFlyingVelocity(lvl);
        }
        // Has to come before the launch velocity is worked out below, which multiplies by this
        // shared power. The value stays set for later readers too.
        if (kFullPowerOnFirstLevel.HasCurrent() && LevelSelectController::CurrentSelectedLevelIndex() == 0) {
            PowerIndicator::power = 1;
        }
        if (isIgnoreStartingVelocity || !level) {
            startingVelocity = {};
        } else {
            const Vec3 v = level->GetStartingVelocity(lvl);
            // Pemvaro launches at full strength whatever the power indicator says; the others
            // scale with it, so a power of 0 means no launch speed.
            startingVelocity = IsCurrent(Pemvaro) ? v * a : v * a * PowerIndicator::power;
        }
    }
}

// Take-off

void RagdollController::HandleJump() {
    // Nimbrel takes off through RunningStartEnd, which raises the same two events itself.
    if (IsCurrent(Nimbrel)) {
        return;
    }
    if (playJumpAnim) {
        anim->Play("Jump");
    }
    if (auto* manager = GameManager::Instance(); manager && manager->FORCE_HARD_MODE_IN_EDITOR) {
        hardMode = true;
    }
    if (!kThrown.HasCurrent()) {
        onStartJumpActon.Raise();
        OnStartJumpEvent.Raise();
    }
    if (kLaunchAtTakeOff.HasCurrent()) {
        JumpRagdoll();
    }
}

Engine::Routine RagdollController::SetHandsInAfterStartCor() {
    // Runs beside UpdateFlyingSteering, which counts the same two delay fields down each frame.
    // The wait takes its length from the field once, when it begins, so later countdown does not
    // shorten it.
    co_await Engine::GameSeconds{delayRotationAfterStart};
    for (auto& particles : particlesAfterJump) {
        if (particles) {
            particles->emissionEnabled = true;
        }
    }
    if (HighQualityTrails()) {
        for (auto& trail : trails) {
            if (trail) {
                trail->emitting = true;
            }
        }
    }
    EnableCameraFPV();
    // The steering leaves this field alone until the rotation delay has run out, so it is still
    // nearly whole here. The extra 0.1 s lets the steering open first and register a press already
    // held. With the default delays, input opens at about 1.99 s and this wait ends at about 2.09
    // s.
    co_await Engine::GameSeconds{delayInputAfterStart + 0.1};
    // A rider whose player has not pressed gets no falling pose from SetFlying, since bFlying is
    // already false and an unchanged state is ignored. The pose is therefore started here.
    // Clearing the bypass flag makes the next press play the arms-out clip, as the arms are now
    // in.
    if (!bFlying && anim && !anim->IsPlaying("ArmsIn")) {
        bypasFirstFlyingChange = false;
        if (auto* state = anim->State("ArmsIn")) {
            state->speed = RealTimeSpeed(1);
        }
        if (auto* state = anim->State("FallingLoop")) {
            state->speed = RealTimeSpeed(1);
        }
        anim->Play("ArmsIn");
        anim->PlayQueued("FallingLoop");
    }
}

// Running stage

void RagdollController::Running() {
    // While the rider runs, the body is moved by MovePosition alone; RunningStartEnd hands it back
    // to physics.
    if (rigid) {
        rigid->SetKinematic(true);
    }
    float targetSpeed = 0;
    float rate = 10;
    if (Input::AnyKey() || Pressed()) {
        isRunning = true;
        if (anim && !anim->IsPlaying("Running")) {
            anim->CrossFade("Running", 0.3f);
        }
        if (auto* state = anim ? anim->State("Running") : nullptr) {
            state->speed = RealTimeSpeed(runningSpeed);
        }
        // Getting up to 1.1 at 3 per second takes about 0.37 s, while stopping at 10 per second
        // takes about 0.11 s. The same runningSpeed sets the pace of the clip and the length of
        // the step.
        targetSpeed = 1.1f;
        rate = 3;
    } else {
        isRunning = false;
        // A new idle clip is drawn, at even odds, only when neither of the two is playing, so a
        // clip is not restarted every frame.
        if (anim && !anim->IsPlaying("Idle") && !anim->IsPlaying("KiwaDoGracza")) {
            const char* name = Engine::Random::Value() < 0.5f ? "KiwaDoGracza" : "Idle";
            if (auto* state = anim->State(name)) {
                state->speed = RealTimeSpeed(1);
            }
            anim->CrossFade(name, 0.3f);
        }
    }
    runningSpeed = Engine::Math::MoveTowards(runningSpeed, targetSpeed, rate * Time::Delta());
    if (rigid) {
        rigid->MovePosition(rigid->Position() + Vec3::Forward() * 0.3f * runningSpeed);
    }
}

void RagdollController::RunningStartEnd() {
    // The body turns dynamic before it is given a speed, and the launch velocity is written after
    // StartDriving so that it is the last speed set here.
    if (rigid) {
        rigid->SetKinematic(false);
    }
    isRunningStage = false;
    isRunning = false;
    // Steering now waits only for the rotation delay before it accepts input.
    delayInputAfterStart = 0;
    StartDriving();
    if (rigid) {
        rigid->SetVelocity(startingVelocity);
    }
    if (auto* start = anim ? anim->State("Start") : nullptr) {
        start->speed = 1;
        anim->CrossFade("Start", 0.2f);
    }
    if (anim && anim->State(FlightLoopName(flyWaveHands))) {
        anim->CrossFadeQueued(FlightLoopName(flyWaveHands), 0.5f);
    }
    onStartJumpActon.Raise();
    OnStartJumpEvent.Raise();
    if (IsCurrent(Nimbrel)) {
        if (auto* points = PointsManager::Instance()) {
            points->StartAddAirTimePoints();
        }
    }
    if (flyWaveHands) {
        StartRoutine(RunningStartEndCoro(), "RunningStartEndCoro");
    }
}

Engine::Routine RagdollController::RunningStartEndCoro() {
    co_await Engine::GameSeconds{3};
    // Cleared before SetFlying, which would otherwise choose the waving loop again. The call is
    // forced because the button may not have changed during the three seconds; it also restarts
    // the drag from the current pointer position if the player is pressing.
    flyWaveHands = false;
    fallingRotation = Quat::Euler(60, 0, 0);
    flyingRotation = Quat::Identity();
    flyingRotationEuler = {};
    SetFlying(Pressed(), true);
}

// Flight, each frame

void RagdollController::UpdateFlight() {
    if (GameManager::inGameplay) {
        if (kFlying.HasCurrent()) {
            UpdateFlyingSteering();
        } else if (kDownhill.HasCurrent()) {
            UpdateDownhillSteering();
        }
    }
}

void RagdollController::TurnTowardFlight(float share) {
    if (rigid) {
        const Quat aim = Quat::Euler(flyingRotationEuler);
        // The blend is a share of the remaining turn, so the rider eases in. With a rate of 2 and
        // a 0.02 s frame it covers 4% of what is left, or 2.4% with Nimbrel's share of 0.6.
        rigid->MoveRotation(Quat::Slerp(rigid->Rotation(), aim, Time::Delta() * currentRotationLerpSpeed * share));
    }
}

void RagdollController::UpdateFlyingSteering() {
    // The phases run strictly in order: running on foot, the rotation delay, the input delay, then
    // steering. Each returns early, so presses do not reach SetFlying before the last one.
    if (isRunningStage) {
        Running();
        return;
    }
    if (delayRotationAfterStart > 0) {
        delayRotationAfterStart -= Time::Delta();
        // The turning rate for both the body and the first-person camera is set here. If the delay
        // starts at zero this step is skipped and the rate keeps its earlier value, which is 0 by
        // default and means no turning.
        currentRotationLerpSpeed = targetRotationLerpSpeed;
        if (IsCurrent(Nimbrel)) {
            TurnTowardFlight(kNimbrelTurnShare);
        }
        return;
    }
    if (delayInputAfterStart > 0) {
        delayInputAfterStart -= Time::Delta();
        if (IsCurrent(Nimbrel)) {
            TurnTowardFlight(kNimbrelTurnShare);
        }
        return;
    }
    const bool pressed = Pressed();
    SetFlying(pressed, false);
    SetInputParticles(pressed);
    // During the glide CorEnableCameraFPV writes the same camera node and field of view, so the
    // input steps wait until it has finished.
    if (canUseCameraFPV && !isAnimatingCameraFPV) {
        if (pressed) {
            CameraPressedStep();
        } else {
            CameraReleasedStep();
        }
    }
    if (bFlying) {
        currentMouseDelta = PointerX() - mouseDownPosX;
        float roll = 0;
        if (canUseCameraFPV) {
            // In first person, 100 pixels of drag give a 30 degree roll and tilt the camera by -10
            // degrees. The 70 degree limit is reached at about 233 pixels. Without that camera,
            // one pixel is one degree, up to 90.
            roll = Engine::Math::Clamp(0.3f * currentMouseDelta, -70.0f, 70.0f);
            targetCameraRotationFPV.z = roll * (-1.0f / 3.0f);
        } else {
            roll = Engine::Math::Clamp(currentMouseDelta, -90.0f, 90.0f);
        }
        flyingRotationEuler.z = roll;
        TurnTowardFlight(1);
        // For Nimbrel there is no cap on the climb: the force chosen by SetFlying at the press
        // stays in place.
        if (!IsCurrent(Nimbrel)) {
            CheckUpVelocity();
        }
    } else {
        if (canUseCameraFPV) {
            targetCameraRotationFPV.z = 0;
        }
        if (rigid) {
            rigid->MoveRotation(
                Quat::Slerp(rigid->Rotation(), fallingRotation, Time::Delta() * currentRotationLerpSpeed));
        }
    }
}

void RagdollController::UpdateDownhillSteering() {
    // Downhill input counts from the first gameplay frame, with no delays, and the body is not
    // turned here.
    const bool pressed = Pressed();
    SetFlying(pressed, false);
    SetInputParticles(pressed);
    if (bFlying) {
        currentMouseDelta = PointerX() - mouseDownPosX;
        flyingRotationEuler.z = Engine::Math::Clamp(currentMouseDelta, -90.0f, 90.0f);
        CheckUpVelocity();
    }
}

void RagdollController::CapSpeed() {
    if (!kSpeedCap.HasCurrent() || !rigid || rigid->Kinematic()) {
        return;
    }
    const Vec3 v = rigid->Velocity();
    if (v.Length() > kSpeedLimit) {
        // Keeps the direction and shortens only the length: (0, 66, 88) has a length of 110 and
        // becomes (0, 33, 44).
        rigid->SetVelocity(v.Normalized() * kSpeedLimit);
    }
}

void RagdollController::SetFlying(bool state, bool force) {
    // Called every frame but acts only when the button state changes, so clips are not restarted
    // and the drag origin stays put. Force skips this test.
    if (state == bFlying && !force) {
        return;
    }
    bFlying = state;
    const bool downhill = kDownhill.HasCurrent();
    if (state) {
        // Zero point of the drag: every press starts with no roll, wherever the pointer is.
        mouseDownPosX = PointerX();
        if (downhill) {
            SetConstantForce(flyingConstantForce);
            return;
        }
        // The first press may come while the rider still holds the take-off pose, so it skips the
        // arms-out clip. The force and the box below change all the same.
        if (bypasFirstFlyingChange) {
            bypasFirstFlyingChange = false;
        } else if (anim && flyWaveHands) {
            if (auto* loop = anim->State("FlyWaveHandsLoop")) {
                loop->speed = RealTimeSpeed(3);
            }
            anim->CrossFade("FlyWaveHandsLoop", 0.3f);
        } else if (anim) {
            if (auto* out = anim->State("ArmsOut")) {
                out->speed = RealTimeSpeed(2);
            }
            if (auto* loop = anim->State("FlyingLoop")) {
                loop->speed = RealTimeSpeed(1);
            }
            anim->CrossFade("ArmsOut", 0.1f);
            anim->PlayQueued("FlyingLoop");
        }
        SetConstantForce(flyingConstantForce);
        SetBoxSize(colliderSizeFlying);
        return;
    }
    if (downhill) {
        SetConstantForce(fallingConstantForce);
        return;
    }
    if (anim) {
        if (auto* in = anim->State("ArmsIn")) {
            in->speed = RealTimeSpeed(1);
        }
        if (auto* loop = anim->State("FallingLoop")) {
            loop->speed = RealTimeSpeed(1);
        }
        anim->CrossFade("ArmsIn", 0.1f);
        anim->PlayQueued("FallingLoop");
    }
    SetConstantForce(fallingConstantForce);
    SetBoxSize(colliderSizeFalling);
}

void RagdollController::SetBoxSize(Vec3 size) {
    // Other collider shapes, or no collider, give null here and keep their size.
    if (auto* box = dynamic_cast<Engine::BoxCollider*>(collider.Get())) {
        box->SetSize(size);
    }
}

void RagdollController::SetInputParticles(bool state) {
    const int value = state ? 1 : 0;
    // The starting value of -1 matches neither state, so the first call always writes the emission
    // switches.
    if (value == inputParticlesState) {
        return;
    }
    inputParticlesState = value;
    for (auto& particles : emmitParticlesOnInput) {
        if (particles) {
            particles->emissionEnabled = state;
        }
    }
}

void RagdollController::CheckUpVelocity() {
    // Above the limit the falling force replaces the lift until the speed is back at or below it,
    // so a held press hovers around the limit. Virelle keeps its forward force meanwhile. As this
    // runs on every pressed frame, it also refreshes the hard-mode push.
    if (rigid && rigid->Velocity().y > maxUpVelocity) {
        fallingforce = fallingConstantForce;
        if (IsCurrent(Virelle)) {
            fallingforce.z = flyingConstantForce.z;
        }
        SetConstantForce(fallingforce);
    } else {
        SetConstantForce(flyingConstantForce);
    }
}

void RagdollController::SetConstantForce(Vec3 force) {
    if (ignoreConstantForce || !constantForce) {
        return;
    }
    if (hardMode) {
        // Rotation().z is a quaternion component, not an angle. For a pure roll of 90 degrees it
        // is about 0.707, whose sine of 0.65 gives a push of about -433 N along x. A roll the
        // other way flips the sign.
        turnForce.x = std::sin(transform().Rotation().z) * kHardModeTurnForce;
        constantForce->force = force + turnForce;
    } else {
        constantForce->force = force;
    }
}

// Boost and squash

void RagdollController::SetVelocity(float boostFactor) {
    if (kNoRiderBoost.HasCurrent() || !rigid) {
        return;
    }
    // Adds to the current velocity along the rider's forward direction; a negative factor slows
    // the rider down.
    rigid->SetVelocity(rigid->Velocity() + transform().Forward().Normalized() * boostFactor);
}

void RagdollController::SetAnimTransScale(float scale) {
    if (cameraFPV || !kModelSquash.HasCurrent() || !animTrans) {
        return;
    }
    // Only the height is squashed, and never below three quarters: 0.5 is applied as 0.75 and 1.2
    // as 1.
    animTrans->SetLocalScale({1, Engine::Math::Clamp(scale, 0.75f, 1.0f), 1});
}
