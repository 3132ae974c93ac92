#pragma once
// Background traffic that passes by again and again once a run has started: trains, a plane over every third run,
// and lanes of vehicles that start in waves.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Collider;
class Renderer;
}  // namespace Engine

/// A train that crosses at random intervals, each time at a new pace.
class TrainAnim : public Engine::Component {
public:
    void StartAnim();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart();
    Engine::Routine Loop();

    Engine::Ref<Engine::AnimationPlayer> anim;
};

/// A plane that flies over on a random heading, in runs whose count is a multiple of three.
class PlaneAnim : public Engine::Component {
public:
    void StartAnim();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart();
    Engine::Routine Loop();
    Engine::Routine HideLater();

    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<Engine::Renderer> rend;
};

/// One lane's vehicle: a heavy kinematic body that the clip drives until a marked body knocks it loose.
class LaneAnim : public Engine::Component {
public:
    int waveID = 0;
    Engine::Event<LaneAnim&> OnAnimEnd;  ///< 0.1 s after each play's clip length.

    void PlayAnim();
    void EnableRigid();

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void SetUp();
    Engine::Routine WaitForEnd();

    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::AnimationPlayer> anim;
    float animLength = 0;
    float firstAnimTime = 0;
    bool initialized = false;
    bool firstPlay = true;
};

/// The lanes under it (one `LaneAnim` per direct child), started in waves and cycling for the life of the scene.
class LanesAnim : public Engine::Component {
public:
    std::vector<Engine::Ref<LaneAnim>> lanes;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart();
    void HandleAnimEnd(LaneAnim& lane);
    Engine::Routine PlayAfter(Engine::Ref<LaneAnim> lane, float seconds);
};
