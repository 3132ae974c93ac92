#pragma once
// Companions of the curve tween: a row started with staggered offsets, tweens that play on some screens only, a
// hint that grows while the player is idle, and a shadow that follows the height of what casts it.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class CanvasGroup;
class Transform;
}  // namespace Engine
class AnimatedObject;
class DisableObjectBehindPlayer;
class GuiRectAnim;

/// Starts its tweens with start offsets of `deltaOffset` apart, so a row ripples.
class AnimatedObjectDeltaOffset : public Engine::Component {
public:
    float deltaOffset = 0.1f;  ///< Curve seconds between neighbours.
    std::vector<Engine::Ref<AnimatedObject>> anims;

protected:
    void OnStart() override;
};

/// Plays its tweens while one of `enableOnBoards` is the screen shown, and stops them on the others.
class AnimatedObjectStateEnabler : public Engine::Component {
public:
    bool runOnCreate = false;
    bool playOnlyOnce = false;  ///< Reacts to no screen after its first stop.
    bool reverseEnableListBoardAction = false;
    std::vector<BoardManager::Board> enableOnBoards;
    std::vector<Engine::Ref<AnimatedObject>> anims;
    float disableDelay = 0;  ///< Game seconds.
    bool disableLoop = false;
    float endAnimSpeedValue = -1;       ///< A new speed when stopping; below 0.0001 none.
    float endAnimSpeedMultiplier = -1;  ///< Multiplies the speed when stopping; below 0.0001 none.
    bool useReverseAnimations = false;
    bool disableAnim = false;
    bool setToStartPos = false;
    bool setToEndPos = false;
    bool disableObjectsBehindPlayer = false;
    std::vector<Engine::Ref<DisableObjectBehindPlayer>> objectsBehindPlayer;

    int EnabledState() const { return isEnabledState_; }

    void OnBoardShow(BoardManager::Board board);
    void DoEnable();
    void DoDisable() { DoDisable(0); }
    void DoDisable(float delay);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    int isEnabledState_ = -1;  ///< -1 not set yet, 0 stopped, 1 playing.
};

/// Lets a tween's movement grow while nobody touches the screen, as a hint.
class IncreasePositionMultiplier : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> startAreaPoint;  ///< With `endAreaPoint`: the box the object must stay in.
    Engine::Ref<Engine::Transform> endAreaPoint;
    float idleTimeToStart = 5;  ///< Game seconds without input before it grows.
    float targetPositionCurveMultiplier = 2;
    float increaseSpeed = 1;  ///< A game second.
    float decreaseSpeed = 1;

    void StartTime();
    bool IsIncreasing() const { return isIncreasing_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Engine::Ref<GuiRectAnim> guiAnim_;
    Engine::Ref<AnimatedObject> anim_;
    float startPositionCurveMultiplier_ = 1;
    double startIncreaseTime_ = 0;  ///< Game seconds.
    bool inited_ = false;
    bool isIncreasing_ = false;
    bool checkingTime_ = false;
};

/// A UI shadow that shrinks and fades as what casts it comes down to it, and grows and fades as it rises.
class AnimatedShadow : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTrans;
    float bottomScaleFactor = 0.5f;
    float upperScaleFactor = 2;
    Engine::Curve bottomAlphaCurve = Engine::Curve::Linear(0, 0, 1, 1);
    Engine::Curve upperAlphaCurve = Engine::Curve::Linear(0, 1, 1, 0);

    float Factor() const { return factor_; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::CanvasGroup> canvasGroup_;
    Engine::Vec3 transDefPos_;
    Engine::Vec3 transDefScale_;
    float factor_ = 1;
    float maxDist_ = 0;
    float shift_ = 0;
    bool ready_ = false;
};
