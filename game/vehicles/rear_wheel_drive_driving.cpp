// The frame step of the player vehicle: input, speed caps, boosts, steering, sounds, smoke and skid marks.

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/render/particle_system.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/vibration.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/scene_target.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/hud/boost_bar.hpp"
#include "game/presentation/hud/distance_manager.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/easy_suspension.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/rear_wheel_drive_variants.hpp"
#include "game/vehicles/skidmarks.hpp"
#include "game/vehicles/vehicle_helpers.hpp"

using namespace RearWheelDriveVariants;
using MultiProject::IsCurrent;
using Clip = SfxManager::ClipType;

namespace {

/// Zero for a vector of length 0.00001 or less.
Engine::Vec3 Direction(Engine::Vec3 v) {
    return v.Length() <= 0.00001f ? Engine::Vec3{} : v.Normalized();
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Lands exactly on the target once it is within maxDelta, so repeated calls settle instead of
// swinging around it: from 1 toward 3 with 0.5 gives 1.5, and from 2.8 gives 3.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

/// Where the pointer is across the picture: in the mirrored picture a drag to the right steers toward the right
/// of what the screen shows.
float PointerX() {
    return Engine::Camera::MainPicturePoint(Engine::Input::MousePosition()).x;
}

}  // namespace

// Sound choices.

SfxManager::ClipType RearWheelDrive::engineClipType() const {
    // The order of these tests is the priority: custom pitch wins over the vehicle kind. Pitch
    // changes go through this same choice, so they address the clip picked here.
    if (useCustomPitchValues) {
        return customPitchEngineSound;
    }
    if (itsElectricCar) {
        return Clip::engineElectricLoop;
    }
    if (itsAirplane) {
        return Clip::enginePlaneLoop;
    }
    if (itsSkateboard) {
        return Clip::skateboardLoop;
    }
    if (itsHelicopter) {
        return Clip::planeHelicopter;
    }
    return kBikeEngine.HasCurrent() ? Clip::bikeEngineLoop : Clip::engineLoop;
}

SfxManager::ClipType RearWheelDrive::boostStartClip() const {
    if (!kFlyingSounds.HasCurrent()) {
        return Clip::boostStart;
    }
    // A customJumpSound equal to Clip::flag skips the random draw. Otherwise customSoundChance is
    // a probability, so 0.25 picks the custom sound about one time in four.
    if (customJumpSound != Clip::flag && Engine::Random::Range(0.0f, 1.0f) < customSoundChance) {
        return customJumpSound;
    }
    return Clip::boostStartSorvane;
}

SfxManager::ClipType RearWheelDrive::flyLoopClip() const {
    return kFlyingSounds.HasCurrent() ? Clip::flyLoopSorvane : Clip::flyLoop;
}

void RearWheelDrive::PlayBoostStartSound() {
    if (auto* sound = SfxManager::Instance()) {
        sound->PlaySound(boostStartClip(), 1, Engine::Random::Range(boostStartSoundPitch.x, boostStartSoundPitch.y), 0,
                         0, false);
    }
}

void RearWheelDrive::ApplyCustomEnginePitch() {
    if (auto* sound = SfxManager::Instance()) {
        // Pitch is proportional to forward speed in metres per second. Rolling backward makes the
        // speed negative, and with a positive factor the clamp then holds customMinPitch.
        const float pitch = std::clamp(currentRigidbodyForwardSpeedMagnitudeMS * customSpeedFactorPitch, customMinPitch,
                                       customMaxPitch);
        sound->SetSoundPitch(engineClipType(), pitch, false);
    }
}

// The frame step.

void RearWheelDrive::OnFrame() {
    // The steps below use the body without testing it again, so a missing one has to end the frame
    // here.
    if (!rigid) {
        return;
    }
    UpdateCameraAutoRotation();
    // The drag is anchored before StepInput reads it, so the first held frame of a drag measures a
    // distance of zero.
    AnchorDrag();
    // Clamping comes before sampling, so the speed fields used by the rest of the frame already
    // respect the limits.
    ClampSpeed();
    SampleSpeed();
    if (afterJump) {
        StepAfterJump();
    } else {
        StepBeforeJump();
    }
    // Outside climbing, torque is rebuilt from zero every frame. In climbing it has to survive
    // between frames, because StepHeldRegime lets it decay gradually.
    if (!climbingGame) {
        torque = 0;
    }
    // Input goes first among the remaining steps: it sets torque, brakin and addFlyingBoost, which
    // the boost, wheel and skid steps read in the same frame.
    StepInput();
    StepSidewaysMove();
    StepTilt();
    StepFlyingBoost();
    StepMegaRamp();
    StepWheels();
    StepSkidMarks();
    // Must follow StepSkidMarks, which works out allWheelsInAir for this frame.
    StepAirPitch();
    StepAccelerationBoost();
    StepLandingTest();
}

void RearWheelDrive::UpdateCameraAutoRotation() {
    auto* camera = CameraMove::Instance();
    auto* levels = LevelSelectController::Instance();
    if (!camera) {
        return;
    }
    // Without a level controller farEnough stays false, and then neither branch below changes the
    // camera.
    const bool farEnough = levels && levels->CanDisableCameraAutorotation(currentDistanceFloat);
    const bool turnsOff = kCameraAutorotationOff.HasCurrent() ||
                          (!kCameraFlyingState.HasCurrent() && !CanUseRotateOnInput() && !useTurnOnlyForCamera);
    if (turnsOff) {
        if (!camera->disableAutoRotation && farEnough) {
            camera->disableAutoRotation = true;
        }
    } else if (camera->cameraState == CameraMove::State::jump && farEnough) {
        camera->SetState(CameraMove::State::flying);
    }
}

void RearWheelDrive::AnchorDrag() {
    const bool tracksDrag =
        CanUseRotateOnInput() || useTurnOnlyForCamera || MathMultiplierController::IsInstanceNotNull();
    // A press and release within one frame starts no drag. Setting both anchors to the pointer
    // makes the total and the per-frame distance start at zero.
    if (tracksDrag && InputGetMouseButtonDown() && !InputGetMouseButtonUp()) {
        startMousePosX = lastMousePosX = PointerX();
    }
}

void RearWheelDrive::ClampSpeed() {
    if (useSpeedLimitClamp) {
        tmpVec3 = rigid->Velocity();
        // The factor 3.6 turns metres per second into kilometres per hour, so a limit of 90 caps
        // the body at 25 m/s. The whole vector is measured, so falling speed counts too.
        if (tmpVec3.Length() * 3.6f > speedLimitValue) {
            rigid->SetVelocity(Direction(tmpVec3) * (speedLimitValue / 3.6f));
        }
    }
    // Works as a ratchet until the jump: the floor rises to the highest speed seen, and a slower
    // frame is lifted back to it. After 12 m/s, a frame at 10 is set to 12 again. A body at rest
    // has no direction, so it stays at rest.
    if (!afterJump && forceDontSlowDownBeforeJump) {
        tmpVec3 = rigid->Velocity();
        const float speed = tmpVec3.Length();
        if (speed < minRigidVelocityMagnitude) {
            auto direction = Direction(tmpVec3);
            // Restoring the floor along a backward heading would drive the vehicle away from the
            // ramp, so the z part is turned forward.
            if (direction.z < 0) {
                direction.z = 0.1f;
            }
            rigid->SetVelocity(direction * minRigidVelocityMagnitude);
        } else {
            minRigidVelocityMagnitude = speed;
        }
    }
}

void RearWheelDrive::SampleSpeed() {
    // In these variants speed comes from the rider when there is one, and forward speed is
    // measured along world z, the axis CalculateDistance uses. Otherwise forward means the
    // vehicle's own local z, which is negative when it rolls back.
    if (kRiderSpeed.HasCurrent()) {
        auto* rider = ragdollController.Get();
        currentRigidbodyVelocity = rider ? rider->velocity() : rigid->Velocity();
        currentRigidbodyForwardSpeedMagnitudeMS = currentRigidbodyVelocity.z;
    } else {
        currentRigidbodyVelocity = rigid->Velocity();
        currentRigidbodyForwardSpeedMagnitudeMS = transform().InverseTransformDirection(currentRigidbodyVelocity).z;
    }
    currentRigidbodySpeedMagnitudeMS = currentRigidbodyVelocity.Length();
}

void RearWheelDrive::StepAfterJump() {
    if (forceInput && InputGetMouseButtonUp() && (IsCurrent(Cadriel) || GameManager::AttemptsPerLevel() > 1)) {
        forceInput = false;
    }
    CalculateDistance();
    if (GameManager::inGameplay) {
        if (allowInputBoost) {
            if (auto* distance = DistanceManager::Instance()) {
                distance->SetDistance(currentDistance, -1);
            }
        }
        // After the jump the speedometer shows the full speed, falling included; before it,
        // StepBeforeJump shows only the forward part.
        if (auto* speedometer = Speedometer::Instance()) {
            speedometer->SetSpeed(currentRigidbodySpeedMagnitudeMS * 3.6f);
        }
    }
    auto* sound = SfxManager::Instance();
    // Fades the flight loop by moving a fraction of the remaining gap each frame. The target of
    // -0.05 lies below zero on purpose of the stop test: an approach to exactly zero would only
    // creep closer. From volume 1 at rate 0.3, zero is crossed after about ten seconds. Sorvane
    // heads for 0.275 instead and keeps its loop audible.
    if (kRiderSpeed.HasCurrent() && flyLoopVolume > 0) {
        const bool sorvane = IsCurrent(Sorvane);
        const float rate = sorvane ? 0.8f : 0.3f;
        const float target = sorvane ? 0.275f : -0.05f;
        flyLoopVolume += (target - flyLoopVolume) * Clamp01(Engine::Time::Delta() * rate);
        if (flyLoopVolume <= 0) {
            flyLoopVolume = 0;
            if (sound) {
                sound->StopSound(flyLoopClip());
            }
        } else if (sound) {
            sound->SetSoundVolume(flyLoopClip(), flyLoopVolume, false);
        }
    }
    if (IsCurrent(Cadriel) && useCustomPitchValues && undestroyableSemafor > 0) {
        ApplyCustomEnginePitch();
    }
}

void RearWheelDrive::StepBeforeJump() {
    if (GameplayAnimController::IsInstanceNotNull()) {
        CalculateDistance();
        if (auto* distance = DistanceManager::Instance()) {
            distance->SetDistance(currentDistance, -1);
        }
    }
    const float forward = currentRigidbodyForwardSpeedMagnitudeMS;
    if (auto* sound = SfxManager::Instance()) {
        if (!flyingAnimation && !useCustomPitchValues) {
            // A skateboard's pitch follows speed only between 18.75 and 30 m/s, where the product
            // runs from 0.75 to 1.2. Other vehicles have no upper bound here, just the
            // enginePitchMin floor.
            const float pitch =
                itsSkateboard ? std::clamp(forward * 0.04f, 0.75f, 1.2f) : std::max(forward * 0.08f, enginePitchMin);
            sound->SetSoundPitch(engineClipType(), pitch, false);
        } else if (useCustomPitchValues) {
            ApplyCustomEnginePitch();
        }
    }
    if (InputGetMouseButton()) {
        // While the input is held the floor only rises, so the engine doesn't drop in tone when
        // the car slows: having reached 20 m/s, it stays at 0.72 or more. Letting go resets it.
        // The pitch above was set first, so a new floor is heard from the next frame.
        enginePitchMin = std::max(forward * 0.036f, enginePitchMin);
    } else {
        enginePitchMin = 0.01f;
    }
    if (auto* speedometer = Speedometer::Instance()) {
        speedometer->SetSpeed(forward * 3.6f);
    }
}

void RearWheelDrive::SetBrakeLights(bool on) {
    // The material is touched only on a change. The flag is more than a light: StepWheels brakes
    // by it and StepSkidMarks doubles the slip marks by it.
    if (brakin == on) {
        return;
    }
    brakin = on;
    SetBrakeMatColor(on ? stopMatColorOn : stopMatColorOff);
}

void RearWheelDrive::StepInput() {
    // Forced braking and the finish outrank a held input, except for vehicles under a constant
    // input force, which keep responding to the pointer.
    if (!useInputConstantForce && (forceBraking || FinishTarget::IsDone)) {
        StepBrakingRegime();
    } else if (InputGetMouseButton()) {
        StepHeldRegime();
    } else {
        StepReleasedRegime();
    }
}

void RearWheelDrive::StepBrakingRegime() {
    exhoustParticlesFactor = 0;
    SetBrakeLights(currentRigidbodyForwardSpeedMagnitudeMS > 0);
    torque = 0;
    const bool press = afterJump && InputGetMouseButtonDown();
    // The order of this chain decides who may still boost. The two variant flags are tested before
    // the finish, so those variants can boost past it while others are cut off. Branches that
    // return have already ended the boost; the rest go on to the release test at the end.
    if (kBoostWhileBraking.HasCurrent()) {
        if (press) {
            EnableBoost();
        }
    } else if (kBoostWhileBrakingWithTime.HasCurrent()) {
        if (press && currentFlyingBoostTime > 0) {
            EnableBoost();
        }
    } else if (FinishTarget::IsDone) {
        DisableBoost();
        return;
    } else if (allWheelsInAir || !useWheelTrans || itsAirplane || itsHelicopter || canUseBoostOnGround) {
        // allWheelsInAir still holds the previous frame's answer here, as StepSkidMarks runs later
        // in the frame.
        if (press && currentFlyingBoostTime > 0) {
            EnableBoost();
        }
    } else {
        DisableBoost();
        return;
    }
    if (afterJump && InputGetMouseButtonUp()) {
        DisableBoost();
    }
}

void RearWheelDrive::StepHeldRegime() {
    const bool press = InputGetMouseButtonDown();
    if (!IsCurrent(Pemvaro)) {
        if (FinishTarget::IsDone) {
            DisableBoost();
        } else if (press && afterJump) {
            const bool handTutorial = GameTutorial::IsTutorialOnScene && GameTutorial::IsHandTutorialEnabled;
            auto* rider = ragdollController.Get();
            // A press in flight throws the rider out of the seat. This comes before EnableBoost,
            // which picks its particle emitters by whether the rider has left.
            if (!handTutorial && rider && !kKeepRiderOnPress.HasCurrent() && !rider->ragdollEnabled) {
                rider->EnableRagdoll(false);
            }
            if (currentFlyingBoostTime > 0 || kBoostWhileBraking.HasCurrent()) {
                EnableBoost();
            }
        }
    }
    if (!afterFirstHit || useInputConstantForce) {
        StepDragInput();
    }
    // Exhaust eases toward 1, covering about 63 percent of the gap in three seconds, and falls
    // straight back to 0 when the input is released.
    exhoustParticlesFactor += (1 - exhoustParticlesFactor) * Clamp01(Engine::Time::Delta() * 0.33f);
    if (currentRigidbodyForwardSpeedMagnitudeMS < 0) {
        // When flying, or once allowBoost has been cleared, the lights keep whatever state they
        // had.
        if (!flying && allowBoost) {
            SetBrakeLights(true);
        }
    } else {
        SetBrakeLights(false);
    }
    if (!climbingGame) {
        torque = maxTorque;
    } else if (press) {
        // In climbing, only the press itself gives full torque, and holding on lets it run down.
        // With a maxTorque of 1300, half is gone after one second and the rest after roughly 4.3
        // more, so the player has to press again to keep climbing.
        torque = maxTorque;
    } else {
        // 650 a second down to half of the torque, 150 a second below it.
        if (torque > maxTorque * 0.5f) {
            torque -= 500 * Engine::Time::Delta();
        }
        if (torque > 0) {
            torque = std::max(0.0f, torque - 150 * Engine::Time::Delta());
        }
    }
}

void RearWheelDrive::StepDragInput() {
    const float dt = Engine::Time::Delta();
    const bool constantApplies = useInputConstantForce && (afterJump || inputConstantBeforeJump);
    if (CanUseRotateOnInput() || useTurnOnlyForCamera || MathMultiplierController::IsInstanceNotNull()) {
        if (constantApplies) {
            // The constant force adds a fixed amount per frame, which the drag below then has to
            // work against.
            inputRotationZ += inputConstantForceZ;
        }
    } else if (!useInputConstantForce) {
        return;
    } else if (constantApplies) {
        inputRotationZ += inputConstantForceZ;
    }
    const float x = PointerX();
    // Two distances are kept: from the anchor, which drives the tilt, and from the last frame,
    // which drives the sideways move and detects a change of direction.
    currentMouseDelta = x - startMousePosX;
    currentMouseFixedDelta = x - lastMousePosX;
    // When the drag reverses, the anchor jumps to the pointer, so steering the other way works at
    // once instead of first undoing the earlier travel. Dragging from 100 to 180 and back to 179
    // sets the anchor to 179, and at 170 the distance is -9. The 0.001 threshold ignores jitter.
    // The current frame still uses the distance measured from the old anchor.
    if ((currentMouseFixedDelta < -0.001f && isInputGoRight) || (currentMouseFixedDelta > 0.001f && !isInputGoRight)) {
        isInputGoRight = !isInputGoRight;
        startMousePosX = x;
    }
    if (afterJump) {
        float factor = -0.5f;
        if (IsCurrent(Corvanth)) {
            factor = -0.25f;
        } else if (CanUseTurnOnInput()) {
            factor = -1;
        }
        // The drag sets a turning rate, not an angle: holding the pointer off the anchor keeps the
        // rotation growing up to its limit. With factor -0.5, a distance of 40 and a frame of 0.02
        // s, it changes by -0.4.
        inputRotationZ += factor * currentMouseDelta * dt;
        inputRotationZ = std::clamp(inputRotationZ, -inputRotationMinMax, inputRotationMinMax);
    } else if (useInputConstantForce && inputConstantBeforeJump) {
        // Before the jump just the constant force feeds the rotation; the drag isn't added, but
        // the same limit applies.
        inputRotationZ = std::clamp(inputRotationZ, -inputRotationMinMax, inputRotationMinMax);
    }
    const float range = MinMaxPosDiffX();
    // Collects the per-frame movement within the allowed range; StepSidewaysMove then eases the
    // vehicle toward it.
    inputMoveFactor.x = std::clamp(inputMoveFactor.x + currentMouseFixedDelta * 0.5f * dt, -range, range);
    // Stored last, because the per-frame distance above needs the pointer position of the previous
    // frame.
    lastMousePosX = x;
}

void RearWheelDrive::StepReleasedRegime() {
    if (climbingGame) {
        torque = 0;
    }
    if (afterJump && InputGetMouseButtonUp()) {
        DisableBoost();
        // With time left, letting go merely pauses the boost and a later press can resume it. With
        // none left, these variants also run the end-of-boost steps.
        if (kBoostEndOnRelease.HasCurrent() && currentFlyingBoostTime <= 0) {
            BoostEnd(static_cast<bool>(ragdollController));
        }
    }
    exhoustParticlesFactor = 0;
    if (!climbingGame) {
        // Lifting the finger while rolling forward brakes the car through brakin. In flight the
        // flag is left alone.
        if (currentRigidbodyForwardSpeedMagnitudeMS > 0) {
            if (!flying) {
                SetBrakeLights(true);
            }
        } else {
            SetBrakeLights(false);
        }
    }
    torque = 0;
}

void RearWheelDrive::StepSidewaysMove() {
    if (afterJump || !MathMultiplierController::IsInstanceNotNull()) {
        return;
    }
    // The position trails the input by a fraction of the gap each frame, and the clamp stops a
    // long frame from overshooting. Only x is replaced; y and z stay as the physics has them.
    inputMoveTarget.x += (inputMoveFactor.x - inputMoveTarget.x) * Clamp01(Engine::Time::Delta() * inputMoveSpeed3);
    const auto position = rigid->Position();
    rigid->MovePosition({inputMoveTarget.x, position.y, position.z});
}

void RearWheelDrive::StepTilt() {
    const bool phase = afterJump || (useInputConstantForce && inputConstantBeforeJump);
    if (!phase || isOnWaterHit || !((CanUseRotateOnInput() && !afterFirstHit) || useInputConstantForce)) {
        return;
    }
    if (CanUseTurnOnInput()) {
        // Turning is derived from the tilt: a rotation of 10 gives a yaw of -2.5 and a sideways
        // force of -2000, so the vehicle leans, turns and drifts together.
        inputRotationEuler.y = -0.25f * inputRotationZ;
        turnForce.x = -200 * inputRotationZ;
        if (auto* force = constForce.Get()) {
            force->force = turnForce;
        }
    }
    inputRotationEuler.z = inputRotationZ;
    if (auto* pivot = inputRotationTrans.Get()) {
        // The pivot covers only a share of the remaining angle per frame, which smooths jumps in
        // the input.
        pivot->SetLocalRotation(Engine::Quat::Slerp(pivot->LocalRotation(), Engine::Quat::Euler(inputRotationEuler),
                                                    Engine::Time::Delta() * inputRotationSpeed));
    }
}

void RearWheelDrive::StepFlyingBoost() {
    if (!addFlyingBoost) {
        // Exhaust and boost write the same emitters, so one frame uses either this call or
        // SetBoostParticles, not both.
        SetExhoustParticles(exhoustParticlesFactor);
        return;
    }
    const float dt = Engine::Time::Delta();
    // The time runs only while boosting. The frame that takes it to zero or below still pushes
    // once, then ends the boost at the bottom of this step.
    currentFlyingBoostTime -= dt;
    if (currentFlyingBoostTime > 0) {
        // ApplyWheelForce waits for two seconds after this moment before it brakes a landed
        // vehicle.
        boostUseLastTime = static_cast<float>(Engine::Time::RealTime());
    }
    if (auto* bar = BoostBar::Instance()) {
        bar->BarFillAmount(boostTimeNormalized());
    }
    auto* rider = ragdollController.Get();
    // A rider who has left the seat carries the boost; the empty vehicle gets none of it.
    if (rider && rider->ragdollEnabled && !IsCurrent(Kaspern)) {
        rider->SetVelocity(targetFlyBoost * 0.7f * dt);
    } else {
        rigid->SetVelocity(rigid->Velocity() + transform().Forward() * (targetFlyBoost * dt));
    }
    if (!dontVibrateOnBoost) {
        Vibration::PlayLightVibe();
    }
    SetBoostParticles(1);
    if (currentFlyingBoostTime <= 0) {
        // Clears addFlyingBoost, so the end-of-boost steps below don't repeat on the next frame.
        DisableBoost();
        BoostEnd(!IsCurrent(Kaspern) && rider != nullptr);
    }
}

void RearWheelDrive::BoostEnd(bool riderFlag) {
    // The rider is ejected only if the caller asks for it and the rider is still seated. This
    // precedes the optional reset, and listeners of the event hear about it after both.
    if (auto* rider = ragdollController.Get(); riderFlag && rider && !rider->ragdollEnabled) {
        rider->EnableRagdoll(false);
    }
    if (destroyOnBoostEnd) {
        SoftResetGameplay(true);
    }
    OnBoostEndEvent.Raise();
}

void RearWheelDrive::StepMegaRamp() {
    if (!itsMegaRampCar) {
        return;
    }
    // Counts unbroken ground time after the jump: one frame with no wheel down starts it again
    // from zero, so a bounce doesn't count as having landed.
    if (afterJump && IsGrounded()) {
        groundedTime += Engine::Time::Delta();
    } else {
        groundedTime = 0;
    }
    if (auto* target = SceneTarget::Ins()) {
        distanceToTarget = Engine::Vec3::Distance(transform().Position(), target->transform().Position());
    }
}

void RearWheelDrive::StepWheels() {
    // Cleared before the loop, since ApplyWheelForce sets it again for a vehicle that is still
    // braking.
    isBraking = false;
    const bool rotates = CanUseRotateOnInput();
    // A held input drives: the brake lights may glow while the car rolls back, but the brakes would hold a car that
    // has stopped in a dip there for good, its motor unable to move it off.
    const bool brakesOn = brakin && !InputGetMouseButton();
    for (size_t i = 0; i < wheels.size(); ++i) {
        auto* wheel = wheels[i].Get();
        if (!wheel || !wheel->Enabled()) {
            continue;
        }
        if (itsMegaRampCar) {
            ApplyWheelForce(wheels, static_cast<int>(i));
        } else {
            // The sign of local z tells the axles apart: wheels ahead of the origin steer, wheels
            // behind it drive. A wheel at exactly 0, or without a transform, does neither, except
            // in climbing, where every enabled wheel gets the torque.
            const float localZ = wheelCollidersTrans[i] ? wheelCollidersTrans[i]->LocalPosition().z : 0;
            if (localZ > 0) {
                wheel->SetSteerAngle(currentAngle);
            }
            if (climbingGame) {
                wheel->SetMotorTorque(torque);
            } else {
                if (localZ < 0) {
                    wheel->SetMotorTorque(torque);
                    // Forced braking acts on the rear wheels alone, while ordinary braking below
                    // reaches the front ones too.
                    if (forceBraking) {
                        wheel->SetBrakeTorque(maxAngle * 10);
                    }
                }
                if (!forceBraking) {
                    // The zero matters as much as the brake value: it releases a brake applied in
                    // an earlier frame.
                    wheel->SetBrakeTorque(brakesOn ? maxAngle * 10 : 0);
                }
            }
        }
        auto* visible = useWheelTrans ? wheelsTrans[i].Get() : nullptr;
        if (!visible) {
            continue;
        }
        wheel->GetWorldPose(p, q);
        if (rotates) {
            // The tilt pivot sits between body and wheels: the wheel only spins about its axle.
            const float y = visible->Parent() ? visible->Parent()->InverseTransformPoint(p).y : p.y;
            visible->SetLocalPosition({0, y, 0});
            visible->SetRotation(q);
            // The full rotation is set first so that its local x angle can be read back; dropping
            // the other two angles leaves the tilt to the pivot.
            visible->SetLocalEulerAngles({visible->LocalEulerAngles().x, 0, 0});
        } else {
            visible->SetPose(p, q);
        }
    }
}

void RearWheelDrive::StepSkidMarks() {
    // Starts as true and is cleared by the first enabled wheel that reports a ground hit. The win
    // trail branch tests no wheels, so there it stays true.
    allWheelsInAir = true;
    drifting = false;
    const float dt = Engine::Time::Delta();
    // Moves marks ahead by slightly more than one frame of travel: at 20 m/s and 0.02 s the factor
    // 1.1 gives 0.44 m.
    deltaSkidmarks = currentRigidbodyVelocity * (dt * (kLongSkidLead.HasCurrent() ? 1.5f : 1.1f));
    skidmarkIntensitivityTotal = 0;
    auto* marks = Skidmarks::Instance();
    auto* sound = SfxManager::Instance();
    if (GameManager::win && kWinTrails.HasCurrent()) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            if (marks && wheelsTrans[i]) {
                // The returned id is handed back on the next call for the same wheel, so each
                // wheel keeps its own trail.
                skidmarksID[i] = marks->AddSkidMark(wheelsTrans[i]->Position() + deltaSkidmarksPos, 0, skidmarksID[i]);
            }
        }
    } else {
        for (size_t i = 0; i < wheels.size(); ++i) {
            auto* wheel = wheels[i].Get();
            if (!wheel) {
                continue;
            }
            const bool marked = useWheelTrans && !wheelIgnoreSkidMark[i];
            const float localX = wheelCollidersTrans[i] ? wheelCollidersTrans[i]->LocalPosition().x : 0;
            float intensity = 0;
            if (wheel->Enabled() && wheel->GetGroundHit(wheelHits[i])) {
                allWheelsInAir = false;
                if (marked) {
                    const auto& hit = wheelHits[i];
                    // Combined slip of 0.9 gives about 0.3, enough to pass the smoke threshold of
                    // 0.25. Braking doubles the value and five or more wheels halve it.
                    intensity = (std::abs(hit.sidewaysSlip) + std::abs(hit.forwardSlip)) * 0.33f;
                    if (brakin) {
                        intensity *= 2;
                    }
                    if (wheels.size() >= 5) {
                        intensity *= 0.5f;
                    }
                    // This offset is one field shared by all wheels, so its side has to be set
                    // again for each wheel before the mark is placed.
                    deltaSkidmarksPos.x = localX > 0 ? skidmarkDeltaPosX : -skidmarkDeltaPosX;
                    if (marks) {
                        skidmarksID[i] = marks->AddSkidMark(hit.point + deltaSkidmarks + deltaSkidmarksPos, intensity,
                                                            skidmarksID[i]);
                    }
                }
            } else if (marked) {
                // A wheel off the ground still gets a mark call, at its visible position and with
                // zero intensity.
                deltaSkidmarksPos.x = localX > 0 ? skidmarkDeltaPosX : -skidmarkDeltaPosX;
                if (marks && wheelsTrans[i]) {
                    skidmarksID[i] =
                        marks->AddSkidMark(wheelsTrans[i]->Position() + deltaSkidmarksPos, 0, skidmarksID[i]);
                }
            }
            if (useWheelTrans) {
                // Intensity is zero for a wheel in the air, which also switches its smoke off.
                const bool smoking = intensity > 0.25f;
                if (auto* smoke = wheelParticles[i].Get()) {
                    smoke->emissionEnabled = smoking;
                }
                if (smoking) {
                    drifting = true;
                    if (sound) {
                        sound->SetSoundVolume(Clip::skidmarksLoop, intensity, false);
                    }
                }
                skidmarkIntensitivityTotal += intensity;
            }
        }
    }
    if (!useWheelTrans) {
        return;
    }
    if (sound) {
        // The loop needs a summed intensity above 1. Four wheels at 0.3 make 1.2 and play at
        // volume 0.3, which replaces the per-wheel volume set above.
        if (skidmarkIntensitivityTotal * 0.25f > 0.25f) {
            sound->PlaySoundLoop(Clip::skidmarksLoop, 0.85f, 1);
            sound->SetSoundVolume(Clip::skidmarksLoop, skidmarkIntensitivityTotal * 0.25f, false);
        } else {
            sound->StopSound(Clip::skidmarksLoop);
        }
    }
    if (kDriftPoints.HasCurrent()) {
        if (auto* points = PointsManager::Instance()) {
            const auto forward = transform().Forward();
            // The length tests keep vectors with no usable direction out of the angle. Drift
            // points need both a smoking wheel and a heading more than 30 degrees off the
            // movement; otherwise the drift is cancelled.
            const bool sideways = forward.Length() > 0.00001f && currentRigidbodyVelocity.Length() > 0.00001f &&
                                  Engine::Vec3::Angle(forward, currentRigidbodyVelocity) > 30;
            if (drifting && sideways) {
                points->AddDriftPoints();
            } else {
                points->CancelDrift();
            }
        }
    }
}

void RearWheelDrive::StepAirPitch() {
    if (!useInputAngularVelocity || firstHitDone || !allWheelsInAir) {
        return;
    }
    if (addFlyingBoost) {
        angularVelocity = rigid->AngularVelocity();
        inputRot = transform().EulerAngles();
        // On release the held spin is replaced by a small one of the opposite sign: a speed of
        // 0.03 gives 0.12, and 0.2 is the most.
        if (InputGetMouseButtonUp() && isUsedInputAngularVelocity) {
            isUsedInputAngularVelocity = false;
            angularVelocity.x = std::clamp(inputAngularVelocitySpeed * 4, 0.0f, 0.2f);
        }
        if (InputGetMouseButton()) {
            if (angularVelocity.x > -inputAngularVelocityLimit) {
                isUsedInputAngularVelocity = true;
                angularVelocity.x -= inputAngularVelocitySpeed;
            }
            // Angles above 180 stand for negative pitch, so an inputMaxRot of 320 means 40 degrees
            // that way. Beyond it, at 315 for example, the spin is stopped.
            if (inputRot.x > 180 && inputRot.x < inputMaxRot) {
                angularVelocity.x = 0;
            }
        }
        rigid->SetAngularVelocity(angularVelocity);
    } else if (isUsedInputAngularVelocity) {
        // StepInput has often ended the boost by now, so the release is handled here, once, with a
        // higher cap of 1.
        isUsedInputAngularVelocity = false;
        auto spin = rigid->AngularVelocity();
        spin.x = std::clamp(inputAngularVelocitySpeed * 4, 0.0f, 1.0f);
        rigid->SetAngularVelocity(spin);
    }
}

void RearWheelDrive::StepAccelerationBoost() {
    if (!allowBoost) {
        return;
    }
    const float dt = Engine::Time::Delta();
    const bool grounded = IsGrounded();
    auto* rider = ragdollController.Get();
    const bool withRider = rider && !IsCurrent(Kaspern);
    if (withRider && rider->physicRagdollEnabled) {
        return;
    }
    const auto accelerateOnGround = [&](bool stiffen) {
        // The boost strength grows by one unit per second up to its target, and is then applied as
        // acceleration: a strength of 6 adds 0.12 m/s in a frame of 0.02 s.
        boostVelocity = MoveTowards(boostVelocity, targetAccelerationBoost, dt);
        rigid->SetVelocity(rigid->Velocity() + transform().Forward() * (boostVelocity * dt));
        if (auto* suspension = easySuspension.Get(); suspension && stiffen) {
            // Stiffens the springs gradually, one unit per second, while the vehicle is being
            // pushed on the ground.
            suspension->dampingRatio = MoveTowards(suspension->dampingRatio, 3, dt);
            suspension->naturalFrequency = MoveTowards(suspension->naturalFrequency, 5, dt);
        }
    };
    bool pushedInAir = false;
    if (withRider) {
        if (grounded || !flying) {
            accelerateOnGround(!kNoStiffeningWithRider.HasCurrent());
        } else {
            const auto& t = transform();
            // Half forward plus a scaled up part, so a factor of 0.5 pushes at 45 degrees. With a
            // rider this is taken in the vehicle's own axes; without one, below, in world axes.
            const auto local =
                Direction(Engine::Vec3::Forward() * 0.5f + Engine::Vec3::Up() * boostVelocityScaleFactor);
            rigid->SetVelocity(rigid->Velocity() + t.TransformDirection(local) * boostVelocity);
            pushedInAir = true;
        }
    } else if (grounded || !flying || IsCurrent(Cadriel) || IsCurrent(Krosswen)) {
        // Krosswen enters this branch to get no push at all, and since pushedInAir stays false its
        // boost strength doesn't decay either.
        if (!IsCurrent(Krosswen)) {
            accelerateOnGround(true);
        }
    } else {
        // Quillon skips the push but still counts as pushed, so its boost runs out like the
        // others.
        if (!IsCurrent(Quillon)) {
            const auto push = Direction(Engine::Vec3::Forward() * 0.5f + Engine::Vec3::Up() * boostVelocityScaleFactor);
            rigid->SetVelocity(rigid->Velocity() + push * boostVelocity);
        }
        pushedInAir = true;
    }
    if (pushedInAir) {
        // The target lies just below zero so that the strength really crosses it and the test can
        // end the boost. From 1, falling by 2 a second, that takes about half a second; after that
        // this step returns at the top.
        boostVelocity = MoveTowards(boostVelocity, -0.1f, 2 * dt);
        if (boostVelocity <= -0.1f || boostVelocity < 0) {
            allowBoost = false;
            SetBrakeMatColor(stopMatColorOff);
        }
    }
}

void RearWheelDrive::StepLandingTest() {
    if (!kWheelLandingTest.HasCurrent() || !afterJump || landing || braking) {
        return;
    }
    const float now = static_cast<float>(Engine::Time::RealTime());
    // Ground tests are spaced 0.3 seconds of real time apart instead of running every frame.
    if (now <= intervalGrounded) {
        return;
    }
    intervalGrounded = now + 0.3f;
    // Wheels can still touch the ramp right after take-off, so ground contact counts as a landing
    // only half a second after the jump.
    if (now - jumpTime > 0.5f && IsGrounded()) {
        if (PlayHitSound(1000)) {
            Vibration::PlayMediumVibe();
        }
        if (auto* sound = SfxManager::Instance()) {
            sound->StopSound(flyLoopClip());
        }
        EnableBraking();
    }
}

// Boost.

void RearWheelDrive::EnableBoost() {
    if (kGroupRD.HasCurrent() || !allowInputBoost || !GameManager::inGameplay) {
        return;
    }
    auto* rider = ragdollController.Get();
    auto& emitters = rider && rider->ragdollEnabled ? boostParticles : boostParticlesOnVehicle;
    for (const auto& emitter : emitters) {
        if (auto* live = emitter.Get()) {
            live->emissionEnabled = true;
        }
    }
    // StepFlyingBoost runs later in the same frame, so the push starts at once.
    addFlyingBoost = true;
    if (!dontVibrateOnBoost) {
        Vibration::PlayMediumVibe();
    }
    if (auto* camera = CameraMove::Instance()) {
        camera->SetShake(true);
    }
    if (auto* sound = SfxManager::Instance()) {
        // Ulvarin gets just the start sound, without the boost loop. The others need boost time
        // left, apart from Sorvane, which sounds even when it has run out.
        if (IsCurrent(Ulvarin)) {
            PlayBoostStartSound();
            sound->StopSound(flyLoopClip());
        } else if (IsCurrent(Sorvane) || currentFlyingBoostTime > 0) {
            if (!flyingAnimation) {
                PlayBoostStartSound();
                sound->PlaySoundLoop(Clip::boostLoop, 1, 1);
            }
            sound->StopSound(flyLoopClip());
        }
    }
    OnBoostStateChanged.Invoke(true);
}

void RearWheelDrive::DisableBoost() {
    // The input steps call this repeatedly, so without the early return the flight loop would
    // restart and listeners would be told again each frame.
    if (!addFlyingBoost) {
        return;
    }
    addFlyingBoost = false;
    for (const auto* list : {&boostParticles, &boostParticlesOnVehicle}) {
        for (const auto& emitter : *list) {
            if (auto* live = emitter.Get()) {
                live->emissionEnabled = false;
            }
        }
    }
    if (auto* camera = CameraMove::Instance()) {
        camera->SetShake(false);
    }
    if (auto* sound = SfxManager::Instance()) {
        sound->StopSound(Clip::boostLoop);
        // The flight sound comes back only if the vehicle hasn't hit anything yet.
        if (!afterFirstHit && !kNoFlyLoopAfterBoost.HasCurrent()) {
            sound->PlaySoundLoop(flyLoopClip(), 1, 1);
        }
    }
    OnBoostStateChanged.Invoke(false);
}

void RearWheelDrive::ApplyWheelForce(const std::vector<Engine::Ref<Engine::WheelCollider>>& wheelList, int i) {
    auto* wheel = wheelList[static_cast<size_t>(i)].Get();
    if (!wheel) {
        return;
    }
    const float n = static_cast<float>(wheelList.size());
    // Krosswen spreads four wheels' worth of torque over however many it has: with 8 wheels each
    // gets half.
    const float share = IsCurrent(Krosswen) ? 4 / n : 1.0f;
    if (!afterJump) {
        wheel->SetMotorTorque(torque * share);
        wheel->SetBrakeTorque(0);
        return;
    }
    if (auto* steering = wheelSteerScript.Get()) {
        steering->EnableSteering = true;
    }
    if (addFlyingBoost) {
        wheel->SetBrakeTorque(0);
        wheel->SetMotorTorque(maxTorque * 0.25f * share);
        return;
    }
    wheel->SetMotorTorque(0);
    const float now = static_cast<float>(Engine::Time::RealTime());
    // Braking waits until the last boost and the landing are both at least two seconds old, and
    // then applies only far from the target and at low speed, so a vehicle still approaching it
    // rolls on.
    if (IsCurrent(Krosswen) && now - boostUseLastTime >= 2 && groundedTime >= 2) {
        if (distanceToTarget >= 40 && rigid->Velocity().Length() <= 15) {
            valTmp = 4 / n * 50;
            // The brake builds up over five seconds: with 8 wheels the full value is 25 and grows
            // by 5 a second.
            wheel->SetBrakeTorque(MoveTowards(wheel->BrakeTorque(), valTmp, valTmp * Engine::Time::Delta() / 5));
            isBraking = true;
        } else {
            wheel->SetBrakeTorque(0);
            isBraking = false;
        }
        return;
    }
    wheel->SetBrakeTorque(0);
}

bool RearWheelDrive::IsGrounded() const {
    // One enabled wheel on the ground is enough; an empty list counts as airborne.
    return std::any_of(wheels.begin(), wheels.end(),
                       [](const auto& wheel) { return wheel && wheel->Enabled() && wheel->IsGrounded(); });
}

void RearWheelDrive::CalculateDistance() {
    if (auto* racer = GameplayAnimController::Instance()) {
        currentDistanceFloat = racer->CurrentDistance();
    } else if (auto* rider = ragdollController.Get(); rider && !IsCurrent(Kaspern)) {
        const float distance = rider->position().z - startHopPos.z;
        const bool neverBack = IsCurrent(Hestrel) || IsCurrent(Gravold);
        // These two variants keep the furthest distance reached, so a rider bouncing back loses
        // nothing.
        currentDistanceFloat = neverBack ? std::max(distance, currentDistanceFloat) : distance;
    } else {
        currentDistanceFloat = rigid->Position().z - startHopPos.z;
    }
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    currentDistance = static_cast<int>(std::nearbyint(currentDistanceFloat));
}

float RearWheelDrive::SetExhoustParticles(float fill) {
    const float used = hasReseted ? 0 : fill;
    // Opacity rises and falls again: 0.25 gives 0.5, 0.5 gives full, and 1 gives zero, so exhaust
    // shows most around half throttle and fades out at full.
    exhoustParticlesColor.a = used < 0.5f ? 2 * used : 2 - 2 * used;
    const float rate = std::clamp(std::trunc(used * 25), 4.0f, 25.0f);
    for (const auto& emitter : exhoustParticles) {
        if (auto* live = emitter.Get()) {
            live->startColor = exhoustParticlesColor;
            live->rateOverTime = rate;
        }
    }
    return fill;
}

float RearWheelDrive::SetBoostParticles(float fill) {
    // Uses the exhaust emitters with the boost colour. A fill of 1, which StepFlyingBoost passes,
    // gives the top rate of 50.
    const float rate = std::clamp(std::trunc(fill * 50), 10.0f, 50.0f);
    for (const auto& emitter : exhoustParticles) {
        if (auto* live = emitter.Get()) {
            live->startColor = boostParticlesColor;
            live->rateOverTime = rate;
        }
    }
    return fill;
}

Engine::Routine RearWheelDrive::EnginePitchDownCor(float duration) {
    auto* sound = SfxManager::Instance();
    if (!sound) {
        co_return;
    }
    // The clip is chosen once, so the whole fade stays on the sound it started with even if the
    // vehicle's settings change meanwhile.
    const auto clip = engineClipType();
    const float startPitch = sound->GetSoundPitch(clip);
    const double end = Engine::Time::GameTime() + duration;
    while (true) {
        co_await Engine::EndOfFrame{};
        const double now = Engine::Time::GameTime();
        const float t = duration > 0 ? Clamp01(1 - static_cast<float>((end - now) / duration)) : 1;
        // Fetched again after each wait, since the sound manager may be gone by the time the
        // routine resumes.
        if (auto* live = SfxManager::Instance()) {
            live->SetSoundPitch(clip, startPitch + t * (customMinPitch - startPitch), true);
        }
        // Tested after the pitch is set, so the last pass writes exactly customMinPitch. A
        // duration of zero does that on the first resume.
        if (now >= end) {
            co_return;
        }
    }
}

Engine::Routine RearWheelDrive::BarellRollCor() {
    const auto start = transform().EulerAngles();
    float added = 0;
    // At 300 degrees a second the roll takes about 1.2 seconds. Each frame's rotation is built
    // from the fixed start angles, so errors don't add up, and the last step may end slightly past
    // 360.
    while (added < 360) {
        co_await Engine::NextFrame{};
        added += 300 * Engine::Time::Delta();
        if (auto* body = rigid.Get()) {
            body->MoveRotation(Engine::Quat::Euler(start + Engine::Vec3{0, 0, added}));
        }
    }
}
