#pragma once
// Sounds that a level object makes by itself: a crash on the vehicle's first touch (`SFXPlayer`), a sound when a
// rider passes through a zone (`TriggerPlayAudio`) and ambient sounds at random moments (`PlayAudio`).

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

/// A catalogue sound the first time the player's vehicle touches this object.
class SFXPlayer : public Engine::Component {
public:
    SfxManager::ClipType clip = SfxManager::ClipType::flag;
    std::vector<SfxManager::ClipType> clips;  ///< When any, one of them is played instead of `clip`.
    bool played = false;

    void PlaySfx();

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

/// An invisible zone that sounds when the rider (or a vehicle without one) passes through it.
class TriggerPlayAudio : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;
    Engine::Ref<Engine::AudioSource> audioSource;  ///< Made when created.
    bool onlyOnce = true;

    void PlayAudio();

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    static bool Counts(const Engine::Collider& other);
};

/// An ambient sound that plays by chance, now and then, and when the vehicle passes.
class PlayAudio : public Engine::Component {
public:
    float rand = 1;  ///< Chance of playing, 0 to 1.
    Engine::Ref<Engine::AudioSource> audioSource;
    std::vector<Engine::Ref<Engine::AudioSource>> randAudio;  ///< Picked from when `audioSource` is absent.
    float delay = 0;                                          ///< Game seconds.
    bool playOnStart = true;
    bool loop = false;
    std::vector<float> intervalRange{0, 1};  ///< Game seconds between plays.
    Engine::Ref<Engine::AudioSource> lastAudio;
    bool checkIsPlaying = false;  ///< Count the pause from the end of the last sound.
    bool decreaseVolumeAfterGameplayStart = false;
    float decreaseVolumeFactor = 0.01f;  ///< Volume per game second.
    bool played = false;

    void PlaySound();

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void SwitchAudioState();
    Engine::Routine PlaySequence();
    Engine::Routine FadeVolume();
};
