#pragma once
// Pooled one-shot effects by type at a position: vehicles, ragdolls and level objects ask here for sparks, hits,
// debris and splashes instead of making effects of their own.

#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Transform;
}
class ParticleBuffer;

class ParticleController : public Engine::Component {
public:
    /// Stored in authored fields of level objects, so the numbers never change.
    enum class Type : int32_t {
        sparkles = 0,
        finishParticle = 1,
        destroyParticles = 2,
        hitParticles = 3,
        shredderParticles = 4,
        explosionWall = 5,
        waterSmallSplash = 6,
    };

    /// Indexed by Type; an element may be absent.
    std::vector<Engine::Ref<ParticleBuffer>> particleBuffers;

    /// The scene's controller, found when the cache is empty; null when there is none.
    static ParticleController* Instance();

    void ShowParticle(Engine::Vec3 position, Type type, Engine::Color color);
    void ShowParticle(Engine::Vec3 position, Type type);
    void ShowParticle(Engine::Vec3 position, Type type, int emitCount);
    /// Shows only when at least `minInterval` game seconds passed since the last such show of any type.
    void ShowParticle(Engine::Vec3 position, Type type, int emitCount, float minInterval);
    void EnableEmission(Engine::Vec3 position, Type type);
    void DisableEmission(Type type);
    void PlayParticles(Engine::Vec3 position, Type type);
    void PlayParticles(Engine::Vec3 position, Type type, const Engine::Transform& lookAt);
    void PlayParticles(Engine::Vec3 position, Engine::Quat rotation, Type type);
    void StopParticles(Type type, bool clear);

    /// The pool of a type; null when it is absent.
    ParticleBuffer* Buffer(Type type) const;

private:
    double lastShowTime_ = -1e9;  ///< Game seconds of the last rate-limited show.
};
