#pragma once
// The speed lines that stream past the vehicle on the ramp.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class ParticleSystem;
}  // namespace Engine

/// Streams speed lines behind the vehicle, thicker the faster it goes.
class SpeedParticlesController : public Engine::Component {
public:
    Engine::Ref<Engine::Body> bodyRigid;
    Engine::Ref<Engine::ParticleSystem> particle;  ///< Its own effect; found on the object when not set.
    float emissionFactor = 1;                      ///< Particles a second per m/s.

    static SpeedParticlesController* Instance();
    void ShowParticle();
    void HideParticle();
    /// Thins the lines out over the next frames.
    void FadeOutParticle();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Routine FadeOut();
    void SetRate(float perSecond);
};
