/*
 * Steers the vehicle by itself once it has jumped. The jump event sets a flag, and from then on
 * OnFrame picks one point per frame: the finish, a point on the race path or one on the centre
 * line. SteerAngle turns such a point into an angle, and ApplySteer spreads that angle over the
 * wheels. The finish and the path each report whether they steered, so the centre line serves as
 * the fallback.
 */
#include "game/vehicles/steering/car_wheels_steering.hpp"

#include <cmath>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/race_path.hpp"
#include "game/level/scene_target.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(CarWheelsSteering, Engine::Component,
            FIELDS(EnableSteering, allowAfterJump, maxAngle, steerWheels, wheels, additionalSteerWheels,
                   towardFinishTarget, finishTarget, forceRotateUp));

namespace {
constexpr float kFinishSteerDistance = 50;  ///< Metres from the goal inside which the vehicle heads for it.
constexpr float kCentreLookAhead = 50;      ///< Metres ahead on the centre line.
constexpr float kPathSamplesAhead = 30;
// Both limits are cosines: 0.3 allows a tilt of about 72 degrees from upright, and -0.3 means
// facing more than about 107 degrees away from world forward.
constexpr float kUpright = 0.3f;
constexpr float kFacingBack = -0.3f;

float LocalX(const Engine::Ref<Engine::WheelCollider>& wheel) {
    auto* live = wheel.Get();
    return live ? live->transform().LocalPosition().x : 0;
}

float LocalZ(const Engine::Ref<Engine::WheelCollider>& wheel) {
    auto* live = wheel.Get();
    return live ? live->transform().LocalPosition().z : 0;
}
}  // namespace

void CarWheelsSteering::OnCreate() {
    // Paired with the removal in OnDestroy, so the event does not call a destroyed component.
    JumpTrigger::OnJumpEvent.Add(*this, &CarWheelsSteering::JumpTrigger_OnJumpEvent);
    if (auto* vehicle = GetComponent<RearWheelDrive>()) {
        rear = *vehicle;
    }
    if (auto* body = GetComponent<Engine::Body>()) {
        rigid = *body;
    }
}

void CarWheelsSteering::OnStart() {
    auto* target = Engine::SceneObject::FindFirst<SceneTarget>();
    // Replaces a value set in the editor. Without a target in the scene the reference is empty,
    // and OnFrame then turns to the path or the centre line.
    finishTarget = target ? Engine::Ref<SceneTarget>(*target) : Engine::Ref<SceneTarget>();
}

void CarWheelsSteering::OnDestroy() {
    JumpTrigger::OnJumpEvent.Remove(*this, &CarWheelsSteering::JumpTrigger_OnJumpEvent);
}

void CarWheelsSteering::JumpTrigger_OnJumpEvent() {
    wasJump = true;
}

// The sideways part of the unit direction scales the maximum angle: a point at local (3, 0, 4) has
// x = 0.6, which at a maximum of 30 gives 18 degrees. An upright vehicle facing backwards gets the
// full angle instead, because a point straight behind has x near 0 and would hardly turn it.
float CarWheelsSteering::SteerAngle(Engine::Vec3 position) {
    const auto& node = transform();
    relativeVector = node.InverseTransformPoint(position).Normalized();
    d = Engine::Vec3::Dot(node.Forward(), Engine::Vec3::Forward());
    ud = Engine::Vec3::Dot(node.Up(), Engine::Vec3::Up());
    if (ud > kUpright && d < kFacingBack) {
        return maxAngle * (relativeVector.x >= 0 ? 1.0f : -1.0f);
    }
    return maxAngle * relativeVector.x;
}

void CarWheelsSteering::ApplySteer(float steerAngle) {
    // The geometry below needs wheels 0 and 1 to be side by side and 0 and 2 one behind the other.
    // With fewer than four, both sides take the same angle.
    if (wheels.size() < 4) {
        a1 = a2 = steerAngle;
    } else if (steerAngle == 0) {
        a1 = a2 = 0;
    } else {
        x = std::abs(LocalX(wheels[0]) - LocalX(wheels[1]));
        z = std::abs(LocalZ(wheels[0]) - LocalZ(wheels[2]));
        // Turning radius at the middle of the axle; each side is then worked out half a track
        // width nearer or farther. With x = 1.6, z = 2.5 and 20 degrees, r is about 6.87, a1 about
        // 22.4 and a2 about 18.1.
        r = std::abs(z / std::tan(steerAngle * Engine::kDegToRad));
        const float sign = steerAngle > 0 ? 1.0f : -1.0f;
        a1 = sign * std::atan(z / (r - x / 2)) * Engine::kRadToDeg;
        a2 = sign * std::atan(z / (r + x / 2)) * Engine::kRadToDeg;
    }
    for (const auto& wheel : steerWheels) {
        auto* live = wheel.Get();
        const float side = LocalX(wheel);
        // Wheels on the middle line have no side and keep their angle.
        if (!live || side == 0) {
            continue;
        }
        live->steerAngle = side < 0 ? a1 : a2;
    }
    for (size_t i = 0; i < additionalSteerWheels.size(); ++i) {
        if (auto* live = additionalSteerWheels[i].Get()) {
            // These take their side from their place in the list, not from their position, so they
            // must be listed alternately.
            live->steerAngle = i % 2 == 0 ? a1 : a2;
        }
    }
}

void CarWheelsSteering::OnFrame() {
    if (!wasJump || !EnableSteering) {
        return;
    }
    // A level with a goal steers by the goal alone: near it straight at it, farther off back to the centre line.
    const bool headsForGoal = towardFinishTarget && finishTarget;
    if ((headsForGoal && SteerTowardFinish()) || (!headsForGoal && FollowRacePath())) {
        return;
    }
    const auto here = transform().Position();
    // The target lies on world x = 0 at the vehicle's own height: from x = 4, z = 100 it is x = 0,
    // z = 150.
    SteerTo({0, here.y, here.z + kCentreLookAhead});
}

// Uses finishTarget unchecked, so the caller must have tested it.
bool CarWheelsSteering::SteerTowardFinish() {
    const auto goal = finishTarget->transform().Position();
    if (Engine::Vec3::Distance(transform().Position(), goal) >= kFinishSteerDistance) {
        return false;
    }
    SteerTo(goal);
    return true;
}

bool CarWheelsSteering::FollowRacePath() {
    if (!MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Krosswen) || !RacePath::Ins) {
        return false;
    }
    spline = &RacePath::Ins->spline;
    // The last progress goes back in as the place to search from, so it has to survive from frame
    // to frame.
    splineProgress = spline->FindProgress(transform().Position(), splineProgress, kPathSamplesAhead, false, 0.2f);
    pos = spline->GetPoint(splineProgress + kPathSamplesAhead * spline->delta);
    SteerTo(pos);
    auto* vehicle = rear.Get();
    if (auto* body = rigid.Get(); vehicle && body && vehicle->IsGrounded()) {
        // Presses the vehicle onto the track with a further gravity's worth of acceleration, only
        // while grounded, so a flight keeps its arc.
        body->AddForce(Engine::Physics::Gravity(), Engine::ForceKind::Acceleration);
    }
    return true;
}
