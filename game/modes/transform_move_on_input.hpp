#pragma once
// The path race's sideways steering: the primary pointer moves the player's vehicle along its local x inside a band
// and yaws it while it moves. Beside it: a track zone that changes the band while the vehicle passes, a per-level
// band, a slider that shows the steering position, and the ride clips' speed from the racer's speed.

#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class AnimationPlayer;
class Collider;
class Slider;
class Transform;
}  // namespace Engine
class AnimatedObject;
class BaseAnimController;
class GuiRectAnim;
class RearWheelDrive;

class TransformMoveOnInput : public Engine::Component {
public:
    Engine::Curve multipierByVelocity{{{0, 0.25f, 0, 0}, {75, 0.8f, 0, 0}, {200, 0.8f, 0, 0}}};
    float multipierByVelocityMultiplier = 1;
    float moveRangeMinMax = 5;  ///< Half-width of the band in local x.
    bool moveUseLocalSpeed = false;
    Engine::Curve moveByVelocity{
        {{0, 0, 0, 0}, {5, 0, 0, 0}, {10, 0.1f, 0, 0}, {15, 0.25f, 0, 0}, {20, 0.5f, 0, 0}, {25, 1, 0, 0}}};
    float globalMoveSpeedMultiplier = 1;
    bool useViewport = true;  ///< Absolute mode: the pointer's screen x sets the target. Else drag mode.
    float useViewportPercentage = 0.7f;
    float moveSpeedViewport = 5;
    float moveSpeed = 10;
    float externalMoveSpeedFactor = 1;
    float levelMoveSpeedFactor = 1;
    bool canRotate = true;
    bool rotUseLocalSpeed = false;
    Engine::Curve rotByVelocity = Engine::Curve::Linear(0, 1, 1, 1);
    float globalRotSpeedMultiplier = 1;
    float rotateFactor = 5;
    float rotateSpeed = 24;
    float rotateRestoreSpeed = 14;
    float rotateRangeMinMin = 15;  ///< Yaw limit, ± degrees.
    bool useAxisZ = false;
    float multiplierAxisZ = 0.5f;

    // Run state.
    float moveTarget = 0;
    Engine::Vec3 lastPosition;
    Engine::Vec3 lastLocalPosition;
    float lastSpeed = 0;
    float lastLocalSpeed = 0;
    float positionFixedDelta = 0;
    float rotateTarget = 0;
    float lastMousePosX = 0;
    float currentMouseFixedDeltaX = 0;
    bool wasInputDown = false;
    bool isEnabled = false;

    static inline bool CanMove = false;
    static inline Engine::Event<TransformMoveOnInput*> OnInitEvent;
    /// Target, current and rotation factors, each in [-1, 1].
    static inline Engine::Event<float, float, float> OnTargetAndCurrentAndRotateFactorsEvent;

    /// The pointer in [0, 1] of the screen, x mapped over the band's share of the width.
    Engine::Vec2 MouseViewportPos() const;
    static bool IsPointerOverCanvas();
    void InputDown(bool ignoreCheckPointerDown);
    void InputUp() { wasInputDown = false; }
    float GetSpeedMultiplier() const;
    float GetMoveMultiplier() const;
    float GetRotMultiplier() const;

    void GameplayStart();
    void GameplayStop() { Stop(); }
    void JumpEvent() { Stop(); }
    void GameplayEndPositionReady() { Stop(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Stop();
    void Rotate(float dt);
};

/// A zone on the track that narrows or widens the steering band while the vehicle passes.
class TransformMoveCustomArea : public Engine::Component {
public:
    float distanceToGetTarget = 2;
    float exitDistanceToGetDefault = 1;
    float targetMoveRangeMinMax = 2;
    float targetSpeedMultiplier = 1;
    int triggerCount = 0;
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Ref<TransformMoveOnInput> tmoi;
    float defaultMoveRangeMinMax = 0;
    float defaultSpeedMultiplier = 1;
    bool isReady = false;
    bool wasEnter = false;
    bool wasExit = false;

    void Init();

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static bool Counts(Engine::Collider& other);
    Engine::Routine LerpByTargetDistance(bool restore);
    void Apply(float range, float multiplier);
};

/// The steering band and speed factor of one level.
class TransformMoveCustomPerLevel : public Engine::Component {
public:
    float moveRangeMinMax = 9;
    float moveSpeedFactor = 1;
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Ref<TransformMoveOnInput> tmoi;

    void SelectedCar(const NewCarCounterManager::CarSettings& car);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Apply();
};

/// A slider that shows the steering position, with hint animations on the menus.
class TransformMoveSliderUI : public Engine::Component {
public:
    bool hideWhenMoveDisbaled = true;
    std::vector<Engine::Ref<GuiRectAnim>> hideGuiAnims;
    bool useCurrentValue = true;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Transform> sliderIconToRevert;
    std::vector<Engine::Ref<GuiRectAnim>> tutorialGuiAnims;
    std::vector<Engine::Ref<AnimatedObject>> tutorialAnims;
    Engine::Vec3 sliderIconDefPos;
    bool revertSliderIconPos = false;
    bool isInSimpleTutorial = false;

    void Init(TransformMoveOnInput* steering);
    void OnTargetAndCurrentAndRotateFactors(float targetFactor, float currentFactor, float currentRotateFactor);
    void BoardShow(BoardManager::Board board);
    void GameplayStop();
    void SimpleTutorialSecondTutorialSteep(int step);
    void SimpleTutorialHideTutorial();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowPanels(bool shown, bool tutorialToo);
    void StopTutorialTweens();
    bool listensToBoards_ = false;
};

/// Plays the rider's looping ride clips at a speed taken from the racer's or the vehicle's speed.
class SingleAnimSpeedController : public Engine::Component {
public:
    struct AnimParameters {
        std::string animName;
        float animSpeedMultiplier = 1;
        float maxAnimSpeed = 3;
        float currentAnimSpeed = 0;
        float unclampedAnimSpeed = 0;

        void SetSpeed(Engine::AnimationPlayer& player, float speed);
    };

    Engine::Ref<Engine::AnimationPlayer> anim;
    std::vector<AnimParameters> anims = {
        {"RideLoop"}, {"RideFastLoop"}, {"RideFastLeft"}, {"RideFastRight"}};
    bool usePlayerLocalSpeed = false;
    Engine::Vec3 playerLocalSpeed;
    Engine::Ref<BaseAnimController> playerAnimController;
    bool useRearWheelDrive = false;

    void PlayerStart(BaseAnimController* racer);
    void PlayerStop(BaseAnimController* racer);
    void PlayerGameplayChangeSpeed(BaseAnimController* racer, float speed);
    void OnStartGame();
    void OnCarJump();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};
