#pragma once
// Visual wheels spun from the body's motion.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Transform;
}

/// Spins a vehicle's visual wheels by the distance the body rolls, and turns its front wheels into a sideways
/// drift, for vehicles whose wheels no wheel collider places.
class WheelRotate : public Engine::Component {
public:
    Engine::Vec3 rotateAxis{1, 0, 0};
    float radius = 0.363f;  ///< Metres.
    float rotateSpeed = 100;
    std::vector<Engine::Ref<Engine::Transform>> wheels;
    bool useTurning = false;
    Engine::Vec3 turiningAxis{0, 1, 0};
    float turningSpeed = 250;
    std::vector<Engine::Ref<Engine::Transform>> frontWheels;
    Engine::Ref<Engine::Transform> trans;
    Engine::Vec3 currentPos;
    Engine::Vec3 lastPos;
    Engine::Vec3 dist;
    float angle = 0;  ///< Degrees turned this frame.
    float forwardDirection = 0;
    float rightDiretion = 0;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Spin();
    void Turn();
};
