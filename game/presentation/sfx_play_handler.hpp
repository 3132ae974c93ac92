#pragma once
// A scene's own sound: a catalogue sound of the sound manager, or one of its own sources, with a delay, a fade in
// and out and an optional timed stop. The result page's blender and the burning car use it.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class AudioSource;
}

/// Plays one of its authored sounds when asked (or when the object appears), and stops it again.
class SfxPlayHandler : public Engine::Component {
public:
    bool startOnAwake = false;
    bool stopOnDisable = false;       ///< Stop the sound when switched off or destroyed.
    bool loop = false;                ///< A looped sound is also stopped when switched off or destroyed.
    bool playOnlyInGameplay = false;  ///< Ignore requests outside a run.
    float playDuration = -1;          ///< Game seconds after the delay; used only with `useTimeForDelay`.
    float volume = 1;
    float pitch = 1;
    float pitchRandomEnd = -1;     ///< 0 or more: each play draws the pitch between `pitch` and this.
    float delay = 0;               ///< Seconds before the sound starts.
    float startTime = 0;           ///< Seconds into the clip.
    bool useTimeForDelay = false;  ///< Count the delay in game time here (then `playDuration` applies).
    std::vector<SfxManager::ClipType> clips;
    std::vector<Engine::Ref<Engine::AudioSource>> audioSources;  ///< When any, they win over `clips`.
    SfxManager::ClipType playedSfx = SfxManager::ClipType::flag;
    Engine::Ref<Engine::AudioSource> playedSource;
    bool isPlayedSource = false;
    bool useStartDuration = false;  ///< Fade in from the start values.
    float startDuration = 1;        ///< Game seconds.
    float startVolume = 0.5f;
    float startPitch = 0.5f;
    bool useStopDuration = false;  ///< Fade out to the stop values before stopping.
    float stopDuration = 1;        ///< Game seconds.
    float stopVolume = 0.5f;
    float stopPitch = 0.5f;
    bool playTossingCoinsSound = false;  ///< Play the manager's coin clinks instead of a clip.
    float playTossingDuration = 300;     ///< Real seconds.
    bool waitForPlay = false;
    bool waitForStop = false;
    bool canStopOnDisable = false;
    float playTime = -1;  ///< Game time of the last play request.

    const std::vector<SfxManager::ClipType>& Clips() const { return clips; }
    void SetClips(std::vector<SfxManager::ClipType> value) { clips = std::move(value); }

    void InvokePlaySfx();
    /// With the authored fade.
    void StopSfx();
    void StopSfx(float fadeSeconds, float endVolume, float endPitch);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ChooseSound();
    void StartSound(float soundDelay);
    void Sound(float soundVolume, float soundPitch, float soundDelay);
    void ApplyVolumeAndPitch(float soundVolume, float soundPitch);
    void StopNow();
    void StopWhenGone(bool disabling);
    Engine::Routine FadeIn();
    Engine::Routine FadeOut(float seconds, float endVolume, float endPitch);

    bool frameStep_ = false;  ///< The per-frame step runs: a delayed play, a timed stop or a fade.
};
