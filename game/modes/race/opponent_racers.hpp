#pragma once
// The opponents of the path race: forward racers at a fixed speed that weave along a sideways curve, may wait for
// the player at a trigger and resume after a revive; backwards racers that drive the route toward the player. Also
// the end points handed to finishers and the helpers that place scenery along the route.

#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/modes/gameplay_anim_controller.hpp"

namespace Engine {
class Collider;
class Body;
class SceneObject;
}  // namespace Engine

/// What a forward and a backwards opponent share: the sideways curve and the wait at a trigger.
class OpponentRacerBase : public BaseAnimController {
public:
    Engine::Ref<Engine::Collider> delayCollider;  ///< When set, the opponent waits there for the player.
    float speedUpgradeLevel = 0.5f;
    float speedMultiplierFactor = 1;
    Engine::Curve localPosX = Engine::Curve::EaseInOut(0, 0, 1, 0);  ///< Sideways offset over the clip.
    float targetPosLerpSpeed = 6;
    Engine::Vec3 targetLocalPos;
    bool editorShowGizmos = false;
    bool editorGizmosAlways = false;
    static constexpr int gizmosSteeps = 1000;
    float t_startTime = 0;
    float t_endTime = 0;
    float t_speed = 0;
    float t_time_calculated = 0;
    float t_time_ride = 0;

    bool itsOpponent() const override { return true; }
    float GetLocalPosShiftInX(float percentage) const { return localPosX.Evaluate(percentage); }
    /// The progress shown on the distance bar; never goes down.
    float DelayedCurrentNormalizedTime();
    /// Releases a waiting opponent; called by the level's trigger.
    void TriggerDelay();
    void OnAnimStop(bool gameWinStatus) override;

protected:
    /// Starts racing from `clipTime` at the opponent's own constant speed, backwards when `reverse`.
    void Race(float clipTime, bool reverse);
    /// Eases the player object toward the sideways curve at the current progress.
    void FollowSideCurve(float sign);
    void PlaceSideways(float percentage, float sign);
    bool Waits() const;

    float resumeTime_ = 0;  ///< Clip seconds to race from.

private:
    float delayDistance_ = -1;
    float lastDelayedTime_ = -1;
};

/// A forward opponent.
class OpponentGameplayAnimController : public OpponentRacerBase {
public:
    float opponentReviveTime = 0;  ///< Clip seconds to resume from; -999: the opponent was out.

    void GameplayStart() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};

/// An opponent that drives the route in reverse toward the player, like oncoming traffic; not ranked.
class OpponentGameplayBackwardsAnimController : public OpponentRacerBase {
public:
    bool itsBackwards() const override { return true; }
    void GameplayStart() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};

/// Hands out the end points to racers that finish.
class GameplayEndPositions : public SceneSingleton<GameplayEndPositions> {
public:
    static inline bool IsAvailable = false;
    std::vector<Engine::Ref<Engine::Component>> endAnimations;  ///< Animation players started at the first arrival.
    std::vector<Engine::Ref<Engine::Transform>> positionPoints;
    bool itsFirstPosition = true;
    int currentIndex = 0;

    /// The next finisher's end point.
    Engine::Vec3 GetPositionForOpponent(bool itsPlayer);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Places its object at a point along the route (0..100), with an offset.
class GameplayAnimPositioner : public Engine::Component {
public:
    bool useGameplayStartTime = false;
    float position = 0;
    Engine::Vec3 addLocalPos;
    Engine::Vec3 addLocalRot;
    float gameplayStartTime = 0;

    void UpdateTransform();
    void UpdateTransform(float position0100, float posX, float rotY);
};

/// Lines up its positioner children along the route.
class GameplayAnimPositionerGroup : public Engine::Component {
public:
    float startPosition = 0;
    float positionGap = 5;
    std::string message =
        "Global use 0-100 to set pos/rot accordingly to 'gameplay anim' road!\nNon-global use 0-1 to set pos/rot "
        "accordingly to all childs!";
    bool usePosCurve = true;
    bool usePosCurveAsGlobal = true;
    float posCurveMultiplier = 1;
    float posCurveAdd = 0;
    Engine::Curve posX = Engine::Curve::Linear(0, 0, 100, 0);
    bool useRotCurve = false;
    bool useRotCurveAsGlobal = true;
    float rotCurveMultiplier = 1;
    float rotCurveAdd = 0;
    Engine::Curve rotY = Engine::Curve::Linear(0, 0, 100, 0);
    bool useRotRandom = false;
    float minRotY = -25;
    float maxRotY = 25;

    void UpdateGroup();
};
