#pragma once
// One pool of a frequent effect (sparks, hits, debris): copies of one authored effect made when the scene starts,
// reused in turn, so that a show only moves, wakes and emits an existing effect.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace Engine

class ParticleBuffer : public Engine::Component {
public:
    /// The pool's first element and the model of the others; it keeps its place in the scene.
    Engine::Ref<Engine::ParticleSystem> firstParticle;
    int particlesBufforCount = 100;  ///< Pool size; 0 or less leaves the pool empty.
    int singleEmitCount = 1;         ///< Particles emitted by a show without a count.

    void ShowParticle(Engine::Vec3 position, Engine::Color color);
    void ShowParticle(Engine::Vec3 position);
    void ShowParticle(Engine::Vec3 position, int emitCount);
    /// Moves the next element there and switches its continuous emission on.
    void EnableEmission(Engine::Vec3 position);
    void DisableEmission();
    void PlayParticles(Engine::Vec3 position);
    /// Turned to face `lookAt`, world up as up.
    void PlayParticles(Engine::Vec3 position, const Engine::Transform& lookAt);
    void PlayParticles(Engine::Vec3 position, Engine::Quat rotation);
    /// Stops every playing element; `clear` also removes its live particles and hides it.
    void StopParticles(bool clear);

    /// Elements in pool order.
    int Size() const { return static_cast<int>(particleSystems_.size()); }
    Engine::ParticleSystem* Element(int index) const;
    int BufferIndex() const { return bufferIndex_; }

protected:
    void OnStart() override;

private:
    /// The element at the index, woken and moved; null when the pool is empty. Advances the index.
    Engine::ParticleSystem* Next(Engine::Vec3 position);

    std::vector<Engine::Ref<Engine::SceneObject>> particleObjs_;
    std::vector<Engine::Ref<Engine::Transform>> particleTrans_;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems_;
    int bufferIndex_ = 0;
};
