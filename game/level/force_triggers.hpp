#pragma once
// Zones that set scenery in motion once, when the vehicle first drives in: crates thrown up, a shelf that falls,
// fireworks, bodies added or released, and a change of the vehicle's own body.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AudioSource;
class Body;
class Collider;
class ParticleSystem;
class SceneObject;
}  // namespace Engine

/// What the one-shot zones share: armed until a collider on the vehicle layer enters, then spent for the run.
class OneShotVehicleZone : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    virtual void Fire(Engine::Collider& /*other*/) {}

    bool triggered_ = false;
};

/// Listed bodies become dynamic and get one velocity change.
class TriggerAddForce : public OneShotVehicleZone {
public:
    std::vector<Engine::Ref<Engine::Body>> rigidsToAddForce;
    Engine::Vec3 forceToAdd;  ///< m/s, an instant change.

    void AddForce();

protected:
    void Fire(Engine::Collider& other) override;
};

/// Listed bodies are shown and thrown up and forward with a spin; particles and sounds go off one after another.
class TriggerActivateParticleAndAddForce : public OneShotVehicleZone {
public:
    std::vector<Engine::Ref<Engine::Body>> rigidsToAddForce;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particlesToEnabled;
    Engine::Vec2 particleInterval{0, 0.1f};  ///< Game seconds between two.
    std::vector<Engine::Ref<Engine::AudioSource>> audioToPlay;
    Engine::Vec2 audioInterval{0, 0.1f};  ///< Game seconds between two.
    std::vector<Engine::Ref<Engine::SceneObject>> disableObjects;

    static constexpr Engine::Vec2 kThrowRange{10, 50};  ///< m/s.

protected:
    void Fire(Engine::Collider& other) override;

private:
    Engine::Routine ForceCoro();
    Engine::Routine ParticleCoro();
    Engine::Routine AudioCoro();
};

/// Bodies released, bodies added, objects shown and hidden, and the entering body changed.
class TriggerRigidbody : public OneShotVehicleZone {
public:
    std::vector<Engine::Ref<Engine::Body>> enableRigidbodies;
    std::vector<Engine::Ref<Engine::SceneObject>> addRigidbodies;
    std::vector<Engine::Ref<Engine::SceneObject>> enableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> disableObjects;
    bool changeMass = false;
    float newMass = 1;  ///< kg.
    bool changeVelocity = false;
    Engine::Vec3 newVelocity{0, 1, 0};
    bool changeDrag = false;
    float newDrag = 0;
    bool changeAngularDrag = false;
    float newAngularDrag = 0.05f;

protected:
    void Fire(Engine::Collider& other) override;
};
