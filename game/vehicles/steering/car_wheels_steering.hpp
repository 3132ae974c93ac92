#pragma once
// Steering the vehicle's wheels after the take-off.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class WheelCollider;
}  // namespace Engine

class RearWheelDrive;
class SceneTarget;
class HermitSpline;

/// After the take-off, turns the vehicle's front wheels so that it heads for the level's goal when that is near,
/// follows the race road in the race game, and otherwise comes back to the middle of the track. Four-wheel vehicles
/// turn their inner wheel more than their outer one, as a real car does.
class CarWheelsSteering : public Engine::Component {
public:
    bool EnableSteering = false;  ///< Set by the vehicle whenever it drives its wheels after the take-off.
    bool allowAfterJump = true;
    float maxAngle = 40;  ///< Degrees.
    std::vector<Engine::Ref<Engine::WheelCollider>> steerWheels;
    std::vector<Engine::Ref<Engine::WheelCollider>> wheels;  ///< The first three give the track and wheelbase.
    std::vector<Engine::Ref<Engine::WheelCollider>> additionalSteerWheels;  ///< Left, right, left, ...
    bool wasJump = false;
    bool towardFinishTarget = true;
    Engine::Ref<SceneTarget> finishTarget;
    float splineProgress = 0;
    bool forceRotateUp = false;
    float d = 0;   ///< How much the vehicle faces down the track, -1..1.
    float ud = 0;  ///< How upright it is, -1..1.
    Engine::Vec3 relativeVector;
    float x = 0;   ///< Track width, metres.
    float z = 0;   ///< Wheelbase, metres.
    float r = 0;   ///< Turning radius, metres.
    float a1 = 0;  ///< Left wheels' angle, degrees.
    float a2 = 0;  ///< Right wheels' angle, degrees.
    const HermitSpline* spline = nullptr;
    Engine::Vec3 pos;
    Engine::Ref<RearWheelDrive> rear;
    Engine::Ref<Engine::Body> rigid;
    Engine::Quat qua;

    /// Degrees to turn towards `position`, within ±maxAngle.
    float SteerAngle(Engine::Vec3 position);
    /// Turns the steering wheels for a turn of `steerAngle` degrees.
    void ApplySteer(float steerAngle);
    void JumpTrigger_OnJumpEvent();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    bool SteerTowardFinish();
    bool FollowRacePath();
    void SteerTo(Engine::Vec3 position) { ApplySteer(SteerAngle(position)); }
};
