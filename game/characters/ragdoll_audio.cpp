/*
 * Plays a character's voice clips in answer to level start, tap, jump, hit, win and end of the
 * run. On creation each clip gets an audio source of its own, the start-of-level routine is
 * launched and handlers are hooked to game events, which are unhooked on destruction. Except for
 * the repeating start chatter, playback goes through PlayRandomAudio, which draws one entry, tests
 * its limits and records it in lists that the handlers share for stopping and muting. A small
 * helper component forwards collisions of another body to the same hit handler.
 */
#include "game/characters/ragdoll_audio.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RagdollAudio::AudioEntity, Engine::NoBase, FIELDS(loop, rand1, volume, clip, playOnce));
ENGINE_TYPE(RagdollAudio, Engine::Component,
            FIELDS(globalPitch, globalVolumeMultiplier, useOnlyOwnOnCollisionEnter, LoopAndIntervalonStartLevelAnoying,
                   onStartLevelAnoyingTalkingAudio, onStartLevelAudio, onStartNextAttemptAudio, onTapPlayAudio,
                   onLoseMiniGame, onJumpAudio, onJumpAlwaysAudio, onHitAudio, whenFlyingAudio, gettingUpAudio,
                   gettingUpAudio2, winAudio, loseAudio, stepsAudio, onHitPlayCount, gettingUp2Delay, stepsAudioEnabled,
                   stopStartLevelAudio, startAudio, hitDelayRange, waitWhileLoading, disableStartLevelAudioInReview));
ENGINE_TYPE(RagdollAudioHelper, Engine::Component, FIELDS(ragdollAudio));

namespace {

constexpr float kStepGap = 0.3f;       ///< Seconds of running between footsteps.
constexpr float kChatterPauseMin = 1;  ///< Game seconds between two chatter lines.
constexpr float kChatterPauseMax = 2;

template <class T>
T& Pick(std::vector<T>& list) {
    // The list must not be empty, which both callers test first, and the index is valid only if
    // the integer Range leaves out its upper bound.
    return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void RagdollAudio::OnCreate() {
    ins_ = Engine::Ref<RagdollAudio>(*this);
    activeAudio.clear();
    // Sources must exist before a clip is drawn: PlayRandomAudio makes no sound for an entry
    // without one, yet still marks it as played.
    for (Clips* clips : {&onStartLevelAnoyingTalkingAudio, &onStartLevelAudio, &onStartNextAttemptAudio,
                         &onLoseMiniGame, &onTapPlayAudio, &onJumpAudio, &onJumpAlwaysAudio, &onHitAudio,
                         &whenFlyingAudio, &gettingUpAudio, &gettingUpAudio2, &winAudio, &loseAudio, &stepsAudio}) {
        CreateSources(*clips);
    }
    StartRoutine(StartLevel(), "StartLevel");
    Subscribe();
}

void RagdollAudio::CreateSources(Clips& clips) {
    for (auto& entry : clips) {
        auto& source = object().AddComponent<Engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = entry.clip;
        source.loop = entry.loop;
        // Multiplied once, here: volume 0.5 with multiplier 0.8 gives 0.4, and a later change of
        // the multiplier does not reach the source. PlayRandomAudio reads globalPitch anew at each
        // play.
        source.volume = entry.volume * globalVolumeMultiplier;
        entry.source = Engine::Ref<Engine::AudioSource>(source);
    }
}

void RagdollAudio::Subscribe() {
    if (auto* rider = GetComponent<RagdollController>()) {
        rc_ = Engine::Ref<RagdollController>(*rider);
        isRc = true;
    }
    // With the flag set, neither jump nor hit events are hooked up, and hits arrive through
    // OnCollisionEnter instead. Otherwise a rider on this object supplies both, or the vehicle's
    // static events do.
    if (!useOnlyOwnOnCollisionEnter) {
        if (isRc) {
            rc_->onStartJumpActon.Add(*this, &RagdollAudio::Jump);
            rc_->onHitAction.Add(*this, &RagdollAudio::Rc_onHitAction);
        } else {
            RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Add(*this, &RagdollAudio::Jump);
            RearWheelDrive::AdditionalEvents::OnCollisionEvent.Add(*this, &RagdollAudio::Rc_onHitAction);
        }
    }
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Add(*this, &RagdollAudio::StartGame);
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Add(*this, &RagdollAudio::EndGame);
    SceneTarget::sceneWinEventStaticEvent.Add(*this, &RagdollAudio::Win);
    SfxManager::SwitchAudioStateEvent.Add(*this, &RagdollAudio::SwitchAudioState);
}

void RagdollAudio::OnDestroy() {
    // Both sets of handlers are removed, without asking which one Subscribe chose.
    if (rc_) {
        rc_->onStartJumpActon.Remove(*this, &RagdollAudio::Jump);
        rc_->onHitAction.Remove(*this, &RagdollAudio::Rc_onHitAction);
    }
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Remove(*this, &RagdollAudio::Jump);
    RearWheelDrive::AdditionalEvents::OnCollisionEvent.Remove(*this, &RagdollAudio::Rc_onHitAction);
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Remove(*this, &RagdollAudio::StartGame);
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Remove(*this, &RagdollAudio::EndGame);
    SceneTarget::sceneWinEventStaticEvent.Remove(*this, &RagdollAudio::Win);
    SfxManager::SwitchAudioStateEvent.Remove(*this, &RagdollAudio::SwitchAudioState);
    // A newer voice may already have taken the slot, and it must keep it.
    if (ins_.Get() == this) {
        ins_ = {};
    }
}

// Only one entry is drawn. If it fails a test the call returns false and no other entry is tried,
// even if another could have played.
bool RagdollAudio::PlayRandomAudio(Clips& clips, bool takeStart, float delay) {
    if (!SfxManager::SfxEnabled() || clips.empty()) {
        return false;
    }
    AudioEntity& entry = Pick(clips);
    if (entry.playOnce && entry.wasPlayed) {
        return false;
    }
    // With rand1 0.25, a drawn 0.2 plays and a drawn 0.3 does not. A failed draw leaves wasPlayed
    // as it was, so a play-once entry keeps its turn.
    if (!(Engine::Random::Value() < entry.rand1)) {
        return false;
    }
    // The whole list is marked, but the mark blocks play-once entries only, so ordinary entries
    // beside them still play.
    if (entry.playOnce) {
        for (auto& other : clips) {
            other.wasPlayed = true;
        }
    }
    // This list and playedAudio hold addresses inside the clip vectors, so those vectors must not
    // grow or shrink once something has played.
    if (entry.loop) {
        activeAudio.push_back(&entry);
    }
    entry.wasPlayed = true;
    if (auto* source = entry.source.Get()) {
        source->pitch = globalPitch;
        if (delay > 0) {
            source->PlayDelayed(delay);
        } else {
            source->Play();
        }
        if (takeStart) {
            startAudio = entry.source;
        }
    }
    if (std::find(playedAudio.begin(), playedAudio.end(), &entry) == playedAudio.end()) {
        playedAudio.push_back(&entry);
    }
    return true;
}

// Starts at most one greeting: the chatter list comes first, then the retry list, then the
// ordinary start list.
Engine::Routine RagdollAudio::StartLevel() {
    if (waitWhileLoading) {
        while (StartLogoController::IsShowed) {
            co_await Engine::NextFrame();
        }
    }
    if (!onStartLevelAnoyingTalkingAudio.empty()) {
        if (LoopAndIntervalonStartLevelAnoying) {
            startLevelAnnoyingCoro = StartRoutine(StartLevelAnnoying(&onStartLevelAnoyingTalkingAudio));
        } else {
            PlayRandomAudio(onStartLevelAnoyingTalkingAudio, true);
        }
        isStartingGame = false;
        co_return;
    }
    // Read before the static flag is cleared on the next line. In the first level of an
    // application run the flag is still true, so no retry line is chosen whatever the attempt
    // count.
    const bool retried = !isStartingGame && GameManager::AttemptsPerLevel() >= 1 && !onStartNextAttemptAudio.empty();
    isStartingGame = false;
    // With both lists filled it is an even toss: 0.3 plays a retry line, 0.7 falls through to the
    // ordinary greeting.
    if (retried && (onStartLevelAudio.empty() || Engine::Random::Value() < 0.5f)) {
        PlayRandomAudio(onStartNextAttemptAudio, true);
        co_return;
    }
    if (!onStartLevelAudio.empty() && !(disableStartLevelAudioInReview && QSPluginsBinding::isInReview)) {
        PlayRandomAudio(onStartLevelAudio, true);
    }
}

// Runs until Jump stops it. The entries' rand1 and playOnce are not consulted here.
Engine::Routine RagdollAudio::StartLevelAnnoying(Clips* clips) {
    if (!clips || clips->empty()) {
        co_await Engine::NextFrame();
        co_return;
    }
    while (true) {
        AudioEntity& entry = Pick(*clips);
        auto* source = entry.source.Get();
        if (source) {
            source->Play();
            // Renewed at each turn, so Jump silences the line that is sounding now, not the first
            // one.
            startAudio = entry.source;
        }
        // The two waits add up: after a 3 second clip the next line starts 4 to 5 game seconds
        // after this one began.
        co_await Engine::GameSeconds(source && source->clip ? source->clip->Length() : 0);
        co_await Engine::GameSeconds(Engine::Random::Range(kChatterPauseMin, kChatterPauseMax));
    }
}

void RagdollAudio::StopActiveAudio() {
    for (auto* entry : activeAudio) {
        if (entry->source) {
            entry->source->Stop();
        }
    }
}

void RagdollAudio::Rc_onHitAction() {
    if (onHitPlayCount > 0 && onHitPlayedCount >= onHitPlayCount) {
        return;
    }
    const float now = static_cast<float>(Engine::Time::SinceLoad());
    if (!GameManager::win && now > hitInterval) {
        // Holds a point in time, not a length: a hit at 10 s with a delay of 0.5 blocks cries
        // until after 10.5 s. The block starts even if the draw below plays nothing, while the
        // count rises only for a cry that played.
        hitInterval = now + Engine::Random::Range(hitDelayRange.x, hitDelayRange.y);
        if (PlayRandomAudio(onHitAudio)) {
            ++onHitPlayedCount;
        }
    }
    StopActiveAudio();
}

void RagdollAudio::Rc_InGameJumpAction() {
    PlayRandomAudio(onJumpAlwaysAudio);
    PlayRandomAudio(onJumpAudio);
    StopActiveAudio();
}

void RagdollAudio::PlayLoseMiniGame() {
    PlayRandomAudio(onLoseMiniGame);
}

void RagdollAudio::StartGame() {
    PlayRandomAudio(onTapPlayAudio);
}

void RagdollAudio::Jump() {
    PlayRandomAudio(onJumpAudio);
    PlayRandomAudio(onJumpAlwaysAudio);
    PlayRandomAudio(whenFlyingAudio);
    if (stepsAudioEnabled) {
        PlayRandomAudio(stepsAudio);
    }
    if (stopStartLevelAudio && startAudio) {
        startAudio->Stop();
        // Stopping the source alone is not enough, as the routine would start another line after
        // its pause.
        if (startLevelAnnoyingCoro.IsRunning()) {
            StopRoutine(startLevelAnnoyingCoro);
        }
    }
}

void RagdollAudio::Win(Engine::SceneObject* /*winner*/) {
    PlayRandomAudio(winAudio);
    // EndGame picks its clip by this flag, so the win event has to come before the end event.
    win = true;
}

void RagdollAudio::EndGame() {
    if (win) {
        PlayRandomAudio(gettingUpAudio);
    } else {
        PlayRandomAudio(loseAudio.empty() ? gettingUpAudio : loseAudio);
    }
    // The delay lets the first end clip lead: with the range 1 to 2, a drawn 1.4 starts this one
    // 1.4 seconds later.
    PlayRandomAudio(gettingUpAudio2, false, Engine::Random::Range(gettingUp2Delay.x, gettingUp2Delay.y));
}

void RagdollAudio::SwitchAudioState() {
    const bool mute = !SfxManager::AudioEnabled();
    // Muting leaves the sources running, so a loop can be heard again when sound is switched back
    // on.
    for (auto* entry : playedAudio) {
        if (entry->source) {
            entry->source->mute = mute;
        }
    }
}

void RagdollAudio::OnFrame() {
    if (!isRc || !stepsAudioEnabled || !rc_) {
        return;
    }
    if (!rc_->isRunning) {
        runningTime = 0;
        return;
    }
    // Tested before the frame's time is added: with frames of 0.125 s the sum reaches 0.375 after
    // three frames and the step sounds on the fourth. Standing still resets the sum, so a new run
    // starts with a full gap.
    if (runningTime > kStepGap) {
        PlayRandomAudio(stepsAudio);
        runningTime = 0;
    }
    runningTime += Engine::Time::Delta();
}

void RagdollAudio::OnCollisionEnter(const Engine::Collision& /*collision*/) {
    // Without the flag the subscribed events report the hits, and answering here too could handle
    // one hit twice.
    if (useOnlyOwnOnCollisionEnter) {
        Rc_onHitAction();
    }
}

void RagdollAudioHelper::OnCreate() {
    canUse_ = static_cast<bool>(ragdollAudio);
    if (!canUse_) {
        SetEnabled(false);
    }
}

void RagdollAudioHelper::OnCollisionEnter(const Engine::Collision& collision) {
    // Hits against bodies on other layers are ignored. The reference is tested again because the
    // voice can be gone by now, although it was there in OnCreate.
    if (canUse_ && ragdollAudio && collision.object().Layer() == RearWheelDrive::DefaultLayerValue()) {
        ragdollAudio->Rc_onHitAction();
    }
}
