// The player vehicle on its way down the track: the track's triggers, the upgrade parameters and the take-off.

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/render/camera.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/level/particle_triggers.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/transform_move_on_input.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/hud/speed_particles_controller.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "game/presentation/particle_effects.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/easy_suspension.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/rear_wheel_drive_variants.hpp"
#include "game/vehicles/rigid_move_on_input.hpp"
#include "game/vehicles/vehicle_helpers.hpp"

using namespace RearWheelDriveVariants;
using MultiProject::IsCurrent;

namespace {

// True for the variants in these four lists. For them the ramp edge leaves the camera state alone,
// and the take-off keeps the speed lines showing instead of fading them.
bool InAnyLaunchGroup() {
    return kGroupF.HasCurrent() || kGroupR.HasCurrent() || kGroupD.HasCurrent() || kGroupX.HasCurrent();
}

// Keeps contacts on the vehicle's own layer and on both ragdoll layers from causing hit vibration.
bool CountsAsHitLayer(int layer) {
    return layer != RearWheelDrive::CarLayerValue() && layer != RearWheelDrive::Ragdoll0LayerValue() &&
           layer != RearWheelDrive::Ragdoll1LayerValue();
}

}  // namespace

// The component tests form one chain, so a collider carrying several trigger components gets the
// first match: ramp edge, then jump, then downhill. A jump trigger met again in flight falls
// through to the downhill test, because afterJump is already set.
void RearWheelDrive::OnTriggerEnter(Engine::Collider& other) {
    auto& otherObject = other.object();
    if (INACTIVE || !Enabled() || !isSelected || otherObject.CompareTag(ignoreHitCarTag) ||
        otherObject.CompareTag(mainCameraTag)) {
        return;
    }
    const auto debug = [&](const char* kind) {
        if (SHOW_TRIGGER_DEBUG) {
            Engine::Console::Error(std::string("[Vehicle] ") + kind + " trigger: " + otherObject.Name());
        }
    };
    if (otherObject.GetComponent<ShowParticleTrigger>()) {
        debug("ramp edge");
        if (!InAnyLaunchGroup()) {
            if (auto* camera = CameraMove::Instance()) {
                camera->SetState(CameraMove::State::beforeJump);
            }
        }
        if (auto* particles = ParticlesManager::Instance()) {
            particles->PlayRampParticles();
        }
    } else if (auto* jump = otherObject.GetComponent<JumpTrigger>(); jump && !afterJump) {
        debug("jump");
        // TriggerNow() is called while afterJump is still false and TriggerAfter() once Jump() has
        // set up the flight, so the trigger can act on both sides of the take-off.
        jump->TriggerNow();
        Jump();
        jump->TriggerAfter();
    } else if (otherObject.GetComponent<SetParametersTrigger>()) {
        debug("downhill");
        OnSetParametersTrigger(other);
    }
    // Stands outside the chain on purpose of order: Jump() may have set afterJump a moment ago, so
    // a jump trigger with an attached body can already cause a vibration in the same call.
    if (afterJump && GameManager::inGameplay && CountsAsHitLayer(otherObject.Layer())) {
        if (auto* body = other.AttachedBody()) {
            DoHitVibration(*body);
        }
    }
}

// Applies the current upgrades at the start of the downhill. Without a CarParameterManager the
// wheels, torque and boost keep the values they had, while the camera, speed lines and trigger
// still respond.
void RearWheelDrive::OnSetParametersTrigger(Engine::Collider& other) {
    allowBoost = true;
    if (auto* camera = CameraMove::Instance()) {
        camera->SetState(CameraMove::State::downhill);
    }
    if (auto* lines = SpeedParticlesController::Instance()) {
        lines->ShowParticle();
    }
    if (auto* upgrades = CarParameterManager::Instance()) {
        SetParameters(upgrades->currentParameters);
    }
    if (auto* trigger = other.object().GetComponent<SetParametersTrigger>()) {
        trigger->TriggerNow();
    }
    // The collider is switched off last, so the same trigger does not apply the parameters a
    // second time while the vehicle rolls through it.
    other.SetEnabled(false);
}

// Takes friction, torque and flying boost from the argument, but the acceleration boost from the
// manager's current parameters when there is a manager. OnSetParametersTrigger() passes those same
// current parameters, so the two sources agree there.
void RearWheelDrive::SetParameters(const CarParameterManager::CarParameters& parameters) {
    if (!IsCurrent(Sorvane) && !IsCurrent(SorvaneFPV)) {
        if (auto* rider = ragdollController.Get()) {
            rider->SetParametersAnim();
        }
    }
    for (const auto& wheel : wheels) {
        if (auto* live = wheel.Get()) {
            live->forwardFriction.extremumSlip = parameters.frictionSlip;
            live->forwardFriction.extremumValue = parameters.frictionValue;
            // One value for the whole vehicle, set from inside the loop: with no live wheel the
            // previous torque stays.
            maxTorque = parameters.torque;
        }
    }
    // Clears any earlier push; TakeUpTakeOffPush() sets it anew from jumpBoost at the take-off.
    boostVelocity = 0;
    const auto* upgrades = CarParameterManager::Instance();
    const auto current = upgrades ? upgrades->currentParameters : parameters;
    // Three sources for the same target: the two Sorvane variants use their own field, the bikes
    // take the upgrade value as it is, and the rest scale it by the performance multiplier.
    if (IsCurrent(Sorvane) || IsCurrent(SorvaneFPV)) {
        targetAccelerationBoost = current.speedAcceleratioForce;
    } else if (kBikeEngine.HasCurrent()) {
        targetAccelerationBoost = current.accelerationBoost;
    } else {
        targetAccelerationBoost = current.accelerationBoost * performanceAccelerationMultiplier;
    }
    const float level = LevelSelectController::CurrentLevelSettings().BoostMultiplierPerLevel();
    // The level, performance and vehicle multipliers all multiply together. With a level factor of
    // 2, a flyingBoost of 10, a performance factor of 1 and a boostMultiplier of 1.5 the target is
    // 30.
    targetFlyBoost = level * (parameters.flyingBoost * performanceFlyBoostMultiplier * boostMultiplier);
    targetFlyingBoostTime = level * (parameters.flyingBoostTime * performanceFlyBoostMultiplier * boostTimeMultiplier);
    if (haveMoreBoost) {
        // The extra factor lengthens the boost but leaves its strength alone: a time of 3 with a
        // factor of 1.5 becomes 4.5.
        targetFlyingBoostTime *= moreBoostFactor;
    }
    // Refills the boost time. This has to happen before the take-off, since PlayTakeOffSounds()
    // picks the loop volume by whether any time is left.
    currentFlyingBoostTime = targetFlyingBoostTime;
    additionalEvents.OnParametersSet(true);
}

// Takes off once: LeaveTheGround() sets afterJump, and the guard makes later calls return at once.
// The order of the steps matters, because FreezeRotationAtTakeOff() reads the angular velocity
// setting that TakeUpTakeOffPush() fetches and the constraints that ReleaseAtTakeOff() leaves on
// the body.
void RearWheelDrive::Jump() {
    if (afterJump) {
        return;
    }
    if (auto* manager = GameManager::Instance()) {
        manager->SetTimescaleAfterJump();
    }
    if (auto* points = PointsManager::Instance()) {
        points->StartCheckingPoints();
    }
    ReleaseAtTakeOff();
    TakeUpTakeOffPush();
    LeaveTheGround();
    StartRoutine(GetJumpSpeed());
    if (auto* lines = SpeedParticlesController::Instance()) {
        if (InAnyLaunchGroup()) {
            lines->ShowParticle();
        } else {
            lines->FadeOutParticle();
        }
    }
    // A press already held at the take-off starts the boost without a new press.
    // TakeUpTakeOffPush() has set allowBoost by now, except for the kGroupRD variants, which keep
    // whatever it was.
    if (InputGetMouseButton()) {
        EnableBoost();
    }
    if (auto* sound = SfxManager::Instance()) {
        // The engine loop stops here unless it is to last until the end of the game. In that case
        // it is pitched down, provided custom pitch values are in use and the vehicle is not
        // indestructible.
        if (!stopEngineSoundOnEndGame) {
            sound->StopSound(engineClipType());
        } else if (useCustomPitchValues && undestroyableSemafor == 0) {
            StartRoutine(EnginePitchDownCor(2.0f), "EnginePitchDownCor");
        }
    }
    FreezeRotationAtTakeOff();
    if (carDamageController) {
        StartRoutine(EnableDamageCollisions(IsCurrent(Corvanth) ? 0.4f : 1.5f));
    }
    if (kAirTimeAtJump.HasCurrent()) {
        if (auto* points = PointsManager::Instance()) {
            points->StartAddAirTimePoints();
        }
    }
    PlayTakeOffSounds();
    if (useCustomCenterOfMass || IsCurrent(Kaspern)) {
        // The custom centre holds for the flight; FirstHitStep() calls TryRevertCenterOfMass() at
        // the first hit that counts.
        rigid->SetCenterOfMass(myCenterOfMass);
    }
    if (flyingAnimation) {
        ScheduleWheelsAway();
    }
    additionalEvents.OnCarJump(true);
}

// Undoes what steered or held the vehicle on the track. It runs before afterJump is set and before
// any rotation freeze.
void RearWheelDrive::ReleaseAtTakeOff() {
    using Engine::Freeze;
    if (auto* force = constForce.Get()) {
        if (!RigidMoveOnInput::CanMove) {
            if (CanUseTurnOnInput()) {
                // The force component stays enabled with a zero force, since turning by input
                // still uses it in the air; FirstHitStep() disables it later.
                force->relativeForce = {};
                // FreezeRotationAtTakeOff() reads these constraints later in the same take-off, so
                // this is also the state that comes back after a rotation freeze.
                rigid->SetFrozen(Freeze::RotationY | Freeze::RotationZ);
            } else {
                force->SetEnabled(false);
            }
        } else if (undestroyableSemafor == 0) {
            force->SetEnabled(false);
        }
    }
    if (TransformMoveOnInput::CanMove) {
        // The vehicle leaves its moving parent first and only then becomes a dynamic body; a
        // kinematic one would not respond to gravity or forces in the flight.
        object().SetParent(nullptr, true);
        if (rigid->Kinematic()) {
            rigid->SetKinematic(false);
        }
    }
    if (auto* damage = carDamageController.Get(); damage && !kNoDamageCollidersAtJump.HasCurrent()) {
        damage->EnableColliders();
    }
}

void RearWheelDrive::TakeUpTakeOffPush() {
    if (!kGroupRD.HasCurrent()) {
        allowBoost = true;
    }
    const auto* upgrades = CarParameterManager::Instance();
    // The push is held between 0 and 1.1: an upgrade of 1.4 gives 1.1, a negative one gives 0, and
    // so does a missing manager.
    boostVelocity = std::clamp(upgrades ? upgrades->currentParameters.jumpBoost : 0.0f, 0.0f, 1.1f);
    auto* levels = LevelSelectController::Instance();
    // Without a LevelSelectController the input rotation is off, the scale is 1 and both limits
    // are -1.
    boostVelocityScaleFactor = levels ? levels->GetUpBoostScaleFactor() : 1;
    useInputAngularVelocity = levels ? levels->UseInputAngularVelocity() : false;
    inputAngularVelocitySpeed = levels ? levels->InputAngularVelocitySpeed() : 0;
    inputAngularVelocityLimit = levels ? levels->InputAngularVelocityLimit() : -1;
    inputMaxRot = levels ? levels->InputMaxRot() : -1;
}

void RearWheelDrive::LeaveTheGround() {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetState(CameraMove::State::jump);
    }
    if (auto* particles = flyParticles.Get()) {
        particles->SetActive(true);
    }
    SetRidingParticles(false);
    if (auto* rider = ragdollController.Get()) {
        // The hop starts at the rider when there is one, otherwise at the body. The position is
        // read before HandleJump() gets to act on the rider.
        startHopPos = rider->position();
        rider->HandleJump();
    } else {
        startHopPos = rigid->Position();
    }
    flying = true;
    if (auto* suspension = easySuspension.Get()) {
        // The suspension goes back to its default stiffness and damping, whatever the downhill had
        // set.
        suspension->naturalFrequency = defaultNaturalFrequency;
        suspension->dampingRatio = defaultDampingRatio;
    }
    afterJump = true;
    startMousePosX = Engine::Camera::MainPicturePoint(Engine::Input::MousePosition()).x;
    // Real time, not game time: OnCollisionEnter() measures its landing delay from here, and the
    // time scale changed at the take-off must not stretch it.
    jumpTime = static_cast<float>(Engine::Time::RealTime());
    if (auto* helper = capsuleHelper.Get()) {
        helper->SetActive(false);
    }
}

// With drag steering active the spin is at most cleared once. Otherwise, in live ops or on a level
// that asks for it, rotation is limited now and RestoreRigidbodyConstraints() gives the old
// constraints back after the level's delay.
void RearWheelDrive::FreezeRotationAtTakeOff() {
    using Engine::Freeze;
    auto* levels = LevelSelectController::Instance();
    const bool freezeAtJump = levels && levels->FreezeRotationAtJump();
    if (RigidMoveOnInput::CanMove) {
        if (freezeAtJump) {
            rigid->SetAngularVelocity({});
        }
    } else if (GameManager::liveOps || freezeAtJump) {
        // The constraints are read here, before the freeze below; read afterwards, the routine
        // would restore a body that is still frozen.
        StartRoutine(RestoreRigidbodyConstraints(rigid->Frozen(), levels ? levels->FreezeRotationDelay() : 0));
        if (useInputAngularVelocity) {
            angularVelocity = rigid->AngularVelocity();
            // With input rotation in use only the spin about x is cleared, and the body is not
            // frozen, so input can still turn it.
            angularVelocity.x = 0;
            rigid->SetAngularVelocity(angularVelocity);
        } else {
            rigid->SetFrozen(Freeze::Rotation);
        }
    }
}

// Sets flyLoopVolume even when there is no SfxManager, so that the field matches the flight either
// way.
void RearWheelDrive::PlayTakeOffSounds() {
    auto* sound = SfxManager::Instance();
    if (sound) {
        if (IsCurrent(Sorvane)) {
            flyLoopVolume = 0.01f;
            sound->PlaySoundLoop(flyLoopClip(), 1, flyLoopVolume);
        } else if (currentFlyingBoostTime > 0) {
            flyLoopVolume = 1;
            sound->PlaySoundLoop(flyLoopClip(), 1, flyLoopVolume);
        } else {
            flyLoopVolume = 0;
        }
        if (!IsCurrent(Sorvane) && !IsCurrent(SorvaneFPV) && customJumpSound != SfxManager::ClipType::flag &&
            Engine::Random::Range(0.0f, 1.0f) < customSoundChance) {
            sound->PlaySound(customJumpSound);
        }
    } else {
        flyLoopVolume = IsCurrent(Sorvane) ? 0.01f : (currentFlyingBoostTime > 0 ? 1.0f : 0.0f);
    }
}

void RearWheelDrive::ScheduleWheelsAway() {
    const float delay = JumpTrigger::DelayDisableWheelForFlyingAnimation;
    if (delay > 0) {
        // The delayed call holds a reference it checks first, because the vehicle may be gone when
        // the delay ends.
        CallLater("DisableAllWheels", delay, [self = Engine::Ref<RearWheelDrive>(*this)] {
            if (auto* live = self.Get()) {
                live->DisableAllWheels();
            }
        });
    } else {
        DisableAllWheels();
    }
}

// Hides the wheels and detaches them, so they no longer move with the vehicle. The wheels list is
// not cleared; the flying animation and FirstHitStep() can both come here in one flight.
void RearWheelDrive::DisableAllWheels() {
    for (const auto& wheel : wheels) {
        if (auto* live = wheel.Get()) {
            live->object().SetActive(false);
            live->object().SetParent(nullptr, true);
        }
    }
}

void RearWheelDrive::SlingshotShoot(int power) {
    forceInput = true;
    GameplayStart();
    if (rigid) {
        // Replaces the velocity with one along world z, after GameplayStart() has run: a power of
        // 100 gives 100 * 15 * 0.01 = 15.
        rigid->SetVelocity({0, 0, static_cast<float>(power) * 15 * 0.01f});
    }
}

// Samples the speed a quarter of a game second after the take-off. The factor 3.6 turns metres per
// second into kilometres per hour: 20 becomes 72.
Engine::Routine RearWheelDrive::GetJumpSpeed() {
    co_await Engine::GameSeconds{0.25};
    auto* speedometer = Speedometer::Instance();
    if (speedometer) {
        speedometer->SetJumpSpeed(currentRigidbodyForwardSpeedMagnitudeMS * 3.6f);
    }
    if (auto* points = PointsManager::Instance()) {
        points->AddJumpSpeedPoints(speedometer ? speedometer->currentSpeed
                                               : currentRigidbodyForwardSpeedMagnitudeMS * 3.6f);
    }
}

// Turns on the damage contacts some time after the take-off. The event switch is set even when the
// damage controller is gone by then.
Engine::Routine RearWheelDrive::EnableDamageCollisions(float delay) {
    co_await Engine::GameSeconds{delay};
    if (auto* damage = carDamageController.Get()) {
        damage->EnableCollislions();
    }
    RigidEventSender::AllowSendEvents = true;
}

Engine::Routine RearWheelDrive::RestoreRigidbodyConstraints(Engine::Freeze constraints, float delay) {
    if (kMinFreezeDelay.HasCurrent()) {
        // The listed variants wait at least 0.1 s, so a level delay of 0 becomes 0.1 and one of
        // 0.5 stays.
        delay = std::max(delay, 0.1f);
    }
    co_await Engine::GameSeconds{delay};
    // The body may have been destroyed during the wait, so it is tested again before use.
    if (!rigid) {
        co_return;
    }
    rigid->SetFrozen(constraints);
    if (GameManager::liveOps) {
        co_return;
    }
    auto* levels = LevelSelectController::Instance();
    const float factor = levels ? levels->RotateAfterFreezeFactor() : 1;
    // The push is fixed for some variants and random within a narrow range for the others. It is
    // then scaled by the level: -12500 with a factor of 0.5 gives a torque of -6250 about x.
    const float push = kFixedNoseDown.HasCurrent() ? -12500.0f : Engine::Random::Range(-13000.0f, -12000.0f);
    rigid->AddTorque({push * factor, 0, 0});
}
