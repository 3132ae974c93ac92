#pragma once
// The train's sounds: the rails rumble faster as it speeds up, and after the jump it sounds its horn with a puff
// of steam.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class AnimationState;
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace Engine

class RearWheelDrive;

/// Sits on the train vehicle. Plays whatever the effects switch says, like the vehicle's engine.
class TrainSfx : public Engine::Component {
public:
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Ref<Engine::AudioClip> trainLoopAtRails;
    Engine::Ref<Engine::AudioSource> trainLoopAtRailsSource;
    std::vector<Engine::Ref<Engine::AudioClip>> trainHorns;
    std::vector<Engine::Ref<Engine::AudioSource>> trainHornsSources;
    Engine::Ref<Engine::AnimationPlayer> locoAnim;
    float locoAnimMultiplier = 0.1f;  ///< Animation speed per m/s.
    bool updateLocoAnim = false;
    Engine::Ref<Engine::ParticleSystem> hornParticle;
    bool useHornParticlePattern = false;
    std::vector<Engine::Curve> hornParticleAnimPattern;  ///< One per horn: steam while above 0.5, over seconds.
    bool updatePlayingLoop = true;
    bool playingLoop = false;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    float Speed() const;
    void UpdateRailLoop();
    Engine::AnimationState* LocoState() const;
    Engine::Routine Horn(float delay);
};
