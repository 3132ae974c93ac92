/*
 * Drives how race riders look and sound. Each frame it copies speeds from a gameplay controller,
 * turns spin and sideways velocity into smoothed slide and tilt factors, and blends a lean clip
 * over a looping ride clip. During a lean the animation player is switched off and sampled by
 * hand, so code that clears a lean must switch it on again. Jump, idle, end and crash events steer
 * this loop through shared flags. Opponents reuse it with their own controller and become loose
 * physics bodies when a vehicle hits them. A trigger zone starts or ends jumps, and a small
 * component scales scenery animation speed.
 */
#include "game/modes/race/player_anim_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/character_contaigner.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/ragdoll_audio.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/race/opponent_racers.hpp"
#include "game/modes/transform_move_on_input.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(PlayerAnimController::FollowObject, Engine::NoBase,
            FIELDS(follower, rightTargetTrans, rightTargetCurve, leftTargetTrans, leftTargetCurve, onlyWhenZero,
                   onlyWhenZeroSpeed));
ENGINE_TYPE(PlayerAnimController, Engine::Component,
            FIELDS(playerAnim, playerMover, trails, rideLoopAnim, rideFastLoopAnim, useRideBlendByGameSpeed,
                   useRideBlendWithNormalizeCrossFade, rideBlendNormalizedOffset, rideBlendUsedAnims, rideTiltLeftAnim,
                   rideTiltRightAnim, rideTiltIncreaseSpeed, rideTiltDecreaseSpeed, rideTiltByVel, rideSlideLeftAnim,
                   rideSlideRightAnim, rideSlideIncreaseSpeed, rideSlideDecreaseSpeed, rideSlideByVel, useSlideFactorSum,
                   playerToGameplayFactor, minMaxFixCurve, slideParticlesParent, slideParticlesParent2,
                   slideParticlesAlpha, slideSoundClip, slideSoundPitchMinMax, slideSoundVolumeMax, inGameStartJumpAnim,
                   inGameJumpAnim, jumpSteeringFactor, jumpParticles, jumpTrails, stopIdleAnim, minSpeedToIdleAnim,
                   endHappyAnims, endSadAnims, followObjects));
ENGINE_TYPE(OpponentAnimController, PlayerAnimController,
            FIELDS(addVelocityMultiplier, addLocalVelocityRand, addVelocityOnCollision));
ENGINE_TYPE(OpponentBackwardsAnimController, OpponentAnimController);
ENGINE_TYPE(JumpInGameTrigger, Engine::Component, FIELDS(isEndTrigger, useShake, shakeDuration));
ENGINE_TYPE(GameplaySpeedAnimatedObject, Engine::Component, FIELDS(minSpeed, maxSpeed, anims));

namespace {

// Factors within 0.005 of zero count as upright. Slide, tilt and followed props share this band,
// so they agree on where a lean begins and ends.
constexpr float kLeanDeadZone = 0.005f;
constexpr float kFade = 0.3f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Zero maps to 0 and not to 1, so a response curve that is above zero at rest still adds nothing
// when there is no velocity.
float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Covers a fraction of the remaining gap, so the motion slows near the target: from 0 to 1 at rate
// 5 and dt 0.02 the first step gives 0.1 and the second 0.19. The clamp makes a long frame land on
// the target instead of passing it.
float MoveWithRate(float previous, float target, float rate, float dt) {
    return previous + (target - previous) * Clamp01(dt * rate);
}

}  // namespace

// Follow objects.

void PlayerAnimController::FollowObject::Init() {
    // The rest pose is captured once, and later calls leave it alone, so a follower that has
    // already moved can't become its own rest pose. An entry without a follower, or without both
    // targets when it needs them, stays uninitialised and UpdateFollow skips it.
    if (isInited || !follower || !(onlyWhenZero || (rightTargetTrans && leftTargetTrans))) {
        return;
    }
    isInited = true;
    defaultLocalPos = follower->LocalPosition();
    defaultLocalRot = follower->LocalRotation();
}

void PlayerAnimController::FollowObject::UpdateFollow(float rightFactor) {
    if (!isInited || !follower) {
        return;
    }
    // In this mode the follower is left untouched during a lean and is eased back to its rest pose
    // once the factor is near zero. Targets and curves are not used.
    if (onlyWhenZero) {
        if (std::fabs(rightFactor) <= kLeanDeadZone) {
            // The distance test looks at position alone. Within 0.001 both position and rotation
            // snap to rest, which ends an approach that would otherwise keep shrinking without
            // arriving.
            if ((follower->LocalPosition() - defaultLocalPos).Length() > 0.001f) {
                const float t = Clamp01(Engine::Time::Delta() * onlyWhenZeroSpeed);
                follower->SetLocalPosition(Engine::Vec3::Lerp(follower->LocalPosition(), defaultLocalPos, t));
                follower->SetLocalRotation(Engine::Quat::Lerp(follower->LocalRotation(), defaultLocalRot, t));
            } else {
                follower->SetLocalPose(defaultLocalPos, defaultLocalRot);
                isFollowing = false;
            }
        } else {
            isFollowing = true;
        }
        return;
    }
    const Engine::Transform* target = nullptr;
    float w = 0;
    if (rightFactor > kLeanDeadZone && rightTargetTrans) {
        target = rightTargetTrans.Get();
        w = rightTargetCurve.Evaluate(rightFactor);
    } else if (rightFactor < -kLeanDeadZone && leftTargetTrans) {
        target = leftTargetTrans.Get();
        w = leftTargetCurve.Evaluate(-rightFactor);
    }
    if (target) {
        // The blend starts from the rest pose and not from the current one, so the result depends
        // on the factor alone and no error builds up over frames. A curve value of 0.25 puts the
        // follower a quarter of the way to its target.
        follower->SetLocalPosition(Engine::Vec3::Lerp(defaultLocalPos, target->LocalPosition(), Clamp01(w)));
        follower->SetLocalRotation(Engine::Quat::Lerp(defaultLocalRot, target->LocalRotation(), Clamp01(w)));
        isFollowing = true;
    } else if (isFollowing) {
        // Runs on the first frame without a target, then clears the mark so that the pose is not
        // written again while the rider stays upright.
        follower->SetLocalPose(defaultLocalPos, defaultLocalRot);
        isFollowing = false;
    }
}

// Life.

bool PlayerAnimController::Has(const std::string& clip) const {
    return playerAnim && playerAnim->State(clip) != nullptr;
}

bool PlayerAnimController::Playing(const std::string& clip) const {
    return playerAnim && playerAnim->IsPlaying(clip);
}

void PlayerAnimController::CollectColliders() {
    std::vector<Engine::Collider*> found;
    object().FindAllInChildren(found, true);
    allColliders.clear();
    for (auto* collider : found) {
        allColliders.emplace_back(collider);
    }
}

void PlayerAnimController::OnCreate() {
    gameplayAnim = GameplayAnimController::Instance();
    SetEnabled(static_cast<bool>(gameplayAnim));
    slideParticles.clear();
    for (auto* parent : {slideParticlesParent.Get(), slideParticlesParent2.Get()}) {
        if (!parent) {
            continue;
        }
        std::vector<Engine::ParticleSystem*> found;
        parent->object().FindAllInChildren(found, true);
        for (auto* emitter : found) {
            slideParticles.emplace_back(emitter);
        }
    }
    if (!playerAnim) {
        playerAnim = GetComponent<Engine::AnimationPlayer>();
    }
    if (playerAnim) {
        // Clip lookups are done once here and kept as flags. A lean needs both its left and its
        // right clip to count as available. This has to come before InitGameplayAnim, because the
        // opponents' setup there picks a ride clip from these flags.
        isRideFastLoopAnimAvailable = Has(rideFastLoopAnim);
        isRideTiltAnimAvailable = Has(rideTiltLeftAnim) && Has(rideTiltRightAnim);
        isSlideAnimAvailable = Has(rideSlideLeftAnim) && Has(rideSlideRightAnim);
        isInGameStartJumpAnimAvailable = Has(inGameStartJumpAnim);
        isInGameJumpAnimAvailable = Has(inGameJumpAnim);
        isStopIdleAnimAvailable = Has(stopIdleAnim);
    }
    CollectColliders();
    SetTrailsEmitting(trails, false);
    SetTrailsEmitting(jumpTrails, false);
    for (auto& emitter : jumpParticles) {
        if (emitter) {
            emitter->Stop();
        }
    }
    InitGameplayAnim();
}

void PlayerAnimController::InitGameplayAnim() {
    if (!gameplayAnim) {
        return;
    }
    gameplayAnim->OnGameplaySpeedChangeEvent.Add(*this, &PlayerAnimController::PlayerGameplayChangeSpeed);
    gameplayAnim->OnMetaAnimStartEvent.Add(*this, &PlayerAnimController::PlayMetaAnim);
}

void PlayerAnimController::InitFollowObjects() {
    for (auto& follow : followObjects) {
        follow.Init();
    }
}

void PlayerAnimController::OnStart() {
    InitFollowObjects();
    auto* characters = CharacterManager::Instance();
    // The character may have been loaded before this component starts, in which case the event has
    // already passed. The handler is then called directly, and otherwise it waits for the event.
    if (characters && characters->CurrentCharacterContaigner()) {
        CharacterLoaded(characters->CurrentCharacterContaigner());
    } else {
        CharacterManager::CharacterLoadedEvent.Add(*this, &PlayerAnimController::CharacterLoaded);
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &PlayerAnimController::GameplayStart);
    }
}

void PlayerAnimController::LeaveRacerEvents() {
    if (gameplayAnim) {
        gameplayAnim->OnGameplaySpeedChangeEvent.Remove(*this, &PlayerAnimController::PlayerGameplayChangeSpeed);
        gameplayAnim->OnMetaAnimStartEvent.Remove(*this, &PlayerAnimController::PlayMetaAnim);
    }
}

void PlayerAnimController::OnDestroy() {
    CharacterManager::CharacterLoadedEvent.Remove(*this, &PlayerAnimController::CharacterLoaded);
    LeaveRacerEvents();
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &PlayerAnimController::GameplayStart);
    }
}

void PlayerAnimController::CharacterLoaded(CharacterContaigner* character) {
    playerAudio = nullptr;
    if (character) {
        playerAudio = character->object().FindInChildren<RagdollAudio>(true);
        // Collected again so that colliders the character brought under this object are in the
        // list too. JumpInGameTrigger walks that list to switch off contacts with its zone.
        CollectColliders();
    }
}

void PlayerAnimController::GameplayStart() {
    // The loop starts at volume 0 and keeps running. SetSlideParticlesAndSound raises and lowers
    // it afterwards. The value flag stands for having no slide sound, both here and there.
    if (slideSoundClip != SfxManager::ClipType::flag) {
        if (auto* sounds = SfxManager::Instance()) {
            sounds->PlaySoundLoop(slideSoundClip, slideSoundPitchMinMax.x, 0);
        }
    }
    SetTrailsEmitting(trails, true);
}

void PlayerAnimController::SetTrailsEmitting(std::vector<Engine::Ref<Engine::TrailRenderer>>& list, bool on) {
    for (auto& trail : list) {
        if (trail) {
            trail->emitting = on;
        }
    }
}

// Ride clips.

std::string PlayerAnimController::ChooseRideClip() const {
    // Picks a name without touching playback. An active jump wins, then the player takes the fast
    // loop whenever it exists, while an opponent takes it just when it runs faster than the
    // player's target speed.
    if (isInGameJumpActive && isInGameJumpAnimAvailable) {
        return inGameJumpAnim;
    }
    if (!itsOpponent()) {
        return isRideFastLoopAnimAvailable ? rideFastLoopAnim : rideLoopAnim;
    }
    auto* player = GameplayAnimController::Instance();
    const bool faster = gameplayAnim && player && gameplayAnim->gameplayAnimSpeed > player->gameplayTargetSpeed;
    return isRideFastLoopAnimAvailable && faster ? rideFastLoopAnim : rideLoopAnim;
}

// More than a getter: if the chosen clip differs from the last one, the call also starts a
// cross-fade to it and may switch the animation player on or off.
std::string PlayerAnimController::RideLoopAnim() {
    std::string clip = ChooseRideClip();
    CheckLastRideAnimName(clip, false);
    return clip;
}

float PlayerAnimController::RideLoopAnimLength() {
    if (!playerAnim) {
        return 0;
    }
    const auto length = [this](const std::string& name) {
        auto* state = playerAnim->State(name);
        return state ? state->Length() : 0.0f;
    };
    if (isInGameJumpActive && isInGameJumpAnimAvailable) {
        return length(inGameJumpAnim);
    }
    // A negative length means not measured yet. Both loop lengths are read once and cached, and
    // the fast one falls back to the normal one when its clip is missing. The jump clip is looked
    // up on each call.
    if (rideLoopLength < 0) {
        rideLoopLength = length(rideLoopAnim);
    }
    if (rideFastLoopLength < 0) {
        rideFastLoopLength = isRideFastLoopAnimAvailable ? length(rideFastLoopAnim) : rideLoopLength;
    }
    bool fast = !itsOpponent() && isRideFastLoopAnimAvailable;
    if (itsOpponent()) {
        auto* player = GameplayAnimController::Instance();
        fast = isRideFastLoopAnimAvailable && gameplayAnim && player &&
               gameplayAnim->gameplayAnimSpeed > player->gameplayAnimSpeed;
    }
    return fast ? rideFastLoopLength : rideLoopLength;
}

int PlayerAnimController::GetAnimIndexBySpeed(float gameSpeed, int animCount) {
    return animCount > 0 ? static_cast<int>(std::floor(gameSpeed / (1.0f / static_cast<float>(animCount)))) : 0;
}

// Single entry point for changing the ride clip. A repeated name does nothing, so it can be called
// each frame. While the jump's opening clip plays the request is dropped without being remembered,
// so the next call after that clip tries again.
void PlayerAnimController::CheckLastRideAnimName(const std::string& newAnim, bool normalizeTimeFromLastAnim) {
    if (!playerAnim || (isInGameStartJumpAnimAvailable && Playing(inGameStartJumpAnim)) || newAnim == lastRideLoopAnim) {
        return;
    }
    if (normalizeTimeFromLastAnim && !lastRideLoopAnim.empty()) {
        auto* previous = playerAnim->State(lastRideLoopAnim);
        auto* next = playerAnim->State(newAnim);
        if (previous && next) {
            // Carries the phase of the old loop over to the new one, so the legs and body don't
            // jump to the start of the cycle. The offset makes up for clips whose cycles begin at
            // different points.
            next->SetNormalizedTime(previous->NormalizedTime() + rideBlendNormalizedOffset);
        }
    }
    lastRideLoopAnim = newAnim;
    playerAnim->SetEnabled(true);
    playerAnim->CrossFade(newAnim, kFade);
    // In a jump the player stays enabled so that the jump clip runs by itself, and no lean is laid
    // over it here.
    if (isInGameJumpActive) {
        return;
    }
    // The fade to the new ride clip would drop a lean that is in progress, so the marked lean clip
    // is faded in again on top. The player is then disabled once more, since BlendLean samples the
    // pose by hand while a lean lasts.
    bool leaned = true;
    if (isRightSlide) {
        playerAnim->CrossFade(rideSlideRightAnim, kFade);
        if (isLeftSlide) {
            playerAnim->CrossFade(rideSlideLeftAnim, kFade);
        }
    } else if (isLeftSlide) {
        playerAnim->CrossFade(rideSlideLeftAnim, kFade);
    } else if (isRightTilt) {
        playerAnim->CrossFade(rideTiltRightAnim, kFade);
        if (isLeftTilt) {
            playerAnim->CrossFade(rideTiltLeftAnim, kFade);
        }
    } else if (isLeftTilt) {
        playerAnim->CrossFade(rideTiltLeftAnim, kFade);
    } else {
        leaned = false;
    }
    if (leaned) {
        playerAnim->SetEnabled(false);
    }
}

// Returns true when speed alone picks the ride clip. OnFrame then stops for that frame, so riders
// in this mode get no slide or tilt. Any band other than the lowest selects the fast loop.
bool PlayerAnimController::CheckRideFastAnim() {
    if (!isRideFastLoopAnimAvailable || !useRideBlendByGameSpeed) {
        return false;
    }
    const bool fast = GetAnimIndexBySpeed(gameplayAnimSpeedFactor01, rideBlendUsedAnims) != 0;
    CheckLastRideAnimName(fast ? rideFastLoopAnim : rideLoopAnim, useRideBlendWithNormalizeCrossFade);
    return true;
}

// The per-frame step.

void PlayerAnimController::OnFrame() {
    auto* racer = gameplayAnim.Get();
    if (!racer) {
        return;
    }
    // These copies are refreshed before the checks below, because CheckRideFastAnim reads the
    // speed factor and the slide and tilt steps read the velocities.
    gameplayAnimSpeed = racer->gameplayAnimSpeed;
    gameplayAnimSpeedFactor01 = racer->gameplayAnimSpeedFactor01;
    playerLocalVelocty = racer->PlayerLocalVelocity;
    playerAngularVelocity = racer->PlayerAngularVelocity;
    gameplayLocalVelocity = racer->GameplayLocalVelocity;
    gameplayAngularVelocity = racer->GameplayAngularVelocity;
    // CheckRideFastAnim stands last on purpose: it can start a cross-fade, and the tests before it
    // keep that from happening while the rider is stopped, idling or in its end clip.
    if (!racer->isPlayingAnim || isStopIdleAnimActive || isEndAnimPlaying || CheckRideFastAnim()) {
        return;
    }
    if (!playerAnim) {
        return;
    }
    const float dt = Engine::Time::SmoothDelta();
    const bool jumpStarting = isInGameStartJumpAnimAvailable && Playing(inGameStartJumpAnim);
    if (isSlideAnimAvailable && UpdateSlideFactors(dt)) {
        SetSlideParticlesAndSound(false);
        // The factors above have already moved on, but the opening jump clip keeps the pose to
        // itself. When it ends, the lean resumes from current values.
        if (jumpStarting) {
            return;
        }
        const float f = useSlideFactorSum ? rideSlideFactorSum : rideSlideFactor;
        if (f > kLeanDeadZone) {
            // Setup runs when this side is entered. The marks change before RideLoopAnim is
            // called, because a change of clip inside it looks at them to decide which lean to
            // restore. Disabling the player hands the pose over to BlendLean.
            if (!isRightSlide || isLeftSlide) {
                isRightSlide = true;
                isLeftSlide = false;
                playerAnim->CrossFade(RideLoopAnim(), kFade);
                playerAnim->CrossFade(rideSlideRightAnim, kFade);
                playerAnim->SetEnabled(false);
            }
            BlendLean(rideSlideRightAnim, f);
            for (auto& follow : followObjects) {
                follow.UpdateFollow(f);
            }
            return;
        }
        if (f < -kLeanDeadZone) {
            if (!isLeftSlide || isRightSlide) {
                isLeftSlide = true;
                isRightSlide = false;
                playerAnim->CrossFade(RideLoopAnim(), kFade);
                playerAnim->CrossFade(rideSlideLeftAnim, kFade);
                playerAnim->SetEnabled(false);
            }
            BlendLean(rideSlideLeftAnim, -f);
            for (auto& follow : followObjects) {
                follow.UpdateFollow(f);
            }
            return;
        }
        // Props are released here, before tilt is considered, as tilt doesn't move them.
        for (auto& follow : followObjects) {
            follow.UpdateFollow(0);
        }
        ClearLean(rideSlideRightAnim, rideSlideLeftAnim, isRightSlide, isLeftSlide);
    }
    // Slide has priority over tilt. ClearLean clears the slide marks through references, so tilt
    // can take over in the same frame in which a slide ends.
    if (isRideTiltAnimAvailable && !isRightSlide && !isLeftSlide) {
        UpdateTiltFactor(dt);
        if (jumpStarting) {
            return;
        }
        const float t = rideTiltFactor;
        if (t > kLeanDeadZone) {
            if (!isRightTilt || isLeftTilt) {
                isRightTilt = true;
                isLeftTilt = false;
                playerAnim->CrossFade(RideLoopAnim(), kFade);
                playerAnim->CrossFade(rideTiltRightAnim, kFade);
                playerAnim->SetEnabled(false);
            }
            BlendLean(rideTiltRightAnim, t);
        } else if (t < -kLeanDeadZone) {
            if (!isLeftTilt || isRightTilt) {
                isLeftTilt = true;
                isRightTilt = false;
                playerAnim->CrossFade(RideLoopAnim(), kFade);
                playerAnim->CrossFade(rideTiltLeftAnim, kFade);
                playerAnim->SetEnabled(false);
            }
            BlendLean(rideTiltLeftAnim, -t);
        } else {
            ClearLean(rideTiltRightAnim, rideTiltLeftAnim, isRightTilt, isLeftTilt);
        }
    }
}

void PlayerAnimController::BlendLean(const std::string& lean, float w) {
    const std::string ride = RideLoopAnim();
    auto* leanState = playerAnim->State(lean);
    auto* rideState = playerAnim->State(ride);
    if (!leanState || !rideState) {
        return;
    }
    leanState->enabled = true;
    rideState->enabled = true;
    leanState->weight = w;
    rideState->weight = 1 - w;
    // The lean clip is used as a range of poses and not as a motion: the same w picks the point in
    // the clip, so 0.3 shows the pose 30 percent of the way through.
    leanState->SetNormalizedTime(w);
    // The ride clip runs on the plain frame time, as an enabled player would run it; the lean weights above follow
    // the smoothed one.
    const float length = RideLoopAnimLength();
    float time = rideState->Time() + Engine::Time::Delta();
    // A missing clip reports length 0, and a remainder by zero would not be a usable time.
    if (length > 0) {
        time = std::fmod(time, length);
    }
    rideState->SetTime(time);
    playerAnim->Sample();
}

void PlayerAnimController::ClearLean(const std::string& right, const std::string& left, bool& rightMark,
                                     bool& leftMark) {
    // The ride clip is asked for after the marks clear, so that a change of clip is not leaned again; asking for
    // it every frame is what starts a rider that idled before the race.
    if (rightMark || leftMark) {
        rightMark = false;
        leftMark = false;
        playerAnim->SetEnabled(true);
        // Both sides are zeroed, since a quick change of direction can leave the opposite clip
        // with some weight.
        for (const auto* name : {&right, &left}) {
            if (auto* state = playerAnim->State(*name)) {
                state->weight = 0;
            }
        }
        const std::string ride = RideLoopAnim();
        if (auto* state = playerAnim->State(ride)) {
            state->weight = 1;
        }
        playerAnim->CrossFade(ride, kFade);
    }
    if (auto* state = playerAnim->State(RideLoopAnim())) {
        state->weight = 1;
    }
}

void PlayerAnimController::StepToward(float& value, float v, float multiplier, float dt) {
    float target = 0;
    float rate = rideSlideDecreaseSpeed * 1.5f;
    if (v > kLeanDeadZone) {
        target = std::min(v, 1.0f);
        rate = value <= target ? rideSlideIncreaseSpeed : rideSlideDecreaseSpeed;
    } else if (v < -kLeanDeadZone) {
        target = std::max(v, -1.0f);
        rate = value >= target ? rideSlideIncreaseSpeed : rideSlideDecreaseSpeed;
    }
    value += (target - value) * Clamp01(dt * rate * multiplier);
}

bool PlayerAnimController::UpdateSlideFactors(float dt) {
    if (!isSlideAnimAvailable) {
        return false;
    }
    // A jump straightens the rider whatever the spin is. Returning true lets OnFrame go on, so the
    // lean fades out and its marks are cleared.
    if (isInGameJumpActive) {
        rideSlideFactor = MoveWithRate(rideSlideFactor, 0, rideSlideDecreaseSpeed * 1.5f, dt);
        rideSlideFactorSum = MoveWithRate(rideSlideFactorSum, 0, rideSlideDecreaseSpeed * 1.5f, dt);
        return true;
    }
    const float g = gameplayAngularVelocity.y;
    const float p = playerAngularVelocity.y;
    // For the player, spin beyond a limit pushes the matching factor toward full lean, to the side
    // opposite the spin's sign. The two limits are tested apart, so one factor can be pushed while
    // the other keeps its value for this frame. Opponents skip this and go to the curves below.
    if (!itsOpponent()) {
        bool strong = false;
        if (g > gameplayAngularMinMax) {
            StepToward(rideSlideFactor, -1, 1.33f, dt);
            strong = true;
        } else if (g < -gameplayAngularMinMax) {
            StepToward(rideSlideFactor, 1, 1.33f, dt);
            strong = true;
        }
        // The step multiplier depends on how far the spin exceeds its limit. Below the limit the
        // curve's input is negative, but neither branch that uses m is then taken.
        const float m = minMaxFixCurve.Evaluate((std::fabs(p) - playerAngularMinMax) / 7835);
        if (p > playerAngularMinMax) {
            StepToward(rideSlideFactorSum, -1, m, dt);
            strong = true;
        } else if (p < -playerAngularMinMax) {
            StepToward(rideSlideFactorSum, 1, m, dt);
            strong = true;
        }
        if (strong) {
            return true;
        }
    }
    // Within the limits the lean follows a curve of the spin's size. The sum factor adds the
    // player's own part, scaled by playerToGameplayFactor, and is updated just while the player's
    // spin is within its limit.
    const bool playerInBand = p >= -playerAngularMinMax && p <= playerAngularMinMax;
    const float playerPart = Sign(p) * rideSlideByVel.Evaluate(std::fabs(p) / playerToGameplayFactor);
    if (g >= -gameplayAngularMinMax && g <= gameplayAngularMinMax) {
        const float s = Sign(g) * rideSlideByVel.Evaluate(std::fabs(g));
        if (playerInBand) {
            StepToward(rideSlideFactorSum, s + playerPart, 1, dt);
        }
        StepToward(rideSlideFactor, s, 1, dt);
        return true;
    }
    if (playerInBand) {
        StepToward(rideSlideFactorSum, rideSlideFactor + playerPart, 1, dt);
        return true;
    }
    // Reached when both spins are outside their limits. OnFrame then skips the slide block, so
    // factors, marks and particles stay as they are, and a marked slide keeps tilt from starting.
    return false;
}

// Tilt follows sideways velocity through a curve that is clamped to -1 to 1. Moving further out
// uses the increase speed, coming back uses the decrease speed, and the return to upright is one
// and a half times as fast as that.
void PlayerAnimController::UpdateTiltFactor(float dt) {
    const float x = playerLocalVelocty.x;
    const float a = std::clamp(Sign(x) * rideTiltByVel.Evaluate(std::fabs(x)), -1.0f, 1.0f);
    if (a > kLeanDeadZone) {
        rideTiltFactor = MoveWithRate(rideTiltFactor, a, a >= rideTiltFactor ? rideTiltIncreaseSpeed : rideTiltDecreaseSpeed, dt);
    } else if (a < -kLeanDeadZone) {
        rideTiltFactor = MoveWithRate(rideTiltFactor, a, a <= rideTiltFactor ? rideTiltIncreaseSpeed : rideTiltDecreaseSpeed, dt);
    } else {
        rideTiltFactor = MoveWithRate(rideTiltFactor, 0, rideTiltDecreaseSpeed * 1.5f, dt);
    }
}

// Sets particle opacity and the slide loop from the size of the lean, with either side counting
// alike. A jump or disable counts as no lean, so emitters keep running with the alpha their curve
// gives at 0.
void PlayerAnimController::SetSlideParticlesAndSound(bool disable) {
    const float f = useSlideFactorSum ? rideSlideFactorSum : rideSlideFactor;
    const float x = disable || isInGameJumpActive ? 0.0f : std::fabs(f);
    if (slideParticlesParent) {
        for (auto& emitter : slideParticles) {
            if (emitter) {
                emitter->startColor.a = slideParticlesAlpha.Evaluate(x);
            }
        }
    }
    if (itsOpponent() || slideSoundClip == SfxManager::ClipType::flag) {
        return;
    }
    auto* sounds = SfxManager::Instance();
    if (!sounds) {
        return;
    }
    // The sound has its own smoothing, so it trails the lean and doesn't cut off when a jump sets
    // x to 0. At dt 0.02 a step covers 8 percent of the gap.
    slideSoundFactor += (x - slideSoundFactor) * Clamp01(Engine::Time::SmoothDelta() * 4);
    if (disable) {
        sounds->StopSound(slideSoundClip);
        return;
    }
    const float k = Clamp01(slideSoundFactor);
    sounds->SetSoundVolume(slideSoundClip, k * slideSoundVolumeMax, true);
    // Pitch runs between the two configured ends: with 0.8 and 1.2, k = 0.5 gives 1.0.
    sounds->SetSoundPitch(slideSoundClip, slideSoundPitchMinMax.x + k * (slideSoundPitchMinMax.y - slideSoundPitchMinMax.x),
                          true);
}

// Jumps, idling, the end.

void PlayerAnimController::SetJumpInGameStartStop(bool status) {
    // Repeated calls with the same status end here, so sounds, particles and cross-fades run once
    // per change even if several zones or colliders report it.
    if (status == isInGameJumpActive) {
        return;
    }
    isInGameJumpActive = status;
    for (auto& emitter : jumpParticles) {
        if (emitter) {
            status ? emitter->Play() : emitter->Stop();
        }
    }
    if (status) {
        if (!itsOpponent()) {
            if (playerMover) {
                playerMover->externalMoveSpeedFactor = jumpSteeringFactor;
            }
            if (playerAudio) {
                playerAudio->Rc_InGameJumpAction();
            }
        }
        // While this clip plays, CheckLastRideAnimName holds back other ride clips. Once it ends,
        // ChooseRideClip returns the jump loop, because the jump flag is still set.
        if (isInGameStartJumpAnimAvailable && playerAnim) {
            playerAnim->CrossFade(inGameStartJumpAnim, kFade);
        }
    } else if (!itsOpponent()) {
        if (playerMover) {
            playerMover->externalMoveSpeedFactor = 1;
        }
        if (auto* sounds = SfxManager::Instance()) {
            sounds->PlaySound(SfxManager::ClipType::slap, 0.7f, Engine::Random::Range(0.8f, 1.1f), 0, 0, false);
        }
    }
    // The two sets of trails take turns: jump trails in the air, ride trails on the ground.
    SetTrailsEmitting(jumpTrails, status);
    SetTrailsEmitting(trails, !status);
    if (gameplayAnim) {
        gameplayAnim->SetInGameJumpStatus(isInGameJumpActive);
    }
}

void PlayerAnimController::CrossFadeToIdle() {
    isStopIdleAnimActive = true;
    // Forgetting the last ride clip is what lets riding resume: otherwise asking for the same clip
    // after idling would be taken as a repeat and no fade would start.
    lastRideLoopAnim.clear();
    if (playerAnim) {
        playerAnim->SetEnabled(true);
        playerAnim->CrossFade(stopIdleAnim, kFade);
    }
}

void PlayerAnimController::PlayerGameplayChangeSpeed(BaseAnimController* animController, float speed) {
    if (isInGameJumpActive || !isStopIdleAnimAvailable) {
        return;
    }
    // A stop doesn't start the idle at once. The routine waits a frame, and a report of movement
    // before then cancels it by name, so a momentary zero doesn't make the rider sit up.
    if (speed <= 0.0001f) {
        StartRoutine(WaitForStartIdleAnimCor(animController), "WaitForStartIdleAnimCor");
        return;
    }
    StopRoutine("WaitForStartIdleAnimCor");
    if (isStopIdleAnimActive) {
        isStopIdleAnimActive = false;
        if (!CheckRideFastAnim()) {
            CheckLastRideAnimName(ChooseRideClip(), false);
        }
    }
}

Engine::Routine PlayerAnimController::WaitForStartIdleAnimCor(BaseAnimController* animController) {
    Engine::Ref<BaseAnimController> racer(animController);
    co_await Engine::NextFrame{};
    // The speed is read again after the wait, since it may have risen. The controller is held
    // through a Ref and tested, as it may be gone by then.
    if (racer && racer->gameplayAnimSpeed <= minSpeedToIdleAnim) {
        CrossFadeToIdle();
    }
}

void PlayerAnimController::PlayMetaAnim(bool win, int /*placeIndex*/) {
    if (isEndAnimPlaying) {
        return;
    }
    // An empty pool leaves isEndAnimPlaying unset, so the normal ride blending goes on. Once a
    // clip is picked, the flag makes OnFrame leave the pose alone and further calls do nothing.
    const auto& pool = win ? endHappyAnims : endSadAnims;
    if (pool.empty()) {
        return;
    }
    isEndAnimPlaying = true;
    endAnimName = pool[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];
    if (playerAnim) {
        playerAnim->SetEnabled(true);
        playerAnim->Play(endAnimName);
    }
}

void PlayerAnimController::PlayerCrashed() {
    if (crashed_) {
        return;
    }
    // Set before the rest, so a second call can't repeat the shutdown. The component is disabled
    // and the clips stopped, which leaves the pose free for physics in the opponents' case.
    crashed_ = true;
    SetEnabled(false);
    if (playerAnim) {
        playerAnim->Stop();
    }
    SetSlideParticlesAndSound(true);
    SetTrailsEmitting(trails, false);
    if (gameplayAnim) {
        gameplayAnim->OnPlayerCrashed();
    }
}

// Opponents' riders.

void OpponentAnimController::InitGameplayAnim() {
    // An opponent takes the controller found among its parents in place of the shared instance
    // that OnCreate assigned, and the enabled state is set again to match.
    gameplayAnim = object().FindInParents<OpponentGameplayAnimController>(true);
    SetEnabled(static_cast<bool>(gameplayAnim));
    if (gameplayAnim) {
        gameplayAnim->OnMetaAnimStartEvent.Add(*this, &PlayerAnimController::PlayMetaAnim);
    }
    RidingPoseAndBodies();
}

void OpponentBackwardsAnimController::InitGameplayAnim() {
    gameplayAnim = object().FindInParents<OpponentGameplayBackwardsAnimController>(true);
    SetEnabled(static_cast<bool>(gameplayAnim));
    RidingPoseAndBodies();
}

void OpponentAnimController::RidingPoseAndBodies() {
    if (playerAnim) {
        // Play, Sample and Stop together put the rider into one riding pose without leaving a clip
        // running, so it doesn't stand in its bind pose before the race.
        playerAnim->Play(ChooseRideClip());
        playerAnim->Sample();
        playerAnim->Stop();
    }
    std::vector<Engine::Collider*> found;
    object().FindAllInChildren(found, true);
    colliders.clear();
    for (auto* collider : found) {
        // Until a hit, the colliders just report overlaps and the bodies follow the animation.
        // DoTrigger turns both settings back for the lists built here.
        collider->SetTrigger(true);
        colliders.emplace_back(collider);
    }
    std::vector<Engine::Body*> bodies;
    object().FindAllInChildren(bodies, true);
    rigidbodies.clear();
    for (auto* body : bodies) {
        body->SetKinematic(true);
        rigidbodies.emplace_back(body);
    }
}

void OpponentAnimController::OnStart() {
    InitFollowObjects();
    if (isStopIdleAnimAvailable && playerAnim) {
        // This records the idle clip as the last ride clip without setting isStopIdleAnimActive,
        // so OnFrame isn't blocked and its first request for a ride clip starts the fade into
        // riding.
        CheckLastRideAnimName(stopIdleAnim, false);
        if (auto* idle = playerAnim->State(stopIdleAnim)) {
            // A random starting point keeps opponents from idling in step with one another.
            idle->SetTime(Engine::Random::Range(0.0f, idle->Length()));
        }
    }
}

// Answers whether a contact may throw the rider. Anything off the car layer is refused, and its
// contacts with the rider's colliders are switched off so that the pair stops reporting. A null
// collider is accepted, which lets DoTrigger run without a contact.
bool OpponentAnimController::CanTriggerCollider(Engine::Collider* collider) {
    if (!collider || collider->object().Layer() == RearWheelDrive::CarLayerValue()) {
        return true;
    }
    for (auto& own : colliders) {
        if (own) {
            Engine::Physics::IgnoreCollision(*own, *collider, true);
        }
    }
    return false;
}

void OpponentAnimController::OnTriggerEnter(Engine::Collider& other) {
    if (!CanTriggerCollider(&other) || wasTriggered || !other.FindInParents<RearWheelDrive>()) {
        return;
    }
    DoTrigger(&other);
}

void OpponentAnimController::DoTrigger(Engine::Collider* collider) {
    if (!CanTriggerCollider(collider) || wasTriggered) {
        return;
    }
    // Before its race runs the rider stands among the pack: on the start line, and after a revive where the pack
    // stood a moment before the crash. The player's vehicle is placed there too, and throws nobody off by it.
    if (gameplayAnim && !gameplayAnim->IsPlayingAnim() && !gameplayAnim->IsLevelEnd()) {
        return;
    }
    // Set after the check above, so a contact before the race doesn't use up the single throw.
    wasTriggered = true;
    Vibration::PlayHeavyVibe();
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlayRagdollHit(1);
    }
    // The order matters from here: animation stops first, then the rider leaves its parent so that
    // the racer's movement no longer carries it, and then the colliders turn solid and the bodies
    // are released to physics.
    PlayerCrashed();
    object().SetParent(nullptr, true);
    for (auto& own : colliders) {
        if (own) {
            own->SetTrigger(false);
        }
    }
    for (auto& body : rigidbodies) {
        if (body) {
            body->SetKinematic(false);
        }
    }
    const Engine::Vec3 hitVelocity = RearWheelDrive::Velocity();
    const Engine::Vec3 hitSpin = RearWheelDrive::AngularVelocity();
    for (auto& body : addVelocityOnCollision) {
        if (!body) {
            continue;
        }
        // Repeated for this list because it is filled separately and may hold bodies that are not
        // among those found under the rider.
        body->SetKinematic(false);
        Engine::Vec3 random;
        if (!addLocalVelocityRand.empty()) {
            random = addLocalVelocityRand[static_cast<size_t>(
                                              Engine::Random::Range(0, static_cast<int>(addLocalVelocityRand.size())))]
                         .Range();
        }
        // One random scale covers the whole vector, so the throw keeps the vehicle's direction
        // while its strength varies by an eighth: a speed of 20 with multiplier 1 gives 17.5 to
        // 22.5, plus the random part.
        body->SetVelocity(random + hitVelocity * (Engine::Random::Range(0.875f, 1.125f) * addVelocityMultiplier));
        body->SetAngularVelocity(hitSpin * Engine::Random::Range(0.15f, 0.3f));
    }
}

// The jump zone.

void JumpInGameTrigger::OnStart() {
    own_ = GetComponent<Engine::Collider>();
    if (own_) {
        own_->SetTrigger(true);
    }
}

void JumpInGameTrigger::OnTriggerEnter(Engine::Collider& other) {
    auto* rider = other.FindInParents<PlayerAnimController>(true);
    // The backwards type derives from the opponent type, so both casts are needed to tell forward
    // opponents apart. These use the second path, which has no one-time mark and can serve many
    // riders, and they don't shake the camera.
    const bool forwardOpponent = dynamic_cast<OpponentAnimController*>(rider) != nullptr &&
                                 dynamic_cast<OpponentBackwardsAnimController*>(rider) == nullptr;
    if (!playerWasEnter && rider && !forwardOpponent) {
        playerWasEnter = true;
        rider->SetJumpInGameStartStop(!isEndTrigger);
        if (useShake && shakeDuration > 0.001f) {
            if (auto* camera = CameraMove::Instance()) {
                camera->shake = true;
                // The camera is looked up again when the delay ends, because the one found now may
                // no longer exist.
                CallLater("CalmCamera", shakeDuration, [] {
                    if (auto* calmed = CameraMove::Instance()) {
                        calmed->shake = false;
                    }
                });
            }
        }
        if (own_) {
            // A rider has several colliders, and each would enter the zone in turn. Ignoring all
            // of them after the first contact makes the zone act once for this rider.
            for (auto& collider : rider->allColliders) {
                if (collider) {
                    Engine::Physics::IgnoreCollision(*collider, *own_, true);
                }
            }
        }
        return;
    }
    if (auto* opponent = other.FindInParents<OpponentAnimController>(true)) {
        opponent->SetJumpInGameStartStop(!isEndTrigger);
        if (own_) {
            for (auto& collider : opponent->colliders) {
                if (collider) {
                    Engine::Physics::IgnoreCollision(*collider, *own_, true);
                }
            }
        }
    }
    // Also covers objects that are not riders and colliders missing from the lists above, so the
    // same collider doesn't report to this zone again.
    if (own_) {
        Engine::Physics::IgnoreCollision(other, *own_, true);
    }
}

// Scenery speed.

void GameplaySpeedAnimatedObject::OnCreate() {
    // Tweens start at the lowest speed and keep it until a start event arrives.
    for (auto& tween : anims) {
        if (tween) {
            tween->SetSpeed(minSpeed);
        }
    }
    BaseAnimController::OnAnimStartStaticEvent.Add(*this, &GameplaySpeedAnimatedObject::OnAnimStart);
}

// The event is static and outlives this object, so the handler has to be removed here.
void GameplaySpeedAnimatedObject::OnDestroy() {
    BaseAnimController::OnAnimStartStaticEvent.Remove(*this, &GameplaySpeedAnimatedObject::OnAnimStart);
}

// Speed is set when the event fires and not per frame. The factor is clamped, so the result stays
// between the two ends: with 0.5 and 2, a factor of 0.4 gives 1.1.
void GameplaySpeedAnimatedObject::OnAnimStart(float /*animSpeed*/, float animSpeed01) {
    for (auto& tween : anims) {
        if (tween) {
            tween->SetSpeed(minSpeed + Clamp01(animSpeed01) * (maxSpeed - minSpeed));
        }
    }
}
