/*
 * Runs the start scene from the player's tap until it counts as over. `StartAnimation` sets
 * `isDuring`, starts `EndRoutine` and then either pushes a body or plays clips. The push advances
 * in `OnPhysicsStep` and finishes in `FreeBodies`, while `EndRoutine` waits out `actionTime` and,
 * for a pushed body, also for `isDuring` to clear. It then frees the listed bodies unless that was
 * done at the tap, raises `OnAnimationEnded` and may slow time. `isStarded` tells the waiting
 * clips that the tap has come, and the static `SlowMotionCounter` paces the slow motion across
 * intros.
 */
#include "game/characters/animation_beginning_game.hpp"

#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/rider_slow_motion.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/level/anchors.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(AnimationSeq, Engine::NoBase, FIELDS(delayBefore, animationName, delayAfter));
ENGINE_TYPE(AnimationBeginningGame, Engine::Component,
            FIELDS(OnTapEvent, OnJump, OnJumpWithDelayEvent, onJumpEventDelay, actionTime, useSlowMotionOnHit,
                   animation, animationToPlay, animationSpeed, animationIgnoreTimeScale, USE_AnimationSeqOnTap,
                   animationsSeqOnTap, animationSeqOnStart, additionalAnimationList, additionalAnimationNames,
                   additionalAnimationDelay, stopOnTapAnimationList, enableObjectsOnStartAnimation,
                   disableObjectsOnTapList, rendererToEnable, disableRendersToEnableAfterAnimationEnd, audioOnTap,
                   hitAudioEnabled, clipType, hitAudio, hitSounds, onTapAudios, releaseRigids,
                   relesedRigidsWillIgnoreActionTime, releaseRigidAdditionalDelay, usePowerupsMultiplierFactor,
                   addVelocity, velocityMin, velocityMax, addAngularVelocity, angularMin, angularMax, isRigidVehicle,
                   vehicleRigid, ZPos, playerAnimationTransform, checkPlayerAnimationPos, velocityMgn, ignoreCollision,
                   ignoreCollisionFromAvgLvl, useTrigger, startCameraTarget, startCameraTargetDelay));

using MultiProject::MultiProjectTypeEnum;

namespace {

/// Games whose intro slows time at its end only on the paced intro starts.
constexpr MultiProject::VariantSet kPacedSlowMotionVariants{
    MultiProjectTypeEnum::Olvenna, MultiProjectTypeEnum::Hestrel, MultiProjectTypeEnum::Gravold};

constexpr float kSlowMotionHold = 1;        ///< Real seconds.
constexpr float kSlowMotionFloor = 0.05f;   ///< Time scale.
constexpr float kWaitingStartDelay = 0.5f;  ///< Game seconds before the waiting clips.
constexpr float kStepsSeconds = 2;          ///< Game seconds of "Steps" before "Idle".
constexpr const char* kAnchorKey = "AnimBeginPelvis";

Engine::Vec3 RandomPerAxis(Engine::Vec3 min, Engine::Vec3 max) {
    return {Engine::Random::Range(min.x, max.x), Engine::Random::Range(min.y, max.y),
            Engine::Random::Range(min.z, max.z)};
}

float AverageUpgradeLevel() {
    auto* upgrades = CarParameterManager::Instance();
    return upgrades ? upgrades->AvgUpgradesLvl() : 0;
}

RearWheelDrive* LoadedVehicle() {
    auto* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}

void SetCameraTarget(Engine::Transform& target) {
    if (auto* camera = CameraMove::Instance()) {
        camera->target = Engine::Ref<Engine::Transform>(target);
    }
}

}  // namespace

int AnimationBeginningGame::SlowMotionInterval() {
    return Utils::RemoteValue::GetParameter("GAME_SLOWMOTION_INTERVAL", 2);
}

// `StartAnimation` raises the counter from -1 before `EndRoutine` asks here, so the first intro
// has number 0. With an interval of 2 the intros numbered 0, 2 and 4 slow time; with 1 they all
// do. Zero is handled apart because it cannot be a divisor.
bool AnimationBeginningGame::SlowMotionEnabled() {
    const int interval = SlowMotionInterval();
    if (interval == 0) {
        return SlowMotionCounter == 0;  // Only the first intro of the process.
    }
    return SlowMotionCounter % interval == 0;
}

void AnimationBeginningGame::OnCreate() {
    for (auto& renderer : rendererToEnable) {
        if (renderer) {
            renderer->SetEnabled(false);
        }
    }
}

void AnimationBeginningGame::OnStart() {
    if (isRigidVehicle) {
        if (auto* body = GetComponent<Engine::Body>()) {
            vehicleRigid = Engine::Ref<Engine::Body>(*body);
        }
    }
    if (startCameraTarget) {
        SetCameraTarget(*startCameraTarget);
    }
    if (animationSeqOnStart) {
        StartRoutine(WaitingClips());
    }
}

// The tap can come during either timed wait, so `isStarded` is read after each one. Otherwise
// "Steps" or "Idle" could replace the clip started by the tap.
Engine::Routine AnimationBeginningGame::WaitingClips() {
    while (StartLogoController::IsShowed) {
        co_await Engine::NextFrame();
    }
    co_await Engine::GameSeconds(kWaitingStartDelay);
    if (isStarded) {
        co_return;
    }
    if (animation) {
        animation->Play("Steps");
    }
    co_await Engine::GameSeconds(kStepsSeconds);
    if (!isStarded && animation) {
        animation->Play("Idle");
    }
}

void AnimationBeginningGame::StartAnimation() {
    SlowMotionCounter += 1;
    OnTapEvent.Invoke();
    isStarded = true;
    // The transform is kept, not just its z, because `OnPhysicsStep` reads the position again at
    // each step. When no anchor is found, the `ZPos` already set stays in force.
    if (checkPlayerAnimationPos) {
        if (auto* anchor = GOTarget::FindTarget(kAnchorKey)) {
            playerAnimationTransform = Engine::Ref<Engine::Transform>(*anchor);
            ZPos = anchor->Position().z;
        }
    }
    for (auto& renderer : rendererToEnable) {
        if (renderer) {
            renderer->SetEnabled(true);
        }
    }
    // Must come before `StartPush`, which clears the flag when there is nothing to push. In the
    // other order the flag would be set again with no body left for the physics step to finish,
    // and `EndRoutine` would go on waiting.
    isDuring = true;
    StartRoutine(EndRoutine(), "EndRoutine");
    if (audioOnTap) {
        PlayAudio();
    }
    if (isRigidVehicle) {
        StartPush();
    } else if (animation) {
        if (USE_AnimationSeqOnTap) {
            if (!animationsSeqOnTap.empty()) {
                StartRoutine(Sequence(), "Sequence");
            }
        } else {
            PlayTapClip();
        }
    }
    OnAnimationStarting.Raise();
    if (startCameraTarget) {
        StartRoutine(CameraHandOver(), "CameraHandOver");
    }
    // The three lists are matched by index, and the names and delays may be shorter: a player
    // without a name gets an empty one, and one without a delay gets 0 seconds.
    for (size_t i = 0; i < additionalAnimationList.size(); ++i) {
        const std::string name = i < additionalAnimationNames.size() ? additionalAnimationNames[i] : std::string();
        const float delay = i < additionalAnimationDelay.size() ? additionalAnimationDelay[i] : 0;
        StartRoutine(AdditionalAnimation(additionalAnimationList[i], name, delay));
    }
    for (auto& hidden : disableObjectsOnTapList) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    // Comes after the tap clip has started, so listing `animation` itself here would stop that
    // clip again.
    for (auto& stopped : stopOnTapAnimationList) {
        if (stopped) {
            stopped->Stop();
        }
    }
}

// Only prepares the push: direction and speed are fixed here, and `OnPhysicsStep` moves the body.
// Being kinematic, the body follows those moves instead of forces until `FreeBodies` hands it back
// to physics.
void AnimationBeginningGame::StartPush() {
    auto* body = vehicleRigid.Get();
    if (!body) {
        isDuring = false;  // Released before the tap: its motion is over already.
        return;
    }
    body->SetKinematic(true);
    pushDirection_ = body->transform().Forward();
    // The speed is the body's distance from the world origin over `actionTime`: 30 m and 1.5 s
    // give 20 m/s. An `actionTime` of 0 gives speed 0 instead of a division by zero, and the check
    // below then releases the body at once.
    pushSpeed_ = actionTime > 0 ? body->Position().Length() / actionTime : 0;
    if (ignoreCollision && ignoreCollisionFromAvgLvl <= AverageUpgradeLevel()) {
        IgnoreCollision(&body->object());
    }
    // The negated comparison catches NaN as well, since NaN is not greater than 0.
    if (!(pushSpeed_ > 0) || !std::isfinite(pushSpeed_)) {
        pushSpeed_ = 0;
        FreeBodies();  // A push that goes nowhere would never reach its mark.
    }
}

void AnimationBeginningGame::PlayTapClip() {
    std::string name = animationToPlay;
    if (name.empty() && animation->clip) {
        name = animation->clip->Name();
    }
    auto* state = animation->State(name);
    if (!state) {
        return;
    }
    state->speed = animationIgnoreTimeScale ? RiderSlowMotion::RealTimeSpeed(animationSpeed) : animationSpeed;
    animation->Play(name);
    // The clip's length is divided by its speed, so a 3 s clip at speed 1.5 hides the renderers
    // after 2 s. A speed of 0 or below gives no usable end time, and nothing is scheduled.
    if (disableRendersToEnableAfterAnimationEnd && state->speed > 0) {
        CallLater("AnimationEndInvoked", state->Length() / state->speed, [this] { AnimationEndInvoked(); });
    }
}

Engine::Routine AnimationBeginningGame::EndRoutine() {
    for (auto& shown : enableObjectsOnStartAnimation) {
        if (shown) {
            shown->SetActive(true);
        }
    }
    OnJump.Invoke();
    if (relesedRigidsWillIgnoreActionTime) {
        if (releaseRigidAdditionalDelay > 0) {
            StartRoutine(ReleaseRigidsDelayed());
        } else {
            ReleaseRigids();
        }
    }
    co_await Engine::GameSeconds(actionTime);
    if (!audioOnTap) {
        PlayAudio();
    }
    // For a pushed body the intro ends at the later of two moments: `actionTime` after the tap, or
    // when `FreeBodies` or the trigger clears `isDuring`.
    if (isRigidVehicle) {
        while (isDuring) {
            co_await Engine::NextFrame();
        }
    } else {
        isDuring = false;
    }
    if (!relesedRigidsWillIgnoreActionTime) {
        // The delay runs in a routine of its own, so `OnAnimationEnded` does not wait for the
        // bodies.
        if (releaseRigidAdditionalDelay > 0) {
            StartRoutine(ReleaseRigidsDelayed());
        } else {
            ReleaseRigids();
        }
    }
    OnAnimationEnded.Raise();
    if (useSlowMotionOnHit && EndsWithSlowMotion()) {
        StartRoutine(RiderSlowMotion::Play(kSlowMotionHold, kSlowMotionFloor));
    }
    co_await Engine::GameSeconds(onJumpEventDelay);
    OnJumpWithDelayEvent.Invoke();
}

// Games outside the set slow time whenever `useSlowMotionOnHit` is on; those in it also need the
// counter to agree.
bool AnimationBeginningGame::EndsWithSlowMotion() const {
    return !kPacedSlowMotionVariants.HasCurrent() || SlowMotionEnabled();
}

Engine::Routine AnimationBeginningGame::ReleaseRigidsDelayed() {
    // Real seconds, because slow motion may begin right after this routine starts and would
    // stretch a wait in game time.
    co_await Engine::RealSeconds(releaseRigidAdditionalDelay);
    ReleaseRigids();
}

Engine::Routine AnimationBeginningGame::CameraHandOver() {
    co_await Engine::GameSeconds(startCameraTargetDelay);
    // Cleared before the camera is moved: while it is set, `OnPhysicsStep` points the camera back
    // at it on each step and would undo the hand-over. With no rider found, the camera simply
    // keeps its last target.
    startCameraTarget = {};
    auto* car = LoadedVehicle();
    auto* rider = car ? car->ragdollController.Get() : nullptr;
    if (rider && rider->ragdollMainRigid) {
        SetCameraTarget(rider->ragdollMainRigid->transform());
    }
    if (auto* happy = car ? car->happyEndingObject.Get() : nullptr) {
        happy->transform().SetRotation(Engine::Quat::Identity());
    }
}

Engine::Routine AnimationBeginningGame::AdditionalAnimation(Engine::Ref<Engine::AnimationPlayer> player,
                                                            std::string name, float delay) {
    co_await Engine::GameSeconds(delay);
    if (player) {
        player->Play(name);
    }
}

Engine::Routine AnimationBeginningGame::Sequence() {
    while (!animationsSeqOnTap.empty() && animation) {
        // A copy, because the list may change during the waits below and a reference into it could
        // dangle.
        const AnimationSeq step = animationsSeqOnTap.front();
        co_await Engine::GameSeconds(step.delayBefore);
        if (auto* state = animation->State(step.animationName)) {
            state->speed = RiderSlowMotion::RealTimeSpeed(animationSpeed);
        }
        animation->Play(step.animationName);
        // The next step has to wait for the clip to finish, so a clip that does not stop by itself
        // holds the sequence here.
        while (animation && animation->IsPlaying(step.animationName)) {
            co_await Engine::NextFrame();
        }
        co_await Engine::GameSeconds(step.delayAfter);
        if (!animationsSeqOnTap.empty()) {
            animationsSeqOnTap.erase(animationsSeqOnTap.begin());
        }
    }
}

// Also runs before the tap, when `pushSpeed_` is still 0 and the body is moved by nothing. If the
// body is already at or past `ZPos` by then, it is released early, and `StartPush` later finds no
// body.
void AnimationBeginningGame::OnPhysicsStep() {
    if (auto* body = vehicleRigid.Get()) {
        if (playerAnimationTransform) {
            ZPos = playerAnimationTransform->Position().z;
        }
        // The mark is a plane across world z, so the push has to head toward positive z to reach
        // it. At 20 m/s and a step of 0.02 s the body gains 0.4 m per step.
        if (body->Position().z >= ZPos) {
            FreeBodies();
        } else {
            body->MovePosition(body->Position() + pushDirection_ * pushSpeed_ * Engine::Time::FixedDelta());
        }
    }
    if (startCameraTarget) {
        SetCameraTarget(*startCameraTarget);
    }
}

// Happens once per body: dropping `vehicleRigid` keeps the physics step from moving or kicking it
// again, and clearing `isDuring` lets `EndRoutine` go on. Kinematic mode goes off before the
// velocity is set, so that the body can carry that velocity.
void AnimationBeginningGame::FreeBodies() {
    auto* body = vehicleRigid.Get();
    if (body) {
        body->SetKinematic(false);
        body->SetVelocity(pushDirection_ * velocityMgn);
    }
    vehicleRigid = {};
    isDuring = false;
}

// Lets the car end the intro before the mark is reached. Only the wait in `EndRoutine` is cut
// short; the body stays in `vehicleRigid` and is pushed on until `ZPos`. `triggered` makes just
// the first entry count.
void AnimationBeginningGame::OnTriggerEnter(Engine::Collider& other) {
    if (useTrigger && !triggered && other.object().Layer() == Engine::Layers::NameToLayer("Car")) {
        triggered = true;
        isDuring = false;
    }
}

void AnimationBeginningGame::ReleaseRigids() {
    OnRigidReleased.Raise();
    const float upgrades = usePowerupsMultiplierFactor > 0 ? AverageUpgradeLevel() : 0;
    for (auto& ref : releaseRigids) {
        auto* body = ref.Get();
        if (!body) {
            continue;
        }
        // Detached so that the body no longer follows its old parent once physics drives it.
        body->object().SetParent(nullptr, true);
        body->SetKinematic(false);
        Engine::Vec3 velocity = RandomPerAxis(velocityMin, velocityMax);
        if (usePowerupsMultiplierFactor > 0) {
            // With a factor of 0.1 and an average level of 5 the velocity is multiplied by 1.5.
            velocity = velocity * (1 + usePowerupsMultiplierFactor * upgrades);
        }
        body->AddForce(velocity, Engine::ForceKind::VelocityChange);
        if (addAngularVelocity) {
            body->SetAngularVelocity(RandomPerAxis(angularMin, angularMax));
        }
    }
}

// The groups have separate conditions: `hitAudioEnabled` governs the `clipType` sound,
// `SfxManager::AudioEnabled` governs `hitAudio` and `hitSounds`, and `onTapAudios` only has to be
// filled. From each of the two lists one random entry is picked.
void AnimationBeginningGame::PlayAudio() {
    if (hitAudioEnabled) {
        if (auto* sfx = SfxManager::Instance()) {
            sfx->PlaySound(clipType);
        }
    }
    if (SfxManager::AudioEnabled()) {
        if (hitAudio) {
            hitAudio->Play();
        }
        if (!hitSounds.empty()) {
            auto& sound = hitSounds[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(hitSounds.size())))];
            if (sound) {
                sound->Play();
            }
        }
    }
    if (!onTapAudios.empty()) {
        onTapAudios[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(onTapAudios.size())))].Play(object(),
                                                                                                              0, -1);
    }
}

// Pairs each collider of the car with each one of the element, so 4 and 3 colliders make 12 calls.
// Both still collide with everything else.
void AnimationBeginningGame::IgnoreCollision(Engine::SceneObject* element) {
    auto* car = LoadedVehicle();
    if (!element || !car) {
        return;
    }
    std::vector<Engine::Collider*> carColliders;
    car->object().FindAllInChildren(carColliders, true);
    std::vector<Engine::Collider*> elementColliders;
    element->FindAllInChildren(elementColliders, true);
    for (auto* a : carColliders) {
        for (auto* b : elementColliders) {
            Engine::Physics::IgnoreCollision(*a, *b, true);
        }
    }
}

void AnimationBeginningGame::CheckPlayerAnimationPos() {
    if (playerAnimationTransform) {
        ZPos = playerAnimationTransform->Position().z;
    }
}

// The flag is read again because it may have changed since `PlayTapClip` scheduled this call.
void AnimationBeginningGame::AnimationEndInvoked() {
    if (!disableRendersToEnableAfterAnimationEnd) {
        return;
    }
    for (auto& renderer : rendererToEnable) {
        if (renderer) {
            renderer->SetEnabled(false);
        }
    }
}
