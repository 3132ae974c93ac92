/*
 * Makes an entry's audio source on demand and starts, stops and queries it. Both ways of playing
 * ask the sound setting first and build the source through the same helper, while stopping and
 * querying do nothing for an entry that has no source yet.
 */
#include "game/presentation/sound/audio_entity.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(AudioEntity, Engine::NoBase, FIELDS(clip, delay, loop, sfx3d));

// Clip, loop and 3D settings are copied while the source is being made, so later changes to the
// entry's fields don't reach a source it already has, and a different `parent` doesn't move it.
Engine::AudioSource& AudioEntity::MakeSource(Engine::SceneObject& parent) {
    if (!audioSource) {
        auto& source = parent.AddComponent<Engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = clip;
        source.loop = loop;
        if (sfx3d) {
            source.spatialBlend = 1;
            source.rolloffMode = Engine::RolloffMode::Linear;
            source.minDistance = 1;
            source.maxDistance = 40;
        }
        audioSource = &source;
    }
    return *audioSource;
}

void AudioEntity::Play(Engine::SceneObject& parent, float pitch, float volume) {
    if (!SfxManager::AudioEnabled()) {
        return;
    }
    Engine::AudioSource& source = MakeSource(parent);
    if (pitch > 0) {
        source.pitch = pitch;
    }
    // Zero is a real volume here but not a real pitch, hence the two different comparisons.
    if (volume >= 0) {
        source.volume = volume;
    }
    source.PlayDelayed(delay);
}

void AudioEntity::Play() {
    if (!SfxManager::AudioEnabled()) {
        return;
    }
    if (!audioSource) {
        auto& holder = Engine::SceneObject::Create("audio tmp");
        holder.transform().SetPosition({0, 0, 0});
        MakeSource(holder);
    }
    audioSource->PlayDelayed(delay);
}

void AudioEntity::Stop() {
    if (audioSource) {
        audioSource->Stop();
    }
}

bool AudioEntity::IsPlaying() const {
    return audioSource && audioSource->IsPlaying();
}
