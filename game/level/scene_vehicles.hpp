#pragma once
// Scenery that moves on its own once started: convoys and helicopter squadrons switched on one after another,
// plane formations flying straight ahead, a scripted aircraft that dives and pulls up, and spinning rocks.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class SceneObject;
}  // namespace Engine

/// Switches on the objects of its animations one by one, `delay` seconds apart.
class ConvoyController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::AnimationPlayer>> animations;
    float delay = 1.5f;
    bool startManually = false;

    void StartSequence();

protected:
    void OnStart() override;

private:
    Engine::Routine Sequence();
};

/// After `startDelay`, switches on the objects of its animations `animationsDelay` seconds apart.
class HelicoptersController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::AnimationPlayer>> animations;
    float startDelay = 0;
    float animationsDelay = 0.1f;

    void StartSequence();

private:
    Engine::Routine Sequence();
};

/// A formation that shows itself and flies straight ahead for ever once activated.
class PlaneController : public Engine::Component {
public:
    bool autoStart = false;
    float speed = 10;  ///< m/s along its own forward axis.
    Engine::Ref<Engine::SceneObject> planesParent;

    void Activate();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool moveInProgress = false;
};

/// Activates its plane formations.
class PlanesTrigger : public Engine::Component {
public:
    std::vector<Engine::Ref<PlaneController>> planes;

    void Activate();
};

/// An aircraft on its own body: from the run start it turns toward a dive and speeds up to its cruise speed along
/// its own -up axis; later it pulls up.
class Airplane : public Engine::Component {
public:
    bool activateOnInputUp = false;
    float fixedVelocity = 0;  ///< m/s.
    float lerpSpeedSpeed = 4;  ///< m/s².
    float lerpRotationSpeed = 4;  ///< Degrees a second.
    Engine::Vec3 targetRotationEuler{-80, 0, 0};
    float flyUpDelay = 25;  ///< Seconds after the start of flight; 1 or less never pulls up.
    Engine::Vec3 flyUpRotation{-150, 0, 0};
    float currentFixedVelocity = 0;

    void FlyUp();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart();
    void Fly();

    Engine::Ref<Engine::Body> body;
    Engine::Quat targetRotation;
    bool lerpRotation = false;
    bool lerpSpeed = false;
    bool waitForInputUp = false;
};

/// A rock that gets one random spin, at its start or at the run start.
class Asteroida : public Engine::Component {
public:
    float minTorque = 0;
    float maxTorque = 0;
    bool playOnStart = false;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Spin();
};
