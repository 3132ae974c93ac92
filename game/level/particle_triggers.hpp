#pragma once
// Volumes and vehicle parts that splash, dust and spark when something touches them, and the ramp-edge marker.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AudioSource;
class Collider;
struct Collision;
class ParticleSystem;
class SceneObject;
}  // namespace Engine

/// A water surface or the like: whatever falls in splashes, with a water sound, at most once per interval.
class TriggerParticle : public Engine::Component {
public:
    bool waterParticle = false;   ///< Copy the scene's water-hit effect.
    bool waterParticle2 = false;  ///< Show the pooled small splash.
    bool playWaterSound = false;  ///< For colliders with a body.
    bool playWaterSoundForce = false;  ///< For every counted collider.
    float startWaterSoundTime = 0;     ///< Seconds into the sound.
    bool workOnlyWithCarOrCharacer = false;
    bool onlyOnce = false;  ///< Switch the collider off after the first effect.
    float intervalParticle = 0.2f;  ///< Seconds between effects.
    float t = 0;                    ///< Seconds since the scene loaded before which no effect is made.
    std::vector<Engine::Ref<Engine::AudioSource>> particleAudio;  ///< Played in turn.
    int audioIndex = 0;
    float delayComponent = 2;  ///< Seconds after the scene loaded during which it is deaf.

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Effects(Engine::Collider& collider, Engine::Vec3 position);
    static void StopSimpleCamera();
};

/// Leaves a copy of an effect where the vehicle crosses it, at most once per interval of real time.
class ShowParticleOnTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> particleTemplate;
    float scaleFactor = 1;
    float interval = 1;  ///< Real seconds.
    float showTime = 0;  ///< Real seconds since start-up before which no copy is made.

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// Marks the ramp's edge: the vehicle turns the camera to the jump there and the ramp sparkles.
class ShowParticleTrigger : public Engine::Component {};

/// On the vehicle: a spark effect at the point of each hit during a run.
class VehicleParticle : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> hitParticle;  ///< Used in turn.
    int hitParticleCounter = 0;
    float hitParticleInterval = 0;  ///< Real seconds since start-up of the last effect.

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};
