#pragma once
// A push kept up every physics step: down-force on a car, a thruster, wind.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

/// Adds its forces to the body on the same object in every physics step while enabled.
class ConstantForce : public Component {
public:
    Vec3 force;           ///< World axes, N.
    Vec3 relativeForce;   ///< The body's axes, N.
    Vec3 torque;          ///< World axes, N·m.
    Vec3 relativeTorque;  ///< The body's axes, N·m.

protected:
    void OnPhysicsStep() override;
};

}  // namespace Engine
