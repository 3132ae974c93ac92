/*
 * Plays sound entries on an object in two ways. AudioClipPlayer steps through one list, once or as
 * an endless sequence with pauses, and follows the effects switch through SwitchAudioStateEvent.
 * AudioClipPlayerLumo watches GameManager on each frame and plays one line each for the level
 * start, the run's start and its end, with a separate list for a win. Its lines run as routines
 * that wait out their delay first and check the effects switch only then.
 */
#include "game/presentation/sound/audio_clip_player.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(AudioClipPlayer, Engine::Component,
            FIELDS(audioClips, delay, playOnStart, loop, intervalRange, useStopCoro, stopTime), METHODS(StopAll));
ENGINE_ENUM(AudioClipPlayerLumo::State, waitingForGameplayStart, waitingForGameplayEnd, scriptDisabled);
ENGINE_TYPE(AudioClipPlayerLumo, Engine::Component,
            FIELDS(audioClipsOnLevelStart, delayOnLevelStart, audioClipsOnGameplayStart, delayOnGameplayStart,
                   audioClipsOnGameplayEnd, delayOnGameplayEnd, audioClipsOnGameplayEndLevelWin,
                   delayOnGameplayEndLevelWin, disableOnLevelStartAfterGameplayStart,
                   forceOnLevelStartClipIndexAtFirstGame));

void AudioClipPlayer::OnStart() {
    StartPlaying();
    SfxManager::SwitchAudioStateEvent.Add(*this, &AudioClipPlayer::SwitchAudioState);
}

void AudioClipPlayer::OnDestroy() {
    // Pairs with the Add in OnStart, so the static event, which outlives the scene's objects, does
    // not keep calling a destroyed component.
    SfxManager::SwitchAudioStateEvent.Remove(*this, &AudioClipPlayer::SwitchAudioState);
}

void AudioClipPlayer::StartPlaying() {
    if (!playOnStart) {
        return;
    }
    if (loop) {
        // The switch event comes for the music switch too, with effects still on: the sequence already running
        // goes on, where a second one beside it played the entries over each other.
        if (!loopSequence_.IsRunning()) {
            loopSequence_ = StartRoutine(LoopSequence(), "Loop");
        }
    } else {
        PlayRandom(-1, -1);
    }
}

// The timer ends in StopAll, so it ends the loop sequence as well as the sound.
void AudioClipPlayer::StartStopTimer() {
    if (useStopCoro && object().ActiveInHierarchy()) {
        StartRoutine(StopAfter(stopTime), "Stop");
    }
}

void AudioClipPlayer::PlayRandom(float pitch, float volume) {
    if (!SfxManager::AudioEnabled()) {
        return;
    }
    StartStopTimer();
    if (audioClips.empty()) {
        return;
    }
    // Only the starting point is random; after that the entries follow in order. With three
    // entries and a start of 7, the indices are 1, 2, 0 and so on.
    if (!initialized) {
        rand = Engine::Random::Range(0, 1000);
        initialized = true;
    }
    lastAudio = rand % static_cast<int>(audioClips.size());
    audioClips[static_cast<size_t>(lastAudio)].Play(object(), pitch, volume);
    ++rand;
}

// Null when lastAudio does not point into the list, so callers have to check the result.
AudioEntity* AudioClipPlayer::LastAudio() {
    return lastAudio >= 0 && lastAudio < static_cast<int>(audioClips.size())
               ? &audioClips[static_cast<size_t>(lastAudio)]
               : nullptr;
}

void AudioClipPlayer::StopAll() {
    // Without this the loop sequence would see its entry fall silent and play the next one after
    // the pause. It also cancels a stop timer that is still counting.
    StopAllRoutines();
    if (AudioEntity* last = LastAudio()) {
        last->Stop();
    }
    for (AudioEntity& entry : audioClips) {
        entry.Stop();
    }
}

void AudioClipPlayer::SwitchAudioState() {
    if (SfxManager::AudioEnabled()) {
        // Switching off ended the loop sequence through StopAll, so switching on starts a new one,
        // with its delay again.
        StartPlaying();
    } else {
        StopAll();
    }
}

Engine::Routine AudioClipPlayer::LoopSequence() {
    StartStopTimer();
    co_await Engine::GameSeconds{delay};
    PlayRandom(-1, -1);
    while (true) {
        // Waits for the current entry to end before the pause is counted, so intervalRange is the
        // silence between two entries and not the distance between their starts.
        co_await Engine::While{[this] {
            AudioEntity* last = LastAudio();
            return last && last->IsPlaying();
        }};
        co_await Engine::GameSeconds{Engine::Random::Range(intervalRange.x, intervalRange.y)};
        // Read after the pause, so clearing loop lets the current entry finish and ends the
        // sequence before another is played.
        if (!loop) {
            co_return;
        }
        PlayRandom(-1, -1);
    }
}

Engine::Routine AudioClipPlayer::StopAfter(float seconds) {
    co_await Engine::GameSeconds{seconds};
    StopAll();
}

void AudioClipPlayerLumo::OnStart() {
    state = State::waitingForGameplayStart;
    if (!audioClipsOnLevelStart.empty()) {
        StartRoutine(LevelStartLine(), "LevelStart");
    }
}

// The state moves forward only, from waiting for the run, to waiting for its end, to disabled, and
// it changes before a line is started, so each line starts at most once. The component switches
// itself off on the frame after the run's end is noticed, and thus covers a single run.
void AudioClipPlayerLumo::OnFrame() {
    switch (state) {
        case State::scriptDisabled:
            SetEnabled(false);
            break;
        case State::waitingForGameplayStart:
            if (GameManager::inGameplay) {
                state = State::waitingForGameplayEnd;
                if (!audioClipsOnGameplayStart.empty()) {
                    StartRoutine(RunLine(&audioClipsOnGameplayStart, delayOnGameplayStart, &lastOnGameplayStartIndex));
                }
                // The source is filled in by LevelStartLine once its line has been played, hence
                // the test.
                if (disableOnLevelStartAfterGameplayStart && onLevelStartAudioSource) {
                    onLevelStartAudioSource->Stop();
                }
            }
            break;
        case State::waitingForGameplayEnd:
            if (!GameManager::inGameplay) {
                state = State::scriptDisabled;
                if (GameManager::win) {
                    if (!audioClipsOnGameplayEndLevelWin.empty()) {
                        StartRoutine(WinLine());
                    }
                } else if (!audioClipsOnGameplayEnd.empty()) {
                    StartRoutine(RunLine(&audioClipsOnGameplayEnd, delayOnGameplayEnd, &lastOnGameplayEndIndex));
                }
            }
            break;
    }
}

// Draws again until the index differs from the last one: with three entries and last 1, the result
// is 0 or 2. A single entry has to return early, since with last 0 the loop would never end.
int AudioClipPlayerLumo::ChooseOther(int count, int last) {
    if (count <= 1) {
        return 0;
    }
    int index = Engine::Random::Range(0, count);
    while (index == last) {
        index = Engine::Random::Range(0, count);
    }
    return index;
}

Engine::Routine AudioClipPlayerLumo::LevelStartLine() {
    for (int i = 0; i < 5; ++i) {
        co_await Engine::EndOfFrame{};
    }
    co_await Engine::GameSeconds{delayOnLevelStart};
    // Tested after the waits, so a switch changed in the meantime counts.
    if (!SfxManager::AudioEnabled()) {
        co_return;
    }
    const int count = static_cast<int>(audioClipsOnLevelStart.size());
    // The fixed index applies only while the attempt count is 0 and only if it lies in the list.
    // With four entries, 0 to 3 are accepted, and -1 or 4 falls back to the random choice.
    const bool forced = GameManager::AttemptsPerLevel() == 0 && forceOnLevelStartClipIndexAtFirstGame >= 0 &&
                        forceOnLevelStartClipIndexAtFirstGame < count;
    rnd = forced ? forceOnLevelStartClipIndexAtFirstGame : ChooseOther(count, lastOnLevelStartIndex);
    lastOnLevelStartIndex = rnd;
    audioClipsOnLevelStart[static_cast<size_t>(rnd)].Play(object(), -1, -1);
    onLevelStartAudioSource = GetComponent<Engine::AudioSource>();
}

// The pointers are used after the delay, so they have to point to members of this component and
// not to a caller's locals. Each occasion passes its own last index, which keeps the repeats
// apart.
Engine::Routine AudioClipPlayerLumo::RunLine(std::vector<AudioEntity>* entries, float lineDelay, int* last) {
    co_await Engine::GameSeconds{lineDelay};
    if (!SfxManager::AudioEnabled() || entries->empty()) {
        co_return;
    }
    rnd = ChooseOther(static_cast<int>(entries->size()), *last);
    *last = rnd;
    (*entries)[static_cast<size_t>(rnd)].Play(object(), -1, -1);
}

Engine::Routine AudioClipPlayerLumo::WinLine() {
    co_await Engine::GameSeconds{delayOnGameplayEndLevelWin};
    if (!SfxManager::AudioEnabled()) {
        co_return;
    }
    // A plain draw that keeps no last index, so the same win line may come twice in a row. OnFrame
    // starts this routine only for a list with entries.
    const int index = Engine::Random::Range(0, static_cast<int>(audioClipsOnGameplayEndLevelWin.size()));
    audioClipsOnGameplayEndLevelWin[static_cast<size_t>(index)].Play(object(), -1, -1);
}
