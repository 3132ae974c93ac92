#pragma once
// Small players of a scene object's clips: a prop that loops random clips until it is knocked over, a clip at a
// random phase that winds down at the run's end, an idle clip followed by a run clip paced by a body, a trap that
// springs when the vehicle drives in, and a play-and-stop target for authored events.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Collider;
}  // namespace Engine

/// A prop that plays random clips (after a random delay, and for ever with `doLoop`) until the vehicle's layer or a
/// marked body knocks it over, which is final.
class AnimationPlayer : public Engine::Component {
public:
    float velocityMultiplier = -1;  ///< Above 0: the knocked prop takes the hitter's velocity times this.
    float animSpeed = 1;
    bool doLoop = false;
    Engine::Vec2 cursorNormalizedTimeAtStart;  ///< Used only when y is not 0.
    Engine::Vec2 delatAtStart{0, 1.5f};        ///< Seconds.
    bool collisionWithCarLayer = false;
    std::vector<std::string> animationsNames;
    std::string defaultAnimName = "Anim";

    void PlayRandomAnim();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine StartRoutineBody();

    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::Collider> coll;
    bool isReady = false;
    bool knockedOver = false;
};

/// Sets a clip's speed and phase; with `stopOnGameplayEnd` winds it down when the run ends.
class SimpleAnimationPlayer : public Engine::Component {
public:
    std::string animName = "Take001";
    float animSpeed = 1;
    float animNormalizeTime = 1;
    bool enableRandomSpeed = false;
    Engine::Vec2 randSpeed;
    bool randomNormalizeTime = false;
    Engine::Vec2 randomNormalizeRange{0, 1};
    bool stopOnGameplayEnd = false;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleGameplayStop();
    Engine::Routine WindDown();

    Engine::Ref<Engine::AnimationPlayer> anim;
};

/// An idle clip after a delay, then a run clip once the run has started; the idle clip's speed may follow a body.
class AnimationController : public Engine::Component {
public:
    float firstAnimationDelay = 0;
    std::string firstAnimation;
    std::string animatonOnGameplay;
    bool animSpeedByVelocity = false;
    float minAnimSpeed = 1;
    float maxAnimSpeed = 1;
    Engine::Ref<Engine::Body> targetRigidbody;
    float targetMaxVelocity = 1;  ///< m/s giving `maxAnimSpeed`; at least 1.

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart() { isGameplay = true; }
    Engine::Routine FirstClip();

    Engine::Ref<Engine::AnimationPlayer> anim;
    bool isGameplay = false;
    bool removed = false;
};

/// Springs (plays its default clip) whenever the player's vehicle drives into its zone.
class TrapAnim : public Engine::Component {
protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::AnimationPlayer> anim;
};

/// Plays and stops clips for authored events.
class AnimSimpleControler : public Engine::Component {
public:
    void PlayAnim(std::string animName);
    void StopAnim();

private:
    Engine::AnimationPlayer* Anim();

    Engine::Ref<Engine::AnimationPlayer> anim;
};
