#pragma once
// Suspension tuned by feel: a natural frequency and a damping ratio instead of spring and damper values.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics3d/wheel_friction.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class WheelCollider;
}  // namespace Engine

/// Keeps a vehicle's springs equally firm whatever it weighs: every frame each wheel's spring and damper follow
/// from its share of the mass. The player's car stiffens it on the downhill and lets go at the take-off.
class EasySuspension : public Engine::Component {
public:
    float naturalFrequency = 10;  ///< Hz-like spring frequency.
    float dampingRatio = 0.8f;    ///< 1 is critical.
    float forceShift = 0.03f;     ///< Lowers the force application point, metres.
    bool setSuspensionDistance = true;
    bool disableAtStart = false;
    bool forceSuspensionDistance = false;
    float forcedSuspensionDistance = 0.7f;  ///< Metres.
    bool forceAppPointDistance = false;
    float forcedAppPointDistance = 0;  ///< Metres.

    std::vector<Engine::Ref<Engine::WheelCollider>> wheelColliders;
    Engine::Ref<Engine::Body> rigid;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
