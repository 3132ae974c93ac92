#pragma once
// A car that stands in a level on its own wheels.

#include <vector>

#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class SceneObject;
class Transform;
class WheelCollider;
}  // namespace Engine

/// A physics car placed in a level, not driven by the player: it rolls on its own wheels, brakes when told to, and
/// shows its speed on the speedometer.
class SceneCar : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::WheelCollider>> wheels;
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Body> rigid;
    float maxAngle = 30;  ///< Brake torque is maxAngle × 10, N·m.
    Engine::Ref<Engine::SceneObject> wheelShape;  ///< A visible wheel copied onto each wheel collider.
    bool brakin = false;
    float currentForwardSpeed = 0;  ///< m/s.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void StepWheel(Engine::WheelCollider& wheel);
};
