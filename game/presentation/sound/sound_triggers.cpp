/*
 * Plays sounds in answer to collisions, trigger zones, scene start or direct calls. One component
 * passes a sound type to the shared effects manager, one plays a random clip on a source it adds
 * itself, and one drives sources already placed in the scene, with a chance of staying silent, an
 * optional repeating sequence and a fade once the run begins. That last one also listens for
 * changes of the sound setting, so its sources are muted and unmuted while they play.
 */
#include "game/presentation/sound/sound_triggers.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(SFXPlayer, Engine::Component, FIELDS(clip, clips), METHODS(PlaySfx));
ENGINE_TYPE(TriggerPlayAudio, Engine::Component, FIELDS(audioClips, onlyOnce), METHODS(PlayAudio));
ENGINE_TYPE(PlayAudio, Engine::Component,
            FIELDS(rand, audioSource, randAudio, delay, playOnStart, loop, intervalRange, checkIsPlaying,
                   decreaseVolumeAfterGameplayStart, decreaseVolumeFactor),
            METHODS(PlaySound));

namespace {

/// The game where only a vehicle sets the sound zones off.
inline constexpr MultiProject::VariantSet kVehicleOnlyZoneVariants{MultiProject::MultiProjectTypeEnum::Kaspern};

// Empty references are left out before the draw, so each remaining entry has the same chance and a
// gap in the list can't be picked. The result is null when nothing remains.
template <class T>
T* PickPresent(const std::vector<Engine::Ref<T>>& list) {
    std::vector<T*> present;
    for (const auto& entry : list) {
        if (entry) {
            present.push_back(entry.Get());
        }
    }
    return present.empty() ? nullptr
                           : present[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(present.size())))];
}

}  // namespace

void SFXPlayer::OnCollisionEnter(const Engine::Collision& collision) {
    if (played || collision.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // The flag limits collisions to one sound; direct calls to `PlaySfx` neither check nor set it.
    played = true;
    PlaySfx();
}

void SFXPlayer::PlaySfx() {
    SfxManager* manager = SfxManager::Instance();
    if (!manager) {
        return;
    }
    const SfxManager::ClipType chosen =
        clips.empty() ? clip : clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
    manager->PlaySound(chosen);
}

void TriggerPlayAudio::OnCreate() {
    auto& source = object().AddComponent<Engine::AudioSource>();
    source.playOnAwake = false;
    source.loop = false;
    audioSource = &source;
    if (auto* mesh = GetComponent<Engine::MeshRenderer>(); mesh && mesh->Enabled()) {
        mesh->SetEnabled(false);
    }
}

// In the vehicle-only game any part of a vehicle counts. Elsewhere a ragdoll counts, and a vehicle
// counts by itself only if it has no ragdoll controller assigned.
bool TriggerPlayAudio::Counts(const Engine::Collider& other) {
    const auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (kVehicleOnlyZoneVariants.HasCurrent()) {
        return vehicle != nullptr;
    }
    return other.FindInParents<RagdollController>() || other.FindInParents<RagdollSoundController>() ||
           (vehicle && !vehicle->ragdollController);
}

void TriggerPlayAudio::OnTriggerEnter(Engine::Collider& other) {
    if (Counts(other)) {
        PlayAudio();
    }
}

void TriggerPlayAudio::PlayAudio() {
    // The collider goes off before the sound setting is checked, so a one-time zone is used up
    // even if it was entered with the sound off.
    if (onlyOnce) {
        if (auto* collider = GetComponent<Engine::Collider>()) {
            collider->SetEnabled(false);
        }
    }
    if (!SfxManager::AudioEnabled() || !audioSource || audioClips.empty()) {
        return;
    }
    audioSource->clip = audioClips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(audioClips.size())))];
    audioSource->Play();
}

void PlayAudio::OnStart() {
    if (playOnStart) {
        StartRoutine(PlaySequence(), "Play");
    }
    if (decreaseVolumeAfterGameplayStart) {
        StartRoutine(FadeVolume(), "Fade");
    }
    SfxManager::SwitchAudioStateEvent.Add(*this, &PlayAudio::SwitchAudioState);
}

void PlayAudio::OnDestroy() {
    SfxManager::SwitchAudioStateEvent.Remove(*this, &PlayAudio::SwitchAudioState);
}

void PlayAudio::PlaySound() {
    // `rand` is the chance to play: at 0.3, a draw of 0.5 stays silent and a draw of 0.2 plays.
    if (Engine::Random::Value() > rand) {
        return;
    }
    Engine::AudioSource* source = audioSource ? audioSource.Get() : PickPresent(randAudio);
    if (!source) {
        return;
    }
    // With the sound off the source still plays, but muted, so turning the sound on midway makes
    // it audible through `SwitchAudioState`.
    source->mute = !SfxManager::AudioEnabled();
    source->Play();
    lastAudio = source;
}

Engine::Routine PlayAudio::PlaySequence() {
    co_await Engine::GameSeconds{delay};
    PlaySound();
    // Without both ends of the pause range there is nothing to wait for, so the sequence ends
    // after one sound even when `loop` is set.
    if (intervalRange.size() < 2) {
        co_return;
    }
    while (true) {
        co_await Engine::GameSeconds{Engine::Random::Range(intervalRange[0], intervalRange[1])};
        if (checkIsPlaying) {
            // Waits out a sound longer than the pause, so that the next doesn't cut into it. If
            // the chance has let nothing play yet, `lastAudio` is empty and the wait ends at once.
            co_await Engine::While{[this] { return lastAudio && lastAudio->IsPlaying(); }};
        }
        // `loop` is read after each pause, so clearing it during play ends the sequence before the
        // next sound.
        if (!loop) {
            co_return;
        }
        PlaySound();
    }
}

void PlayAudio::OnTriggerEnter(Engine::Collider& other) {
    if (played || other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // Set before the draw in `PlaySound`, so an entry that stays silent by chance still uses up
    // the single try.
    played = true;
    PlaySound();
}

void PlayAudio::SwitchAudioState() {
    const bool mute = !SfxManager::AudioEnabled();
    // Follows the same precedence as `PlaySound`: a fixed source, when there is one, is used
    // instead of the random list.
    if (audioSource) {
        audioSource->mute = mute;
        return;
    }
    for (const auto& source : randAudio) {
        if (source) {
            source->mute = mute;
        }
    }
}

Engine::Routine PlayAudio::FadeVolume() {
    co_await Engine::Until{[] { return GameManager::inGameplay; }};
    if (!SfxManager::AudioEnabled()) {
        co_return;
    }
    // The source is checked again each frame because it may vanish between frames. The factor is
    // volume lost per second: from volume 1, a factor of 0.5 takes about two seconds to reach
    // silence.
    while (audioSource && audioSource->volume > 0) {
        audioSource->volume -= decreaseVolumeFactor * Engine::Time::Delta();
        co_await Engine::NextFrame{};
    }
}
