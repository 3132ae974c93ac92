#pragma once
// Obstacles and props of the track that move by themselves: sliders, shuttles, rockers, spinners, swings and
// one-shot animations.

#include <string>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class Collider;
class Transform;
}  // namespace Engine

/// A barrier or platform that slides in a straight line, at once, with the run, at the first release of the
/// finger, when the vehicle drives into its zone, or when told to.
class MoveObject : public Engine::Component {
public:
    float speed = 1;  ///< m/s of game time.
    bool useEndPos = false;
    Engine::Vec3 endPosVector;  ///< World end position.
    Engine::Vec3 moveVector;    ///< Direction; its length also caps each frame's step.
    bool moveOnlyInGameplay = false;
    bool moveOnTouchUp = false;
    bool moveOnTrigger = false;
    bool moveOnPlay = false;
    bool forceDontWaitingForGameplay = false;

    void Play() { moveOnPlay = false; }
    /// Lets `moveVector` die away at `factor` per second, then stops.
    void Stop(float factor);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool waitingForGameplay = false;
    bool stopping = false;
    float stoppingFactor = 0;
    Engine::Vec3 currentPos;
};

/// Slides across to its mirror place in x.
class MoveObject2D : public Engine::Component {
public:
    float speed = 0;  ///< m/s of game time.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Vec3 targetPos;
    Engine::Vec3 currentPos;
};

/// Shuttles to and fro between its place and an end marker, easing at each end, with optional pauses; or makes
/// one trip and stays.
class ObstacleMove : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> endPosTrans;
    float animationTime = 1;  ///< Seconds a trip.
    float intervalTime = 0;   ///< Seconds still after each trip.
    Engine::Curve curve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    bool onShot = false;

    float AnimationTime() const { return animationTime; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Vec3 startPos;
    Engine::Vec3 endPos;
    bool isAnimating = false;
    bool goToStart = false;
    float currentTime = 0;
    float currentIntervalTime = 0;
    float progress = 0;
};

/// Rocks about its own x axis.
class ObstacleRotate : public Engine::Component {
public:
    float angleDiff = 20;      ///< Degrees either way.
    float speed = 1;           ///< Half swings a second.
    float deltaStartTime = 0;  ///< Phase, in half swings.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    float animTime = 0;
    Engine::Quat startRotation;
};

/// Spins for ever, or swings to and fro about the world z axis.
class Obstacle : public Engine::Component {
public:
    enum class MoveType { none = 0, rotate = 1, swing = 2 };

    MoveType moveType = MoveType::none;
    Engine::Vec3 moveSpeed;  ///< Degrees a second about its own axes, on the real clock.
    bool startOnGameplayStart = false;
    float swingAngle = 0;  ///< Degrees either way as seen; the ends lie 15 further.
    Engine::Quat swing0;
    Engine::Quat swing1;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart();

    Engine::Quat targetSwingRot;
    bool swingTo1 = false;
    Engine::EulerTurn turn;  ///< A turning obstacle's turn, which holds while the frame's time does.
};

/// Plays its animation once: when it wakes, or when something enters its zone.
class ObstacleAnimation : public Engine::Component {
public:
    enum class PlayOn { triggerEnter = 0, awake = 1 };

    PlayOn playOn = PlayOn::triggerEnter;
    std::string animName = "Anim";
    float animSpeed = 1;  ///< Whole plays a second.

    void PlayAnim();

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::AnimationPlayer> anim;
    bool allowPlay = true;
};
