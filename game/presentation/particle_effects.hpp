#pragma once
// Small particle helpers of the scenes: a switch for a fixed group of effects (a burning vehicle, coin pick-ups),
// the ramp take-off and impact effects of a level, and effects that emit while the screen is held.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class ParticleSystem;
class SceneObject;
}  // namespace Engine

/// Plays and stops every particle system of its object and below it together.
class ParticlesEnabler : public Engine::Component {
public:
    static constexpr const char* DisableObjectInvoke = "DisableObject";

    bool disableObjectAtAwake = true;
    bool startParticlesAtStart = false;

    void EnableParticles();
    void DisableParticles();
    /// `disableDelay`: game seconds before the object is hidden, when `disbaleObject`.
    void DisableParticles(bool disbaleObject, float disableDelay);
    void DisableAndClearParticles();
    void DisableAndClearParticles(bool disbaleObject, float disableDelay);
    void SetColor(Engine::Color color);
    void DisableObject();

    bool IsEnabled() const { return isEnabled_; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Collect();
    void Hide(bool disbaleObject, float disableDelay);

    std::vector<Engine::Ref<Engine::ParticleSystem>> particles_;
    bool inited_ = false;
    bool isEnabled_ = false;
};

/// The level's ramp take-off effects and the models of ground, water and lava impacts.
class ParticlesManager : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> rampParticles;
    Engine::Ref<Engine::SceneObject> hitGroundParticle;  ///< Copied into the scene at an impact.
    Engine::Ref<Engine::SceneObject> hitWaterParticle;
    Engine::Ref<Engine::SceneObject> hitLavaParticle;

    static ParticlesManager* Instance();

    void PlayRampParticles();
    /// At most one impact per `interval` real seconds; 0 shows every one. `scale` is not used.
    void ShowHitGroundParticles(Engine::Vec3 position, Engine::Quat rotation, float scale, float interval);

private:
    double groundParticleTime_ = 0;  ///< Real seconds since start before which no impact shows.
};

/// Emits from every particle system below it while the screen is held.
class ParticlesOnInput : public Engine::Component {
protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void SetEmission(bool on);

    std::vector<Engine::Ref<Engine::ParticleSystem>> particles_;
};
