#pragma once
// Lets a level drive one clip of a scene object without code: played on the first frame, at the run start or when
// the player drives into its zone, queued behind another, slowed down or brought to a smooth stop.

#include <string>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class AnimationState;
class Collider;
}  // namespace Engine

class AnimController : public Engine::Component {
public:
    std::string animName = "Anim";
    std::string queuedAnimName;
    bool playOnStart = false;
    bool playQueuedAnim = false;
    bool fixFirstFrameBug = false;  ///< Take the clip's first pose on the first frame.
    bool setSpeed = false;
    float animSpeed = 0;
    bool setRandomSpeed = false;
    Engine::Vec2 animSpeedRandom;  ///< (minimum, maximum).
    bool playOnTrigger = false;
    bool stopOnTrigger = false;
    float stopOnTriggerSpeed = -1;  ///< Above 0: a zone entry stops smoothly; negative: 3 once a smooth stop begins.
    float slowDownSpeed = -1;       ///< Speed the slow-down approaches; 0 or less: none.
    float slowDownTargetSpeed = -1;  ///< Rate of the slow-down; negative: 3.
    bool setOffset = false;
    float animOffset = 0;  ///< Seconds.
    bool setOffsetNormalized = false;
    Engine::Vec2 animOffsetNormalized;
    bool playOnGameplayStart = false;
    std::string onGameplayStartAnimName;
    Engine::AuthoredEvent<> OnAnimationStartEvent;
    Engine::AuthoredEvent<> OnAnimationEndEvent;

    void PlayAnim();
    void PlayAnimAndQueueNext(std::string queueNextAnim);
    void PlayAnimAndQueueNext(std::string queueNextAnim, float nextAnimSpeed);
    void StopAnim();
    void StopAnimWithCor();
    void SlowDownAnim();
    void StartAnim_EDITOR();
    void StopAnim_EDITOR() { StopAnim(); }
    void RewindAnim_EDITOR();

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void FirstFrame();
    Engine::AnimationState* State(const std::string& name) const;
    void QueueNext(const std::string& name, float speed, bool withSpeed);
    Engine::Routine FirstPose();
    Engine::Routine GameplayStart();
    Engine::Routine WatchEnd();
    Engine::Routine StopAnimCor();
    Engine::Routine SlowDownCor();

    Engine::Ref<Engine::AnimationPlayer> anim;
    bool isStopAnimCorTriggered = false;
    bool isSlowDownCorTriggered = false;
};
