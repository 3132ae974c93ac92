#pragma once
// The game's one sound-effect player: every sound id has its own audio source, so a sound never overlaps itself
// and playing allocates nothing. It also keeps the player's two switches, for effects and for music.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AudioSource;
class SceneObject;
}  // namespace Engine

/// Plays the catalogue of sounds by id; found once per scene, like the other managers.
class SfxManager : public Engine::Component {
public:
    /// The value is the index into `clips`. Authored fields store these numbers, so they never change.
    enum class ClipType : int32_t {
        flag = 0,
        boostStart = 1,
        boostLoop = 2,
        buttonDown = 3,
        crashCoins = 4,
        resultPageTick = 5,
        resultPageShow = 6,
        pointsShow = 7,
        pointsHide = 8,
        skidmarksLoop = 9,
        engineStart = 10,
        engineLoop = 11,
        upgrade = 12,
        buttonSlide = 13,
        carHit1 = 14,
        carHit2 = 15,
        carHit3 = 16,
        carHitHorn = 17,
        flyLoop = 18,
        resultPageTick2 = 19,
        szlabanCrack = 20,
        waterSplash = 21,
        buttonInactive = 22,
        engineElectricLoop = 23,
        ragdollHit1 = 24,
        ragdollHit2 = 25,
        ragdollHit3 = 26,
        ragdollHit4 = 27,
        ragdollHit5 = 28,
        ragdollHit6 = 29,
        ragdollHit7 = 30,
        enginePlaneLoop = 31,
        pickupCoin = 32,
        skateboardLoop = 33,
        boostStartSorvane = 34,
        flyLoopSorvane = 35,
        rain = 36,
        thunderShort = 37,
        thunderLong = 38,
        engineLoopMedium = 39,
        pickupCoinShort = 40,
        bikeEngineLoop = 41,
        ragdollHitUgh = 42,
        pizzaSay = 43,
        hitmetal = 44,
        gear1 = 45,
        gear2 = 46,
        gear3 = 47,
        gear4 = 48,
        gear5 = 49,
        gear6 = 50,
        glassBreak1 = 51,
        glassBreak2 = 52,
        glassBreak3 = 53,
        woodBreak1 = 54,
        woodBreak2 = 55,
        spikesHit = 56,
        shredderLoop = 57,
        shredderHit1 = 58,
        shredderHit2 = 59,
        shredderHit3 = 60,
        truckSirens = 61,
        blender = 62,
        resultPageMultiplierAnimStop = 63,
        ticket1 = 64,
        ticket2 = 65,
        coin = 66,
        brokenBone1 = 67,
        brokenBone2 = 68,
        bounceCartoon = 69,
        fanfare = 70,
        slap = 71,
        hitbyCar = 72,
        planeFalcon = 73,
        planeCessna = 74,
        planeHelicopter = 75,
        eggTimer = 76,
        universalHit1 = 77,
        universalHit2 = 78,
        universalHit3 = 79,
        wallBricks1 = 80,
        wallBricks2 = 81,
        wallCement = 82,
        bush1 = 83,
        bush2 = 84,
        burnout = 85,
    };
    static constexpr int kClipTypeCount = 86;

    /// Sound names, one per id in id order ("sounds/<name>.wav" of the variant); an empty name leaves that id
    /// without a sound in this scene.
    std::vector<std::string> clips;
    std::vector<Engine::Ref<Engine::SceneObject>> sfxOnObject;  ///< Pictures of the effects switch when on.
    std::vector<Engine::Ref<Engine::SceneObject>> sfxOffObject;
    std::vector<Engine::Ref<Engine::SceneObject>> musicOnObject;  ///< Pictures of the music switch when on.
    std::vector<Engine::Ref<Engine::SceneObject>> musicOffObject;
    /// Sounds muted by id: they count as unavailable.
    std::vector<ClipType> ignoringClips;

    /// Raised after either switch was toggled.
    static inline Engine::Event<> SwitchAudioStateEvent;

    /// The scene's manager, set up on first use; null when the scene has none.
    static SfxManager* Instance();
    /// The two switches read from the store afresh at their next use, as a process starts; for tests that share one
    /// process, whose store is emptied between two tests.
    static void ForgetSwitchesForTesting();

    void PlaySound(ClipType clip);
    /// `startTime`: seconds into the clip; `delay`: real seconds before it starts.
    void PlaySound(ClipType clip, float volume, float pitch, float delay, float startTime, bool loop);
    void PlaySoundIfCan(ClipType clip, float volume, float pitch, float delay, float startTime, bool loop);
    void PlaySoundLoop(ClipType clip);
    void PlaySoundLoop(ClipType clip, float pitch, float volume);
    void PlayButtonDownSound();
    void StopSound(ClipType clip);
    void PauseSound(ClipType clip);
    bool IsPlaying(ClipType clip) const;
    float GetSoundPitch(ClipType clip) const;
    /// Changes apply only while a run is under way, the fortune wheel is up, in the variants that drive their
    /// sounds outside runs, or when forced.
    void SetSoundPitch(ClipType clip, float pitchVal, bool forceInGameplay);
    /// Remembered also while effects are off, and applied when they come back on.
    void SetSoundVolume(ClipType clip, float volumeVal, bool forceInGameplay);
    bool IsClipAvailable(ClipType clip) const;
    void IgnoreClipType(ClipType clip, bool stopSound);
    void UnignoreClipType(ClipType clip, bool playSound, float volume, float pitch, float delay, float startTime,
                          bool loop);
    void PlayRagdollHit(float volume);
    /// Coin clinks for about `duration` real seconds; again only after StopTossingCoinsAudio.
    void PlayTossingCoins(float duration);
    void StopTossingCoinsAudio();

    static bool SfxEnabled();
    static void SetSfxEnabled(bool enabled);
    static bool AudioEnabled() { return SfxEnabled(); }
    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);
    bool sfxEnabled() const { return SfxEnabled(); }
    bool musicEnabled() const { return MusicEnabled(); }

    /// The actions of the settings screen's two switches.
    void SwitchSoundEnabled();
    void SwitchMusicEnabled();

    /// The source that plays an id; null without one. For tests and tools.
    Engine::AudioSource* SourceOf(ClipType clip) const;
    /// Whether a tossing-coins sequence holds its handle.
    bool IsTossingCoins() const { return holdsCoinsToss_; }

private:
    void Initialise();
    void RefreshSfxPictures();
    void RefreshMusicPictures();
    bool Gate(bool forceInGameplay) const;
    Engine::Routine TossCoins(float duration);

    std::vector<Engine::Ref<Engine::AudioSource>> audioSources_;
    std::vector<float> clipVolumes_;  ///< Restored when effects come back on.
    Engine::RoutineHandle coinsTossCoro_;
    bool holdsCoinsToss_ = false;
};
