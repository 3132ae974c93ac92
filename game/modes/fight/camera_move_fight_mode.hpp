#pragma once
// The camera of a fight: it frames both fighters, plays its moves at the scene's start and at the run's start, and
// circles the ring once a fighter is knocked out.

#include <cstdint>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Transform;
}  // namespace Engine

/// Replaces the follow camera in a fight level and keeps both fighters in the picture.
class CameraMoveFightMode : public SceneSingleton<CameraMoveFightMode> {
public:
    enum class State : int32_t {
        none = 0,
        startSceneTranslation = 1,
        playMenu = 2,
        startGameplayTranslation = 3,
        gameplay = 4,
        endGameplay = 5,
    };

    float speed = 3;  ///< Follow rate, per second.
    std::vector<Engine::Ref<Engine::Transform>> targets;
    Engine::Curve startSceneTranslationX;  ///< Offset from the fighters over the move's progress 0..1, metres.
    Engine::Curve startSceneTranslationY;
    Engine::Curve startSceneTranslationZ;
    float startSceneTranslationSpeed = 3;
    Engine::Curve startGameplayTranslationX;
    Engine::Curve startGameplayTranslationY;
    Engine::Curve startGameplayTranslationZ;
    float startGameplayTranslationSpeed = 3;
    Engine::Vec3 deltaLookAt;  ///< Metres from the fighters' centre to the point looked at.
    std::vector<BoardManager::Board> waitOnBoards;
    State state = State::none;
    bool freezeAnimation = true;  ///< Holds the scene-start move at its first offset.

    float currentSpeed = 0;
    Engine::Vec3 deltaPos;
    bool isTargetInitialized = false;
    float cameraAnimationFactor = 0;  ///< 0..1.01, progress of a move.
    Engine::Vec3 targetPos;

    /// The knock-out's view: the camera circles the fight.
    void EnableFinalCutscene(Engine::Transform* node);
    void SetTarget(Engine::Transform& node);
    /// The centre of the targets; throws `Engine::MissingObject` when one has gone.
    Engine::Vec3 GetTargetPos() const;

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    Engine::Routine StartCoro();
    bool TakeTargets();
    void PlaceCamera();
    void AdvanceMove(const Engine::Curve& x, const Engine::Curve& y, const Engine::Curve& z, State next);
    void Follow();
};
