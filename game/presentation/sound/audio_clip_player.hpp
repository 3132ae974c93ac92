#pragma once
// Players of sound entries: `AudioClipPlayer` plays its entries in turn (a breakable prop's cracks, a ball's
// bounces), once or in a loop with pauses; `AudioClipPlayerLumo` speaks a level's voice lines at the level's
// start, at the run's start and at its end.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sound/audio_entity.hpp"

namespace Engine {
class AudioSource;
}

/// Plays its entries one after the other from a random first one.
class AudioClipPlayer : public Engine::Component {
public:
    std::vector<AudioEntity> audioClips;
    float delay = 0;  ///< Game seconds before the first sound.
    bool playOnStart = false;
    bool loop = false;
    Engine::Vec2 intervalRange{1, 2};  ///< Game seconds of pause between sounds.
    int rand = 0;                      ///< The next entry, counted from a random start.
    bool initialized = false;
    int lastAudio = -1;        ///< Index into `audioClips` of the last sound; -1 before the first.
    bool useStopCoro = false;  ///< Stop everything after `stopTime`.
    float stopTime = 10;       ///< Game seconds.

    void PlayRandom() { PlayRandom(-1, -1); }
    void PlayRandom(float pitch) { PlayRandom(pitch, -1); }
    void PlayRandom(float pitch, float volume);
    void StopAll();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    AudioEntity* LastAudio();
    void StartPlaying();
    void SwitchAudioState();
    void StartStopTimer();
    Engine::Routine LoopSequence();
    Engine::Routine StopAfter(float seconds);

    Engine::RoutineHandle loopSequence_;  ///< The running loop sequence, one at a time.
};

/// A level's voice lines, scripted by the run: one as the level appears, one as the run starts, one as it ends.
class AudioClipPlayerLumo : public Engine::Component {
public:
    enum class State : int32_t {
        waitingForGameplayStart = 0,
        waitingForGameplayEnd = 1,
        scriptDisabled = 2,
    };

    std::vector<AudioEntity> audioClipsOnLevelStart;
    float delayOnLevelStart = 0;  ///< Game seconds.
    std::vector<AudioEntity> audioClipsOnGameplayStart;
    float delayOnGameplayStart = 0;
    std::vector<AudioEntity> audioClipsOnGameplayEnd;
    float delayOnGameplayEnd = 0;
    std::vector<AudioEntity> audioClipsOnGameplayEndLevelWin;
    float delayOnGameplayEndLevelWin = 0;
    bool disableOnLevelStartAfterGameplayStart = false;  ///< The run's start cuts the level's line short.
    int forceOnLevelStartClipIndexAtFirstGame = -1;      ///< The line of a level's first attempt.
    Engine::Ref<Engine::AudioSource> onLevelStartAudioSource;
    int rnd = 0;
    State state = State::waitingForGameplayStart;

    // The last lines spoken, kept across scene reloads so that the next run says something else.
    static inline int lastOnLevelStartIndex = -1;
    static inline int lastOnGameplayStartIndex = -1;
    static inline int lastOnGameplayEndIndex = -1;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    /// An index of `count` entries that differs from `last` when there are two or more.
    static int ChooseOther(int count, int last);
    Engine::Routine LevelStartLine();
    Engine::Routine RunLine(std::vector<AudioEntity>* entries, float lineDelay, int* last);
    Engine::Routine WinLine();
};
