#pragma once
// The vehicle's lamps: brake lights, head lights and a chaser strip.

#include <vector>

#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

class RearWheelDrive;

/// Brake lights that glow exactly while the vehicle brakes.
class RearLights : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> lights;
    Engine::Ref<RearWheelDrive> engine;  ///< The vehicle on the same object.

protected:
    void OnCreate() override;
    void OnFrame() override;
};

/// Head lights that come on with the run, on levels that light cars and only in high quality.
class CarLights : public Engine::Component {
public:
    void HandleGameplayStart();

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// A chaser strip: the lamps light one after another, with a dark pause before each round.
class LightsAnim : public Engine::Component {
public:
    float interval = 0.2f;  ///< Seconds each lamp is lit, game time.
    float delay = 0.3f;     ///< Seconds dark before each round, game time.
    std::vector<Engine::Ref<Engine::SceneObject>> lights;

protected:
    void OnStart() override;

private:
    Engine::Routine Chase();
    void SetAll(bool on);
};
