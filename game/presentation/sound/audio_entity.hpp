#pragma once
// A sound entry of a scene component (a voice line, a hole's gurgle): the clip and how to play it. It makes its
// own audio source on first play and keeps it.

#include "engine/core/object.hpp"

namespace Engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace Engine

/// One clip, played on a source of its own.
class AudioEntity {
public:
    Engine::Ref<Engine::AudioClip> clip;
    Engine::Ref<Engine::AudioSource> audioSource;  ///< Made on first play.
    float delay = 0;                               ///< Real seconds before it starts.
    bool loop = false;
    bool sfx3d = false;  ///< Heard from where its object is: full within 1 m, silent beyond 40 m.

    /// Plays on a source added to `parent`; a pitch of 0 or less and a negative volume keep the source's.
    void Play(Engine::SceneObject& parent, float pitch, float volume);
    /// Plays on a source of a new object "audio tmp" at the world origin.
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    Engine::AudioSource& MakeSource(Engine::SceneObject& parent);
};
