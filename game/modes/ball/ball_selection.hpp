#pragma once
// The balls of a ball level: one a pre-run button, the choice kept across the runs of a level, the kick's settings
// per level, and the canvas objects and colours that follow the chosen ball.

#include <string>
#include <vector>

#include "engine/core/gradient.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class ParticleSystem;
class SceneObject;
}  // namespace Engine

class BallController;
class RagdollController;

/// The balls of a level, one for each choice button of the pre-run board; the chosen one is what the rider kicks.
class BallSelection : public Engine::Component {
public:
    static inline int currentIndex = 0;    ///< The chosen ball; survives reloads.
    static inline int lastLevelIndex = 0;  ///< The level it was chosen in; survives reloads.

    std::vector<Engine::Ref<BallController>> balls;
    Engine::Ref<RagdollController> ragdollController;

    void Initialize();
    void SelectBall(int index);
    BallController* Chosen() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleButtonDown(int index);
    void HandleButtonUnlock(int index);
    void HandleStartJump();
    void HandleStartGame();
};

/// A character's kick per level: the tap animation, the wait before the kick, and the balls to kick.
class SelectedCharacterController : public Engine::Component {
public:
    struct CharacterSettings {
        std::string onTapAnimationsPerLevel;  ///< The rider's tap animation.
        float kickDelay = 0.5f;               ///< Game seconds.
        Engine::Ref<BallSelection> ballSelectionsPerLevel;
    };

    std::vector<CharacterSettings> settings;  ///< One a level index.

protected:
    void OnCreate() override;
};

/// Canvas objects and effect colours that follow the chosen ball.
class UIBallActivator : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> listObjects;  ///< One a ball id.
    std::vector<Engine::Ref<Engine::ParticleSystem>> shredderParticle;
    std::vector<Engine::Gradient> gradients;  ///< One a ball id.

    void Apply(int id);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
};
