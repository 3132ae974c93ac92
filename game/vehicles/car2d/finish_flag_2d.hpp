#pragma once
// The flag pole at the end of a 2D track, and the triggers that score the stars.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

class AnimatedObject;

/// The finish pole of a 2D track: its flag rides up and down with the car as it comes in, and the height at which
/// the car hits the pole earns one to three stars.
class FinishFlag2D : public Engine::Component {
public:
    static inline int ReachedStars = 0;  ///< Stars reached in this run.

    std::vector<Engine::Ref<Engine::SceneObject>> flagFrames;
    float flagFrameSpeed = 1;  ///< Waving cycles a second.
    Engine::Ref<Engine::Transform> flagParent;
    float flagMoveSpeed = 5;
    float minLocalFlagY = 0;
    float maxLocalFlagY = 100;
    Engine::Ref<Engine::Transform> positionStar1;
    Engine::Ref<Engine::Transform> positionStar2;
    Engine::Ref<Engine::Transform> positionStar3;
    std::vector<Engine::Ref<AnimatedObject>> animsStar1;
    std::vector<Engine::Ref<AnimatedObject>> animsStar2;
    std::vector<Engine::Ref<AnimatedObject>> animsStar3;

    float GetLocalTargetY(bool overrideByStarPos) const;
    void OnFlagHittedEvent();
    void OnFlagForceStarsEvent(int reachedStars);

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    static void Play(const std::vector<Engine::Ref<AnimatedObject>>& anims);

    bool useFlagFrames = false;
    int flagFramesLength = 0;
    float steepFactor = 1;
    float timeFactor = 0;
    Engine::Ref<Engine::Transform> targetParent;
    Engine::Ref<Engine::Transform> flagParentParent;
    bool useMoveAnim = false;
    Engine::Vec3 targetLocalPos;
    bool useStarHitPosition = false;
    float startHitPosition = 0;
};

/// A trigger on the finish pole: the car's hit scores stars by its height, a fixed number, or one more.
class FinishFlagTrigger2D : public Engine::Component {
public:
    static inline Engine::Event<> OnFlagHittedEvent;
    static inline Engine::Event<int> OnFlagForceStarsEvent;

    Engine::AuthoredEvent<> OnFlagHitEvent;
    bool increaseStarsCount = false;
    int forceReachStars = 0;

    void FlagHitted();

protected:
    void OnCreate() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;

private:
    bool wasHitted = false;
};
