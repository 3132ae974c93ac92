/*
 * These components find an engine clip player on their own object or among its parents and keep it
 * in a Ref that is tested before use. Delays and fades run as routines, while looping, the switch
 * to the run clip and speed tracking happen in OnFrame. Two of them also listen to GameManager's
 * run events and unsubscribe in OnDestroy. In the knockable prop, a hit can arrive while the start
 * routine is still waiting, so flags shared between the two decide which one has the last word.
 */
#include "game/level/animation_players.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

// Scene files call it "SceneryAnimationPlayer": "AnimationPlayer" is the engine's clip player.
ENGINE_TYPE(AnimationPlayer, Engine::Component, NAME("SceneryAnimationPlayer"),
            FIELDS(velocityMultiplier, animSpeed, doLoop, cursorNormalizedTimeAtStart, delatAtStart,
                   collisionWithCarLayer, animationsNames, defaultAnimName),
            METHODS(PlayRandomAnim));
ENGINE_TYPE(SimpleAnimationPlayer, Engine::Component,
            FIELDS(animName, animSpeed, animNormalizeTime, enableRandomSpeed, randSpeed, randomNormalizeTime,
                   randomNormalizeRange, stopOnGameplayEnd));
ENGINE_TYPE(AnimationController, Engine::Component,
            FIELDS(firstAnimationDelay, firstAnimation, animatonOnGameplay, animSpeedByVelocity, minAnimSpeed,
                   maxAnimSpeed, targetRigidbody, targetMaxVelocity));
ENGINE_TYPE(TrapAnim, Engine::Component, FIELDS());
ENGINE_TYPE(AnimSimpleControler, Engine::Component, FIELDS(), METHODS(PlayAnim, StopAnim));

// ---------------------------------------------------------------------------------------------------------------
// AnimationPlayer

void AnimationPlayer::OnStart() { StartRoutine(StartRoutineBody()); }

Engine::Routine AnimationPlayer::StartRoutineBody() {
    // Frames stay off until the delay is over, otherwise OnFrame would find the player idle and
    // start a clip at once.
    SetEnabled(false);
    anim = FindInParents<Engine::AnimationPlayer>();
    rigid = GetComponent<Engine::Body>();
    coll = GetComponent<Engine::Collider>();
    if (auto* player = anim.Get()) {
        // Phase and speed are set on the default clip only; clips from animationsNames keep the
        // speed they already have.
        if (auto* state = player->State(defaultAnimName)) {
            if (cursorNormalizedTimeAtStart.y != 0) {
                state->SetNormalizedTime(
                    Engine::Random::Range(cursorNormalizedTimeAtStart.x, cursorNormalizedTimeAtStart.y));
            }
            state->speed = animSpeed;
        }
    }
    // Set before the wait, so a hit during the delay already knocks the prop over; the references
    // the trigger handler uses are filled by now.
    isReady = true;
    // Until the hit, the clip moves the prop and its collider only reports overlaps.
    // OnTriggerEnter reverses both settings.
    if (auto* body = rigid.Get()) {
        body->SetKinematic(true);
    }
    if (auto* collider = coll.Get()) {
        collider->SetTrigger(true);
    }
    co_await Engine::GameSeconds{Engine::Random::Range(delatAtStart.x, delatAtStart.y)};
    // A prop knocked over during the delay stays down: that state is final.
    if (knockedOver) {
        co_return;
    }
    if (anim && !anim->IsPlaying()) {
        PlayRandomAnim();
    }
    // Looping needs a list of names: with an empty list the default clip plays once, even with
    // doLoop. Enabling hands control to OnFrame, which starts the next clip whenever the last one
    // has ended.
    if (doLoop && !animationsNames.empty()) {
        SetEnabled(true);
    }
}

void AnimationPlayer::PlayRandomAnim() {
    auto* player = anim.Get();
    if (!player) {
        return;
    }
    if (animationsNames.empty()) {
        player->Play(defaultAnimName);
    } else {
        // Relies on the integer Range leaving out its upper bound: with 3 names the index has to
        // be 0, 1 or 2. The same clip may come up twice in a row.
        player->Play(animationsNames[Engine::Random::Range(0, static_cast<int>(animationsNames.size()))]);
    }
}

void AnimationPlayer::OnFrame() {
    if (anim && !anim->IsPlaying()) {
        PlayRandomAnim();
    }
}

void AnimationPlayer::OnTriggerEnter(Engine::Collider& other) {
    if (!isReady) {
        return;
    }
    // The layer counts only when collisionWithCarLayer is set, while the marker component counts
    // regardless and must sit on the collider's own object.
    const bool byCar = collisionWithCarLayer && other.object().Layer() == RearWheelDrive::CarLayerValue();
    if (!byCar && !other.GetComponent<AffectOnKinematicRigids>()) {
        return;
    }
    // StartRoutineBody reads this after its delay; without it the routine would start a clip and
    // switch looping back on for a fallen prop.
    knockedOver = true;
    SetEnabled(false);
    if (auto* player = anim.Get()) {
        player->Stop();
    }
    auto* body = rigid.Get();
    if (body) {
        // Physics takes the body over before the velocity is given below.
        body->SetKinematic(false);
    }
    if (auto* collider = coll.Get()) {
        collider->SetTrigger(false);
    }
    // With a multiplier of 0.5, a hitter moving at 20 m/s sends the prop off at 10 m/s. At 0 or
    // below, the prop is released without a push.
    if (velocityMultiplier > 0 && body) {
        if (auto* hitter = other.object().FindInParents<Engine::Body>()) {
            body->SetVelocity(hitter->Velocity() * velocityMultiplier);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// SimpleAnimationPlayer

void SimpleAnimationPlayer::OnStart() {
    anim = FindInParents<Engine::AnimationPlayer>();
    if (auto* state = anim ? anim->State(animName) : nullptr) {
        state->speed = animSpeed;
        state->SetNormalizedTime(animNormalizeTime);
        // The random values come second and replace the fixed speed and phase set just above.
        if (enableRandomSpeed) {
            state->speed = Engine::Random::Range(randSpeed.x, randSpeed.y);
        }
        if (randomNormalizeTime) {
            state->SetNormalizedTime(Engine::Random::Range(randomNormalizeRange.x, randomNormalizeRange.y));
        }
    }
    if (stopOnGameplayEnd) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStop.Add(*this, &SimpleAnimationPlayer::HandleGameplayStop);
        }
    }
}

void SimpleAnimationPlayer::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStop.Remove(*this, &SimpleAnimationPlayer::HandleGameplayStop);
    }
}

void SimpleAnimationPlayer::HandleGameplayStop() { StartRoutine(WindDown()); }

// Takes 1 off the playback speed per real second, so a clip at speed 2 needs two seconds to stop,
// whatever the game's time scale. The state is looked up again on each pass because the player or
// clip may have gone between frames.
Engine::Routine SimpleAnimationPlayer::WindDown() {
    while (true) {
        auto* state = anim ? anim->State(animName) : nullptr;
        if (!state) {
            co_return;
        }
        state->speed -= Engine::Time::UnscaledDelta();
        if (state->speed <= 0) {
            anim->Stop();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// ---------------------------------------------------------------------------------------------------------------
// AnimationController

void AnimationController::OnCreate() {
    // Subscribed at creation, so a run that starts before OnStart is still noticed.
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &AnimationController::HandleGameplayStart);
    }
    // OnFrame divides by this value, so the floor of 1 rules out a division by zero.
    targetMaxVelocity = std::max(targetMaxVelocity, 1.0f);
}

void AnimationController::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &AnimationController::HandleGameplayStart);
    }
}

void AnimationController::OnStart() { StartRoutine(FirstClip()); }

Engine::Routine AnimationController::FirstClip() {
    anim = FindInParents<Engine::AnimationPlayer>();
    // The player is already known during this wait, so if the run starts meanwhile, OnFrame finds
    // it idle and goes straight to the run clip.
    co_await Engine::GameSeconds{firstAnimationDelay};
    if (anim && !firstAnimation.empty()) {
        anim->Play(firstAnimation);
    }
}

void AnimationController::OnFrame() {
    if (removed) {
        return;
    }
    // The run clip waits for the current clip to finish; a first clip that loops without end holds
    // it back.
    if (anim && !anim->IsPlaying() && isGameplay) {
        if (!animatonOnGameplay.empty()) {
            anim->Play(animatonOnGameplay);
        }
        // Keeps a later frame from starting the run clip again should the component outlive the
        // Destroy call.
        removed = true;
        Engine::Destroy(*this);
    }
    if (animSpeedByVelocity && targetRigidbody && anim) {
        if (auto* state = anim->State(firstAnimation)) {
            // With speeds from 0.5 to 2 and a targetMaxVelocity of 20, a body at 10 m/s gives a
            // share of 0.5 and a playback speed of 1.25. Above 20 m/s it stays at 2.
            const float share = std::clamp(targetRigidbody->Velocity().Length() / targetMaxVelocity, 0.0f, 1.0f);
            state->speed = minAnimSpeed + (maxAnimSpeed - minAnimSpeed) * share;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// TrapAnim and AnimSimpleControler

void TrapAnim::OnStart() { anim = GetComponent<Engine::AnimationPlayer>(); }

void TrapAnim::OnTriggerEnter(Engine::Collider& other) {
    if (anim && other.object().FindInParents<RearWheelDrive>()) {
        anim->Play();
    }
}

// Looks the player up on first use, so an authored event may call in before this object has
// started; a failed lookup is tried again on the next call.
Engine::AnimationPlayer* AnimSimpleControler::Anim() {
    if (!anim) {
        anim = GetComponent<Engine::AnimationPlayer>();
    }
    return anim.Get();
}

void AnimSimpleControler::PlayAnim(std::string animName) {
    if (auto* player = Anim()) {
        player->Play(animName);
    }
}

void AnimSimpleControler::StopAnim() {
    if (auto* player = Anim()) {
        player->Stop();
    }
}
