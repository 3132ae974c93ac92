#pragma once
// A second camera that films the rider instead of the follow camera: it chases the rider's body from a fixed
// offset, opens with a short camera move (on a level's first attempt, a fly-over from the level's target to the
// player), may tilt upward a while after the jump, and hands back to the follow camera at the finish or stays
// and drifts out.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Camera;
class Canvas;
class Transform;
}  // namespace Engine

/// Films the rider from its own point of view.
class CameraPOV : public Engine::Component {
public:
    bool waitForSplashScreen = false;
    bool disableObjectOnInput = false;  ///< The first touch switches the whole camera off.
    float speed = 3;                    ///< Chase rate, per second.
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Transform> trans;
    Engine::Vec3 delta;  ///< Offset from the target, metres.
    bool dontSwitchToNormalCamAtGameplayEnd = false;
    bool rotateToUpAfterHit = false;
    float rotateToUpAfterHitSpeed = 1;     ///< Of the tilt blend, per second.
    float rotateToUpAfterHitDelay = 1.7f;  ///< Game seconds after the jump.
    float hitTime = -1;                    ///< -1: not yet.
    Engine::Vec3 afterHitRotationEuler{75, 0, 0};
    Engine::Vec3 afterHitDelta;
    Engine::Vec3 afterFinishDelta;
    float afterFinishFOV = 100;            ///< Degrees.
    float finishFOVChangeSpeed = 8;        ///< Degrees per real second, decaying.
    float finishDeltaChangeSpeed = 0.66f;  ///< Metres per real second, decaying.
    Engine::Quat defaultRotation;
    Engine::Quat afterHitRotation;
    float afterHitRotationFactor = 0;
    std::vector<uint8_t> playAnimFromSceneTargetToPlayerOnFirstAttemptAtLevelIndex;  ///< By level index, 1 yes.
    bool playAnimFromSceneTargetToPlayer = false;
    std::vector<Engine::Ref<Engine::Canvas>> playAnimFromSceneTargetToPlayerCanvasToDisabled;
    Engine::Vec3 startCameraDelta0{12, 1, 0};
    Engine::Vec3 startCameraDelta1{0, 1, -4};
    float startCameraAnimSpeed = 6;
    Engine::Ref<Engine::Camera> myCam;
    bool finishState = false;
    bool allwaysLookAtTargetAndIgnoreFixedRotationAfterStartRotation = false;
    std::vector<BoardManager::Board> waitOnBoards;
    float startRotattionFactor = 0;  ///< Progress of the opening, 0 to 1.01.
    bool lerpToNormalRotation = false;

    bool Chasing() const { return chasing_; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool FindTarget();
    void SetCanvases(bool enabled);
    bool WaitingOnBoard() const;
    bool Finish(float unscaledDt);
    void AdvanceTilt(float dt);
    Engine::Routine StartSequence();
    Engine::Routine Opening();

    bool chasing_ = false;  ///< The per-frame work is on.
};
