#pragma once
// The player's character speaks: greetings at the start, shouts at the jump, cries at hits, cheers at a win.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace Engine
class RagdollController;

/// The voice of the scene's character: authored clip lists for each moment of a run, drawn at random.
class RagdollAudio : public Engine::Component {
public:
    /// One voice clip and the source it plays on.
    class AudioEntity {
    public:
        bool loop = false;  ///< Stopped by the next hit or in-run jump.
        float rand1 = 1;    ///< Chance, 0 to 1, that it sounds when drawn.
        float volume = 1;
        Engine::Ref<Engine::AudioClip> clip;
        Engine::Ref<Engine::AudioSource> source;  ///< Made when the voice starts.
        bool playOnce = false;  ///< Once played, no play-once entry of its list plays again in this scene.
        bool wasPlayed = false;

        bool CanPlay() const { return !playOnce || !wasPlayed; }
    };
    using Clips = std::vector<AudioEntity>;

    float globalPitch = 1;
    float globalVolumeMultiplier = 1;
    bool useOnlyOwnOnCollisionEnter = false;          ///< Hears only its own object's collisions.
    bool LoopAndIntervalonStartLevelAnoying = false;  ///< The start chatter repeats endlessly.
    Clips onStartLevelAnoyingTalkingAudio;
    Clips onStartLevelAudio;
    Clips onStartNextAttemptAudio;
    Clips onTapPlayAudio;
    Clips onLoseMiniGame;
    Clips onJumpAudio;
    Clips onJumpAlwaysAudio;
    Clips onHitAudio;
    Clips whenFlyingAudio;
    Clips gettingUpAudio;
    Clips gettingUpAudio2;
    Clips winAudio;
    Clips loseAudio;
    Clips stepsAudio;
    int onHitPlayCount = -1;             ///< Most hit cries a scene; 0 or less: no limit.
    Engine::Vec2 gettingUp2Delay{1, 2};  ///< Seconds, range of the delay of the second end clip.
    bool stepsAudioEnabled = false;
    bool stopStartLevelAudio = false;  ///< The jump silences the start-of-level voice.
    Engine::Ref<Engine::AudioSource> startAudio;
    Engine::Vec2 hitDelayRange{0.5f, 0.5f};  ///< Seconds between two hit cries.
    bool waitWhileLoading = false;           ///< The greeting waits for the start logo to go.
    bool disableStartLevelAudioInReview = false;

    static inline bool isStartingGame = true;  ///< No level has started yet in this application run.

    /// The voice of the current scene; null when there is none.
    static RagdollAudio* Ins() { return ins_.Get(); }

    void Rc_onHitAction();
    void Rc_InGameJumpAction();
    void PlayLoseMiniGame();
    /// Plays one random entry of `clips`; false when none started.
    bool PlayRandomAudio(Clips& clips, bool takeStart = false, float delay = 0);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void CreateSources(Clips& clips);
    void Subscribe();
    Engine::Routine StartLevel();
    Engine::Routine StartLevelAnnoying(Clips* clips);
    void StopActiveAudio();
    void StartGame();
    void Jump();
    void Win(Engine::SceneObject* winner);
    void EndGame();
    void SwitchAudioState();

    std::vector<AudioEntity*> activeAudio;
    std::vector<AudioEntity*> playedAudio;
    Engine::Ref<RagdollController> rc_;
    bool isRc = false;
    bool win = false;
    int onHitPlayedCount = 0;
    float hitInterval = 0;  ///< Level seconds before which no hit cry sounds.
    float runningTime = 0;  ///< Seconds of running since the last footstep.
    Engine::RoutineHandle startLevelAnnoyingCoro;
    static inline Engine::Ref<RagdollAudio> ins_;
};

/// Lets another body of the character report its hits to the voice.
class RagdollAudioHelper : public Engine::Component {
public:
    Engine::Ref<RagdollAudio> ragdollAudio;

protected:
    void OnCreate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    bool canUse_ = false;
};
