/*
 * Plays an object's clip and raises events at its start and end. `FirstFrame` sets speed and
 * offset, starts what the flags ask for, and leaves the waiting to routines: for the first pose,
 * the start of gameplay and the clip's end. Later, a trigger or a direct call plays, queues, slows
 * or stops the clip. `isStopAnimCorTriggered` and `isSlowDownCorTriggered` stay set once raised,
 * so each fade runs only once.
 */
#include "game/level/anim_controller.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/player_test.hpp"

ENGINE_TYPE(AnimController, Engine::Component,
            FIELDS(animName, queuedAnimName, playOnStart, playQueuedAnim, fixFirstFrameBug, setSpeed, animSpeed,
                   setRandomSpeed, animSpeedRandom, playOnTrigger, stopOnTrigger, stopOnTriggerSpeed, slowDownSpeed,
                   slowDownTargetSpeed, setOffset, animOffset, setOffsetNormalized, animOffsetNormalized,
                   playOnGameplayStart, onGameplayStartAnimName, OnAnimationStartEvent, OnAnimationEndEvent),
            METHODS(PlayAnim, StopAnim, StopAnimWithCor, SlowDownAnim, StartAnim_EDITOR, StopAnim_EDITOR,
                    RewindAnim_EDITOR));

namespace {

constexpr float kDefaultRate = 3;
// The fades close a share of the remaining gap per frame and might never meet their target
// exactly, so this close counts as there.
constexpr float kSettled = 0.005f;

float RandomIn(Engine::Vec2 range) { return Engine::Random::Range(range.x, range.y); }

bool PlaysOnce(const Engine::AnimationState& state) {
    // The state's own mode wins; `Default` defers to the clip, and a clip left at `Default` counts
    // as playing once.
    const auto mode = state.wrapMode == Engine::WrapMode::Default ? state.Clip().wrapMode : state.wrapMode;
    return mode == Engine::WrapMode::Once || mode == Engine::WrapMode::Default;
}

}  // namespace

Engine::AnimationState* AnimController::State(const std::string& name) const {
    auto* player = anim.Get();
    return player ? player->State(name) : nullptr;
}

void AnimController::OnStart() {
    anim = GetComponent<Engine::AnimationPlayer>();
    FirstFrame();
}

void AnimController::FirstFrame() {
    auto* player = anim.Get();
    if (auto* state = State(animName)) {
        if (setSpeed) {
            state->speed = animSpeed;
        }
        // Later settings win: a random speed replaces the set one, and a normalized offset below
        // replaces the one in seconds.
        if (setRandomSpeed) {
            state->speed = RandomIn(animSpeedRandom);
        }
        if (setOffset) {
            state->SetTime(animOffset);
        }
        if (setOffsetNormalized) {
            state->SetNormalizedTime(RandomIn(animOffsetNormalized));
        }
    }
    if (fixFirstFrameBug) {
        StartRoutine(FirstPose());
    }
    if (playOnStart && player) {
        player->Play(animName);
        OnAnimationStartEvent.Invoke();
    }
    if (playQueuedAnim && player) {
        player->PlayQueued(queuedAnimName);
    }
    if (playOnGameplayStart && !onGameplayStartAnimName.empty()) {
        StartRoutine(GameplayStart());
    }
    if (auto* state = State(animName); state && PlaysOnce(*state)) {
        StartRoutine(WatchEnd());
    }
}

Engine::Routine AnimController::FirstPose() {
    if (auto* player = anim.Get()) {
        player->Play(animName);
    }
    // The clip plays until the end of this frame, so the object can take its pose before the stop.
    co_await Engine::EndOfFrame{};
    if (auto* player = anim.Get()) {
        player->Stop();
    }
}

Engine::Routine AnimController::GameplayStart() {
    if (!GameManager::inGameplay) {
        co_await Engine::Until{[] { return GameManager::inGameplay; }};
    }
    if (setSpeed) {
        if (auto* state = State(onGameplayStartAnimName)) {
            state->speed = animSpeed;
        }
    }
    if (setRandomSpeed) {
        if (auto* state = State(animName)) {
            state->speed = RandomIn(animSpeedRandom);
        }
    }
    if (auto* player = anim.Get()) {
        player->Play(onGameplayStartAnimName);
    }
    if (setOffset) {
        if (auto* state = State(animName)) {
            state->SetTime(animOffset);
        }
    }
    OnAnimationStartEvent.Invoke();
}

Engine::Routine AnimController::WatchEnd() {
    while (true) {
        // While a start by gameplay is still owed, a silent player does not count as ended.
        while ((anim && anim->IsPlaying()) || (playOnGameplayStart && !GameManager::inGameplay)) {
            co_await Engine::NextFrame{};
        }
        // Looked at again at the end of the frame, since another clip may have been started
        // meanwhile; then the watch goes on.
        co_await Engine::EndOfFrame{};
        if (!anim || !anim->IsPlaying()) {
            break;
        }
    }
    OnAnimationEndEvent.Invoke();
}

void AnimController::OnTriggerEnter(Engine::Collider& other) {
    if (playOnTrigger && anim && !anim->IsPlaying()) {
        const auto match = MatchPlayer(other);
        if (match == PlayerMatch::seatedVehicle || match == PlayerMatch::rider) {
            PlayAnim();
            // Leaves here, so the contact that starts the clip does not also reach the stop check;
            // a rider part does go on to it.
            return;
        }
        if (match == PlayerMatch::riderPart) {
            PlayAnim();
        }
    }
    // No match is asked for here: a collider of whatever kind stops the clip, fading when the rate
    // is above 0.
    if (stopOnTrigger && !isStopAnimCorTriggered) {
        if (stopOnTriggerSpeed > 0) {
            StopAnimWithCor();
        } else {
            StopAnim();
        }
    }
}

void AnimController::PlayAnim() {
    // In this one project type the offsets are applied anew on every play; elsewhere `PlayAnim`
    // leaves the clip's time alone.
    if (MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Cadriel)) {
        if (auto* state = State(animName)) {
            if (setOffset) {
                state->SetTime(animOffset);
            }
            if (setOffsetNormalized) {
                state->SetNormalizedTime(RandomIn(animOffsetNormalized));
            }
        }
    }
    // One play uses up the trigger, so later contacts do not start the clip again.
    playOnTrigger = false;
    if (auto* player = anim.Get()) {
        player->Play(animName);
    }
    OnAnimationStartEvent.Invoke();
}

void AnimController::QueueNext(const std::string& name, float speed, bool withSpeed) {
    auto* next = State(name);
    if (!next) {
        return;  // Not a clip of this object: skipped.
    }
    if (withSpeed) {
        next->speed = speed;
    } else {
        // As on the first frame, a random speed wins over the set one.
        if (setSpeed) {
            next->speed = animSpeed;
        }
        if (setRandomSpeed) {
            if (auto* current = State(animName)) {
                // Copies the current clip's speed instead of drawing a new one, so both clips go
                // at the same pace.
                next->speed = current->speed;
            }
        }
    }
    anim->PlayQueued(name);
}

void AnimController::PlayAnimAndQueueNext(std::string queueNextAnim) {
    PlayAnim();
    QueueNext(queueNextAnim, 0, false);
}

void AnimController::PlayAnimAndQueueNext(std::string queueNextAnim, float nextAnimSpeed) {
    PlayAnim();
    QueueNext(queueNextAnim, nextAnimSpeed, true);
}

void AnimController::StopAnim() {
    auto* player = anim.Get();
    if (!player) {
        return;
    }
    isStopAnimCorTriggered = true;
    playOnTrigger = false;
    player->Stop();
    OnAnimationEndEvent.Invoke();
}

void AnimController::StopAnimWithCor() {
    if (isStopAnimCorTriggered) {
        return;
    }
    // Both routines write the same state's speed each frame, so the slow-down has to end before
    // the stop fade begins.
    if (isSlowDownCorTriggered) {
        StopRoutine("SlowDownCor");
    }
    StartRoutine(StopAnimCor(), "StopAnimCor");
}

Engine::Routine AnimController::StopAnimCor() {
    if (isStopAnimCorTriggered) {
        co_return;
    }
    isStopAnimCorTriggered = true;
    playOnTrigger = false;
    if (!anim) {
        co_return;
    }
    if (stopOnTriggerSpeed < 0) {
        stopOnTriggerSpeed = kDefaultRate;
    }
    auto* state = State(animName);
    float s = state ? state->speed : 0;
    while (true) {
        // With rate 3 and 0.02 s frames each step takes off 6 %: 1, 0.94, 0.8836, and so on for
        // about 86 frames until 0.005. The clamp keeps a long frame from overshooting below 0.
        s += (0 - s) * std::clamp(Engine::Time::Delta() * stopOnTriggerSpeed, 0.0f, 1.0f);
        if (auto* current = State(animName)) {
            current->speed = s;
        }
        co_await Engine::EndOfFrame{};
        if (s <= kSettled) {
            if (anim) {
                anim->Stop();
            }
            OnAnimationEndEvent.Invoke();
            co_return;
        }
    }
}

void AnimController::SlowDownAnim() {
    if (!isSlowDownCorTriggered) {
        StartRoutine(SlowDownCor(), "SlowDownCor");
    }
}

Engine::Routine AnimController::SlowDownCor() {
    if (isSlowDownCorTriggered) {
        co_return;
    }
    isSlowDownCorTriggered = true;
    if (!anim || slowDownSpeed <= 0) {
        co_return;
    }
    if (slowDownTargetSpeed < 0) {
        slowDownTargetSpeed = kDefaultRate;
    }
    auto* state = State(animName);
    float s = state ? state->speed : 0;
    while (true) {
        // Here `slowDownSpeed` is the speed approached and `slowDownTargetSpeed` the rate. With
        // 0.5 and 3 at 0.02 s frames, a speed of 1 goes to 0.97, then 0.9418. The clip is not
        // stopped at the end, and no end event is raised.
        s += (slowDownSpeed - s) * std::clamp(Engine::Time::Delta() * slowDownTargetSpeed, 0.0f, 1.0f);
        if (auto* current = State(animName)) {
            current->speed = s;
        }
        co_await Engine::EndOfFrame{};
        if (s <= slowDownSpeed + kSettled) {
            co_return;
        }
    }
}

void AnimController::StartAnim_EDITOR() {
    if (auto* player = anim.Get()) {
        player->Stop();
    }
    const bool firstPose = fixFirstFrameBug;
    const bool onRun = playOnGameplayStart;
    // Switched off only for the call below: the first-pose routine would stop the clip a frame
    // later, and the other would wait for gameplay.
    fixFirstFrameBug = false;
    playOnGameplayStart = false;
    FirstFrame();
    fixFirstFrameBug = firstPose;
    playOnGameplayStart = onRun;
    // With both flags off `FirstFrame` has played nothing, so the clip is started here.
    if (!playOnStart && !playQueuedAnim && anim) {
        anim->Play(animName);
    }
}

void AnimController::RewindAnim_EDITOR() {
    // With a player present this also raises the end event, before the first pose is shown again.
    StopAnim();
    StartRoutine(FirstPose());
}
