/*
 * Plays one sound on request, either an id through the SfxManager or one of the component's own
 * audio sources, and takes care of stopping it. InvokePlaySfx picks the sound and hands it to
 * StartSound, which plays it at once, starts the FadeIn routine or leaves the start to OnFrame.
 * StopSfx may fade before it reaches StopNow, while disabling and destroying cut the sound
 * directly in StopWhenGone. isPlayedSource decides throughout whether playedSource or playedSfx is
 * meant, so ChooseSound has to run before the sound is started.
 */
#include "game/presentation/sfx_play_handler.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"

ENGINE_TYPE(SfxPlayHandler, Engine::Component,
            FIELDS(startOnAwake, stopOnDisable, loop, playOnlyInGameplay, playDuration, volume, pitch, pitchRandomEnd,
                   delay, startTime, useTimeForDelay, clips, audioSources, useStartDuration, startDuration, startVolume,
                   startPitch, useStopDuration, stopDuration, stopVolume, stopPitch, playTossingCoinsSound,
                   playTossingDuration),
            METHODS(InvokePlaySfx));

namespace {

double Now() {
    return Engine::Time::GameTime();
}

}  // namespace

void SfxPlayHandler::OnCreate() {
    frameStep_ = useTimeForDelay;
    if (startOnAwake) {
        InvokePlaySfx();
    }
}

void SfxPlayHandler::InvokePlaySfx() {
    if (playOnlyInGameplay && !GameManager::inGameplay) {
        return;
    }
    if (pitchRandomEnd >= 0) {
        pitch = Engine::Random::Range(pitch, pitchRandomEnd);
    }
    // Coin clinks are run by the manager, so the delay, the fades and the timed stop below do not
    // apply to them.
    if (playTossingCoinsSound) {
        canStopOnDisable = true;
        if (SfxManager* manager = SfxManager::Instance()) {
            manager->PlayTossingCoins(playTossingDuration);
        }
        return;
    }
    if (audioSources.empty() && clips.empty()) {
        return;
    }
    // A new request restarts the clock and drops a start or stop still pending from the previous
    // one.
    playTime = static_cast<float>(Now());
    waitForPlay = false;
    waitForStop = false;
    ChooseSound();
    StartSound(delay);
}

// Expects at least one source or clip, which InvokePlaySfx has checked. The upper bound of the
// draw is exclusive, so three entries give an index from 0 to 2.
void SfxPlayHandler::ChooseSound() {
    isPlayedSource = !audioSources.empty();
    if (isPlayedSource) {
        playedSource =
            audioSources[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(audioSources.size())))];
        return;
    }
    playedSfx = clips.size() == 1
                    ? clips.front()
                    : clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
}

// Runs twice for a delay counted in game time: the first call only arms waitForPlay, then OnFrame
// calls again with -1, which skips the delay branch.
void SfxPlayHandler::StartSound(float soundDelay) {
    if (playDuration > 0) {
        waitForStop = true;
    }
    if (soundDelay > 0 && useTimeForDelay) {
        waitForPlay = true;
        frameStep_ = true;
        return;
    }
    if (!useStartDuration) {
        canStopOnDisable = true;
        Sound(volume, pitch, soundDelay);
        return;
    }
    if (object().ActiveInHierarchy()) {
        StartRoutine(FadeIn(), "FadeIn");
    }
}

void SfxPlayHandler::Sound(float soundVolume, float soundPitch, float soundDelay) {
    SfxManager* manager = SfxManager::Instance();
    if (!manager || !SfxManager::AudioEnabled()) {
        return;
    }
    if (!isPlayedSource) {
        manager->PlaySound(playedSfx, soundVolume, soundPitch, soundDelay, startTime, loop);
        return;
    }
    if (!playedSource) {
        return;
    }
    // Set before the start, so the sound does not begin with the values of an earlier play.
    playedSource->volume = soundVolume;
    playedSource->pitch = soundPitch;
    playedSource->SetTime(startTime);
    playedSource->loop = loop;
    if (soundDelay > 0.001f) {
        playedSource->PlayDelayed(soundDelay);
    } else {
        playedSource->Play();
    }
}

void SfxPlayHandler::OnFrame() {
    if (!frameStep_) {
        return;
    }
    const double now = Now();
    // With playTime 10, delay 2 and playDuration 3, the sound starts at 12 and stops at 15. One
    // long frame can pass both marks and then does both.
    if (waitForPlay && now >= playTime + delay) {
        waitForPlay = false;
        // Assigned before StartSound, because a fade in started there turns the step on again.
        frameStep_ = waitForStop;
        StartSound(-1);
    }
    if (waitForStop && now >= playTime + delay + playDuration) {
        waitForStop = false;
        StopSfx();
    }
}

void SfxPlayHandler::ApplyVolumeAndPitch(float soundVolume, float soundPitch) {
    if (isPlayedSource) {
        if (playedSource) {
            playedSource->volume = soundVolume;
            playedSource->pitch = soundPitch;
        }
        return;
    }
    if (SfxManager* manager = SfxManager::Instance()) {
        // Forced, because the manager otherwise applies changes only in certain situations, such
        // as during a run, and a fade elsewhere would have no effect.
        manager->SetSoundVolume(playedSfx, soundVolume, true);
        manager->SetSoundPitch(playedSfx, soundPitch, true);
    }
}

Engine::Routine SfxPlayHandler::FadeIn() {
    if (!SfxManager::Instance()) {
        co_return;
    }
    frameStep_ = true;
    const double end = Now() + startDuration;
    canStopOnDisable = true;
    Sound(startVolume, startPitch, delay);
    while (true) {
        co_await Engine::EndOfFrame{};
        const double now = Now();
        // Goes from 0 to 1 over the fade: from volume 0.5 to 1 in 1 second, 0.25 seconds in gives
        // 0.625. A duration of 0 counts as finished, which avoids the division.
        const float t =
            startDuration > 0 ? std::clamp(1.0f - static_cast<float>((end - now) / startDuration), 0.0f, 1.0f) : 1.0f;
        ApplyVolumeAndPitch(startVolume + t * (volume - startVolume), startPitch + t * (pitch - startPitch));
        // Tested after the values are applied, so the last step lands on the full volume and
        // pitch.
        if (now >= end) {
            co_return;
        }
    }
}

void SfxPlayHandler::StopSfx() {
    StopSfx(useStopDuration ? stopDuration : 0, stopVolume, stopPitch);
}

void SfxPlayHandler::StopSfx(float fadeSeconds, float endVolume, float endPitch) {
    if (playTossingCoinsSound) {
        canStopOnDisable = false;
        if (SfxManager* manager = SfxManager::Instance()) {
            manager->StopTossingCoinsAudio();
        }
        return;
    }
    waitForPlay = false;
    waitForStop = false;
    canStopOnDisable = false;
    if (fadeSeconds > 0.001f) {
        frameStep_ = true;
        // An inactive object gets no fade and falls through to the immediate stop.
        if (object().ActiveInHierarchy()) {
            // Both fades write the same volume and pitch, so the fade in has to end before the
            // other begins.
            StopRoutine("FadeIn");
            StartRoutine(FadeOut(fadeSeconds, endVolume, endPitch), "FadeOut");
            return;
        }
    }
    StopNow();
}

// Fades from volume and pitch to the end values, then stops the sound. StopSfx starts it only for
// more than 0.001 seconds, so the division below needs no check for zero.
Engine::Routine SfxPlayHandler::FadeOut(float seconds, float endVolume, float endPitch) {
    if (!SfxManager::Instance()) {
        co_return;
    }
    const double end = Now() + seconds;
    while (true) {
        co_await Engine::EndOfFrame{};
        const double now = Now();
        const float t = std::clamp(1.0f - static_cast<float>((end - now) / seconds), 0.0f, 1.0f);
        ApplyVolumeAndPitch(volume + t * (endVolume - volume), pitch + t * (endPitch - pitch));
        if (now >= end) {
            StopNow();
            co_return;
        }
    }
}

void SfxPlayHandler::StopNow() {
    if (SfxManager* manager = SfxManager::Instance()) {
        if (isPlayedSource) {
            if (playedSource) {
                playedSource->Stop();
            }
            // Forgets the source, so the next play has to choose again.
            playedSource = nullptr;
            isPlayedSource = false;
        } else {
            manager->StopSound(playedSfx);
        }
    }
    frameStep_ = false;
}

void SfxPlayHandler::OnDisable() {
    if (useTimeForDelay) {
        frameStep_ = false;
    }
    StopWhenGone(true);
}

void SfxPlayHandler::OnDestroy() {
    StopWhenGone(false);
}

// Cuts the sound without a fade. Disabling acts only if canStopOnDisable is set, and clears it, so
// a second disable does not stop an id that something else may have started since. Destroying
// ignores that flag.
void SfxPlayHandler::StopWhenGone(bool disabling) {
    if (!(stopOnDisable || loop) || !SfxManager::Instance()) {
        return;
    }
    if (disabling) {
        if (!canStopOnDisable) {
            return;
        }
        canStopOnDisable = false;
    }
    SfxManager* manager = SfxManager::Instance();
    if (playTossingCoinsSound) {
        manager->StopTossingCoinsAudio();
    } else if (isPlayedSource) {
        if (playedSource) {
            playedSource->Stop();
        }
    } else if (playedSfx != SfxManager::ClipType::flag) {
        // The id flag is also the initial value of playedSfx and counts here as no sound chosen.
        manager->StopSound(playedSfx);
    }
}
