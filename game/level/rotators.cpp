/*
 * Turns scenery by several rules: steady spin, swinging between limits, easing to a fixed pose,
 * random shaking and player-steered tilt. Starting values are taken in OnCreate or OnStart, and
 * the frame callbacks then write the transform; several components switch themselves off when
 * done. The largest one also handles being hit: a collision pays points once, may push the
 * steering, and may knock the object loose together with the others on its list. Gameplay state,
 * quality and input come from shared managers.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/level/rotate.hpp"
#include "game/level/rotate_constant.hpp"
#include "game/level/rotators.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(Rotate, Engine::Component,
            FIELDS(rotateSpeed, random, local, useScaledTime, useSpeedMultiplier, speerMultiplier,
                   rotateOnlyInGameplay, stopInGameplay, disableAtFirstAttemptPerLevel, disableIfLowQuality,
                   enableOnInput, rotateSpeedOnInputDown, useRandomRotationOnAwake, randomRotationOnAwake,
                   disableOnCollision, disableDelay, slowDownOnCollision, disableRigidKinematicOnCollision,
                   vehicleVelocityFactorOnCollision, vehicleAngularVelocityValueOnCollision, unparentOnCollision,
                   disableWithCollision, pointsToAdd, addConstantForceZAxisOnCollision),
            METHODS(DoCollision, DisableScript, UpdateScriptEnabled));
ENGINE_TYPE(RotateConstant, Engine::Component,
            FIELDS(angleSpeed, axis1, randSpeed, randSign, minSpeed, maxSpeed, randStartPos, minMaxStartPos));
ENGINE_TYPE(HingeRotate, Engine::Component,
            FIELDS(MaxTiltAngle, MinTiltAngle, tiltSpeed, randomizeAnglesFactor, onlyOnTriggerEnter,
                   afterTriggerSlowdownFactor, disableInGameplay, audioClips));
ENGINE_TYPE(SetRotation, Engine::Component, FIELDS(targetLocalRotationEuler, speed, enableOnGameplayStart, enableOnInput));
ENGINE_TYPE(Rotateobject, Engine::Component, FIELDS(speed));
ENGINE_TYPE(SetRandomRotation, Engine::Component, FIELDS(randomX, randomY, randomZ, rangeMin, rangeMax));
ENGINE_TYPE(ShakeAnimation, Engine::Component, FIELDS(maxDuration, angleNoiseFactor));
ENGINE_TYPE(RotateAngleY, Engine::Component, FIELDS(MaxTiltAngle, MinTiltAngle, tiltSpeed, invertMovement));
ENGINE_TYPE(RotateAngleZ, RotateAngleY, FIELDS());

namespace {

constexpr const char* kHitPointAdded = "hitPointAdded";
constexpr float kNoPush = 0.0001f;
constexpr float kAtOnce = 0.001f;

bool IsPlayer(const Engine::SceneObject& object) {
    return object.FindInParents<RearWheelDrive>() || object.FindInParents<RagdollController>() ||
           object.FindInParents<RagdollSoundController>();
}

bool NearlyZero(float value) {
    // For a finite non-zero value the second term is smaller than the value itself, so the fixed
    // limit of 8 epsilons, about 9.5e-7, decides.
    return std::abs(value) <= std::max(8 * std::numeric_limits<float>::epsilon(), std::abs(value) * 1e-6f);
}

float RandomSign() { return Engine::Random::Value() < 0.5f ? 1.0f : -1.0f; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Rotate

void Rotate::Turn(Engine::Vec3 degrees) {
    transform().RotateBy(turn.Of(degrees), local ? Engine::Space::Self : Engine::Space::World);
}

void Rotate::OnCreate() {
    if (useRandomRotationOnAwake) {
        // One factor scales all three axes: {0, 90, 0} with 0.5 turns by 45 degrees. It comes
        // before the check below, so the pose stays random even when the component is destroyed.
        Turn(randomRotationOnAwake * Engine::Random::Range(0.0f, 1.0f));
    }
    if (disableAtFirstAttemptPerLevel && GameManager::Instance() && GameManager::AttemptsPerLevel() == 0) {
        Engine::Destroy(*this);
        return;
    }
    // Also serves as the record that the push is still due; GiveSteeringPush clears it.
    canAddConstantForce = std::abs(addConstantForceZAxisOnCollision) >= kNoPush;
    if (disableRigidKinematicOnCollision) {
        // Left empty without the flag, which makes KnockLoose skip everything it does to the body.
        rigid = GetComponent<Engine::Body>();
    }
    if (pointsToAdd.x > 0 && pointsToAdd.y > 0) {
        object().SetTag(kHitPointAdded);
        std::vector<Engine::Collider*> colliders;
        object().FindAllInChildren(colliders, true);
        for (auto* collider : colliders) {
            collider->object().SetTag(kHitPointAdded);
        }
    }
}

void Rotate::OnStart() {
    if (random) {
        rotateSpeed = rotateSpeed * Engine::Random::Range(-1.0f, 1.0f);
    }
    if (disableIfLowQuality) {
        QualityManager::QualityChangeEvent.Add(*this, &Rotate::UpdateScriptEnabled);
        // Lets OnDestroy unsubscribe only what was subscribed, also when the component goes before
        // OnStart ran.
        listening = true;
        auto* quality = QualityManager::Instance();
        SetEnabled(quality ? quality->HqEnabled() : QualityManager::HqEnabledStatic);
    }
    // Taken after the random factor, so easing back after input returns to the randomised speed.
    rotateSpeedOnInputUp = rotateSpeed;
}

void Rotate::OnDestroy() {
    if (listening) {
        QualityManager::QualityChangeEvent.Remove(*this, &Rotate::UpdateScriptEnabled);
    }
}

void Rotate::OnFrame() {
    if (stopInGameplay && GameManager::inGameplay) {
        SetEnabled(false);
        return;
    }
    if (rotateOnlyInGameplay && !GameManager::inGameplay) {
        return;
    }
    const float gameDt = Engine::Time::Delta();
    if (enableOnInput) {
        const auto target = Engine::Input::GetMouseButton(0) ? rotateSpeedOnInputDown : rotateSpeedOnInputUp;
        // Closes a share of the gap equal to the frame's time: at 0.02 s a gap of 100 shrinks by
        // 2. The clamp keeps a long frame from passing the target.
        rotateSpeed = Engine::Vec3::Lerp(rotateSpeed, target, std::clamp(gameDt, 0.0f, 1.0f));
    }
    const float dt = useScaledTime ? gameDt : Engine::Time::UnscaledDelta();
    if (!useSpeedMultiplier) {
        Turn(rotateSpeed * dt);
        return;
    }
    Turn(rotateSpeed * speerMultiplier * dt);
    // Runs down by 0.5 a game second, so a multiplier of 1 reaches 0 in 2 s. It needs
    // useSpeedMultiplier and a disableDelay long enough to keep frames coming after the knock.
    if (isCollision && slowDownOnCollision) {
        speerMultiplier = Engine::Math::MoveTowards(speerMultiplier, 0, 0.5f * gameDt);
    }
}

void Rotate::OnCollisionEnter(const Engine::Collision& collision) {
    if (stopInGameplay && GameManager::inGameplay) {
        return;
    }
    const Engine::Vec3 point = collision.contacts.empty() ? transform().Position() : collision.contacts.front().point;
    AwardPoints(point);
    if (!disableOnCollision && !canAddConstantForce) {
        return;
    }
    if (!collision.collider || !IsPlayer(collision.object())) {
        return;
    }
    if (disableOnCollision) {
        KnockLoose(point);
    } else {
        GiveSteeringPush();
    }
}

void Rotate::AwardPoints(Engine::Vec3 point) {
    if (pointsAdded || pointsToAdd.x <= 0 || pointsToAdd.y <= 0) {
        return;
    }
    pointsAdded = true;
    if (auto* points = PointsManager::Instance()) {
        points->ShowHitNotification(point, Engine::Random::Range(pointsToAdd.x, pointsToAdd.y), true);
    }
}

void Rotate::GiveSteeringPush() {
    if (!canAddConstantForce) {
        return;
    }
    // The push is given at most once, and counts as given even with no vehicle to receive it.
    canAddConstantForce = false;
    if (std::abs(addConstantForceZAxisOnCollision) < kNoPush) {
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    if (auto* vehicle = roster ? roster->CarScript() : nullptr) {
        vehicle->SetInputConstantForceState(true, addConstantForceZAxisOnCollision);
    }
}

void Rotate::DoCollision() { KnockLoose(transform().Position()); }

// Releases the object and then its list, which is knocked loose without a player test of its own.
// The knocking flag is up for the whole call, so with A listing B and B listing A the inner call
// on A returns; it is lowered at the end so that a later DoCollision works.
void Rotate::KnockLoose(Engine::Vec3 point) {
    if (knocking) {
        return;  // A list that leads back to a rotator already being knocked loose ends here.
    }
    knocking = true;
    isCollision = true;
    GiveSteeringPush();
    // A second knock restarts the delay instead of leaving an older timer running.
    CancelCalls("DisableScript");
    disableOnCollision = false;
    if (disableDelay > kAtOnce) {
        CallLater("DisableScript", disableDelay, [this] { DisableScript(); });
    } else {
        SetEnabled(false);
    }
    if (auto* body = rigid.Get()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        // A factor of about 0 leaves the body's motion alone, spin included. Otherwise a vehicle
        // speed of 20 with factor 0.5 gives 8.75 to 11.25, from k.
        if (!NearlyZero(vehicleVelocityFactorOnCollision)) {
            const float k = Engine::Random::Range(0.875f, 1.125f);
            body->SetVelocity(RearWheelDrive::Velocity() * k * vehicleVelocityFactorOnCollision);
            const auto spin = RearWheelDrive::AngularVelocity();
            Engine::Vec3 angular;
            for (int axis = 0; axis < 3; ++axis) {
                const float kAxis = Engine::Random::Range(0.875f, 1.125f);
                // Each axis gets its own spread and sign: with no vehicle spin and a value of 4
                // the result is 3.5 to 4.5 either way round.
                angular[axis] = (spin[axis] + vehicleAngularVelocityValueOnCollision) * kAxis * RandomSign();
            }
            body->SetAngularVelocity(angular);
        }
    }
    if (unparentOnCollision) {
        object().SetParent(nullptr, true);
    }
    for (auto& entry : disableWithCollision) {
        if (auto* other = entry.Get()) {
            other->KnockLoose(point);
        }
    }
    knocking = false;
}

// ---------------------------------------------------------------------------------------------------------------
// RotateConstant

void RotateConstant::OnCreate() {
    if (randSpeed) {
        angleSpeed = Engine::Random::Range(minSpeed, maxSpeed);
        if (randSign) {
            angleSpeed *= Engine::Random::Range(-1.0f, 1.0f) >= 0 ? 1.0f : -1.0f;
        }
    }
    if (randStartPos) {
        transform().Rotate(axis1 * Engine::Random::Range(minMaxStartPos.x, minMaxStartPos.y));
    }
}

// The turn is per frame and not scaled by time: -0.5 at 60 frames a second is 30 degrees a second
// backwards.
void RotateConstant::OnFrame() { transform().RotateBy(turn.Of(axis1 * angleSpeed)); }

// ---------------------------------------------------------------------------------------------------------------
// HingeRotate

void HingeRotate::OnStart() {
    start = transform().LocalEulerAngles();
    y = start.y;
    // MinTiltAngle reaches upward and MaxTiltAngle downward: from 90 with 20 and 30 the swing runs
    // between 110 and 60 around 85.
    baseUpper = start.y + MinTiltAngle;
    baseLower = start.y - MaxTiltAngle;
    upper = baseUpper;
    lower = baseLower;
    centre = (upper + lower) * 0.5f;
    acceleration = currentSpeed = tiltSpeed;
    if (onlyOnTriggerEnter) {
        SetEnabled(false);
    }
    if (!audioClips.empty()) {
        auto& added = object().AddComponent<Engine::AudioSource>();
        added.loop = false;
        source = added;
    }
}

void HingeRotate::RedrawBounds() {
    const float f = randomizeAnglesFactor;
    if (f <= 0) {
        return;
    }
    // Drawn from the base limits, so the randomness does not build up. It scales the angle itself,
    // not the width of the swing: a limit of 110 with f = 0.1 lands between 99 and 121.
    upper = baseUpper * Engine::Random::Range(1 - f, 1 + f);
    lower = baseLower * Engine::Random::Range(1 - f, 1 + f);
    centre = (upper + lower) * 0.5f;
}

void HingeRotate::OnFrame() {
    const float dt = Engine::Time::Delta();
    swingVelocity += dt * acceleration;
    y += swingVelocity;
    // At a limit the angle is held and only the acceleration turns round. swingVelocity carries
    // on, so the hinge can stay at the limit for some frames until the velocity changes sign.
    if (y > upper) {
        y = upper;
        RedrawBounds();
        acceleration = -currentSpeed;
    } else if (y < lower) {
        y = lower;
        RedrawBounds();
        acceleration = currentSpeed;
    }
    transform().SetLocalEulerAngles({start.x, y, start.z});
    if (onlyOnTriggerEnter) {
        // After a trigger the push fades and the limits close in on the centre. With tiltSpeed 10
        // and a factor of 2 the speed reaches 0 after 5 s, and the component sleeps until the next
        // trigger.
        currentSpeed -= dt * afterTriggerSlowdownFactor;
        const float share = std::clamp(dt * afterTriggerSlowdownFactor * 0.01f, 0.0f, 1.0f);
        upper += (centre - upper) * share;
        lower += (centre - lower) * share;
        if (currentSpeed <= 0) {
            SetEnabled(false);
        }
    }
}

void HingeRotate::OnTriggerEnter(Engine::Collider& other) {
    if (disableInGameplay && GameManager::inGameplay) {
        return;
    }
    if (!other.object().FindInParents<AffectOnKinematicRigids>()) {
        return;
    }
    // Restores the full swing, undoing the narrowing from OnFrame. A hinge still moving takes this
    // and returns, so the sound plays only when it wakes.
    upper = baseUpper;
    lower = baseLower;
    currentSpeed = tiltSpeed;
    if (Enabled()) {
        return;
    }
    acceleration = tiltSpeed;
    RedrawBounds();
    SetEnabled(true);
    if (source && !audioClips.empty() && SfxManager::AudioEnabled()) {
        const auto& clip = audioClips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(audioClips.size())))];
        if (clip) {
            source->clip = clip;
            source->Play();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// SetRotation

void SetRotation::OnStart() {
    target = Engine::Quat::Euler(targetLocalRotationEuler);
    if (enableOnGameplayStart) {
        SetEnabled(false);
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Add(*this, &SetRotation::HandleGameplayStart);
        }
    }
}

void SetRotation::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &SetRotation::HandleGameplayStart);
    }
}

void SetRotation::OnFrame() {
    if (enableOnInput) {
        if (!Engine::Input::GetMouseButton(0)) {
            return;
        }
        // Only the first press is waited for; the turn then goes on after the button is released.
        enableOnInput = false;
    }
    const auto current = transform().LocalRotation();
    const float angle = Engine::Quat::Angle(current, target);
    const float step = speed * Engine::Time::Delta();
    // With 90 degrees left and a step of 3, the share is 1/30. Taking the target when angle <=
    // step avoids overshooting, and also a division by 0 when the angle is 0.
    const auto next = angle <= step ? target : Engine::Quat::Slerp(current, target, step / angle);
    if (Engine::Quat::Angle(next, target) < 1) {
        transform().SetLocalRotation(target);
        SetEnabled(false);
        return;
    }
    transform().SetLocalRotation(next);
}

// ---------------------------------------------------------------------------------------------------------------
// Small turners

void Rotateobject::OnStart() { transform().Rotate({0, Engine::Random::Range(0.0f, 360.0f), 0}); }

void Rotateobject::OnFrame() { transform().RotateBy(turn.Of({0, speed * Engine::Time::Delta(), 0})); }

void SetRandomRotation::OnStart() {
    auto angles = transform().EulerAngles();
    const auto draw = [this] { return static_cast<float>(Engine::Random::Range(rangeMin, rangeMax)); };
    if (randomX) {
        angles.x = draw();
    }
    if (randomY) {
        angles.y = draw();
    }
    if (randomZ) {
        angles.z = draw();
    }
    transform().SetEulerAngles(angles);
}

void ShakeAnimation::OnFrame() {
    if (!inCycle) {
        inCycle = true;
        duration = Engine::Random::Range(0.0f, 1.0f) * maxDuration;
        elapsed = 0;
        from = transform().LocalEulerAngles();
        // The goal is an absolute local angle between 0 and angleNoiseFactor on each axis, not an
        // offset from the pose the cycle starts at.
        to = {Engine::Random::Range(0.0f, 1.0f) * angleNoiseFactor, Engine::Random::Range(0.0f, 1.0f) * angleNoiseFactor,
              Engine::Random::Range(0.0f, 1.0f) * angleNoiseFactor};
    }
    elapsed += Engine::Time::Delta();
    // A duration of 0 finishes the cycle at once and avoids the division.
    const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    transform().SetLocalEulerAngles(Engine::Vec3::LerpUnclamped(from, to, t));
    if (t >= 1) {
        inCycle = false;
    }
}

void RotateAngleY::OnStart() {
    angle = transform().LocalEulerAngles()[Axis()];
    upper = angle + MinTiltAngle;
    lower = angle - MaxTiltAngle;
}

void RotateAngleY::OnFrame() {
    const float input = Engine::Input::GetAxis(InputAxis());
    const float h = invertMovement ? input : -input;
    // The angle is kept here rather than read back, so the limits compare with a continuous value
    // even if the transform wraps its angles. std::clamp needs lower <= upper, which holds while
    // MinTiltAngle + MaxTiltAngle is not negative.
    angle = std::clamp(angle + h * Engine::Time::Delta() * tiltSpeed, lower, upper);
    auto angles = transform().LocalEulerAngles();
    angles[Axis()] = angle;
    transform().SetLocalEulerAngles(angles);
}
