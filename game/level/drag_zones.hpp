#pragma once
// Zones that shape how the vehicle, or any body, moves while inside: drag, damping, frozen rotation, turning, and a
// speed cap.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
}  // namespace Engine

class RearWheelDrive;

/// The landing brake: after the jump it thickens the air around the vehicle step by step, thins it again while
/// the vehicle flies, and starts the vehicle's braking once it is slow, which ends the run.
class AddDragTrigger : public Engine::Component {
public:
    bool onlyOnBreaking = false;  ///< Drag grows only once braking has begun.
    bool useWhenEndBoost = false;  ///< Braking starts when the flying boost is used up, not when slow.
    float towardSpeed = 0;              ///< Drag change per second toward the targets.
    float towardSpeedOnBreaking = -1;   ///< Replaces `towardSpeed` once braking begins, when above 0.
    float towardSpeedOnInput = -1;      ///< Per second back toward the vehicle's own drag in flight; `towardSpeed` when negative.
    float targetDrag = 0;
    float targetDragOnBreaking = -1;
    float velocityToBreaking = 50;  ///< m/s below which braking begins.
    bool useAngularDrag = false;
    float targetAngularDrag = 0;
    float targetAngularDragOnBreaking = -1;
    bool dragOnWheels = false;
    float targetWheelsDrag = 100;
    float targetWheelsDragBreaking = -1;
    float currentVelocityMagnitude = 0;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void RelaxInFlight(float maxDelta);
    void Thicken(float maxDelta);
    void SwitchToBrakingTargets();

    Engine::Ref<Engine::Body> carRigid;
    Engine::Ref<RearWheelDrive> currentRwd;
    bool canIncreaseDrag = true;
    float defaultDrag = -1;
    float defaultAngularDrag = -1;
    bool waitingForBraking = true;
    std::vector<Engine::Ref<Engine::Body>> wheels;
    std::vector<float> defaultAngularDragWheel;
};

/// Eases the drag of every body inside toward a target.
class TriggerPhysics : public Engine::Component {
public:
    float targetDrag = 1;
    float angularTargetDrag = -1;  ///< Negative leaves the angular drag alone.

protected:
    void OnTriggerStay(Engine::Collider& other) override;
};

/// Freezes chosen rotation axes of the vehicle, or damps its spin, while it is inside.
class FreezeRotationTrigger : public Engine::Component {
public:
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;
    bool useAngularDragInsteadFreeze = false;
    float angularDrag = 5;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Freeze freezeDefaultValues = Engine::Freeze::None;
    Engine::Freeze freezeTargetValues = Engine::Freeze::None;
    float defaultAngularDrag = 0.05f;
    int triggerCount = 0;
};

/// Turns the vehicle toward the zone's own orientation and damps its spin while it is inside.
class TriggerVehicleRotation : public Engine::Component {
protected:
    void OnTriggerStay(Engine::Collider& other) override;
};

/// Caps the speed of the body it sits on.
class ClampVelocity : public Engine::Component {
public:
    float maxMagnitude = 0;  ///< m/s.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Body> rigid;
    Engine::Vec3 vec;  ///< The direction of the last capped velocity.
};
