#pragma once
// A wheeled body that the player drives by holding the screen.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
}

/// Drives a simple wheeled body (a bike, a cart of loose wheels) while the player holds the screen: the wheels get
/// torque, the body a push forward, and loose wheels are kept on their axles.
class TorqueOnInput : public Engine::Component {
public:
    bool canUse = false;
    float forwardForce = 1;  ///< m/s² along the body's own z while held.
    bool canUseForwardForce = false;
    Engine::Ref<Engine::Body> bodyRigid;
    float wheelMaxAngularVelocity = 14;  ///< rad/s.
    Engine::Vec3 addTorque{125, 0, 0};   ///< In each wheel's own axes.
    std::vector<Engine::Ref<Engine::Body>> wheels;
    float wheelsZeroTreshold = 0.15f;  ///< Metres a wheel may stray from its axle.
    std::vector<Engine::Ref<Engine::Body>> wheelsZeroXZ;
    Engine::Vec3 wheelsZeroLocPos;
    bool useCustomForce = false;
    Engine::ForceKind customForce = Engine::ForceKind::Force;

    /// Gives every wheel body this top spin, unless it is within 0.005 of the one set.
    void SetWheelsMaxAngularVelocity(float maxAngularVelocity);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void ApplyMaxAngularVelocity();
    void KeepWheelsOnAxles();
    void Drive();
    static bool PointerHeld();

    float appliedMaxAngularVelocity_ = 0;
};
