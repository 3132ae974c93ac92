/*
 * Drives two kinds of cars. TrafficCar pushes a physics body with a fixed acceleration until a
 * qualifying collision, and `isActive` is the one switch that the gameplay events, the frame
 * update and the collision share. DrivingCar moves its transform directly: it either loops
 * straight between two points or swerves sideways when the player's vehicle comes near. There
 * `turning` limits the swerve to one until the car has been reset.
 */
#include "game/level/traffic_cars.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(TrafficCollisionTrigger, Engine::Component);
ENGINE_TYPE(TrafficCar, Engine::Component,
            FIELDS(startWithGameplay, endWithGameplay, forceMode, worldAccelerationStartValue, worldAccelerationEndValue,
                   collisionForceMultieplier),
            METHODS(GameStarted, GameStoped));
ENGINE_TYPE(DrivingCar, Engine::Component, FIELDS(straightForwardDriving, speed, minPoint, maxPoint, curvePos, curveRot));

namespace {

constexpr float kMinSwerveDistance = 40;  ///< Metres from the player's vehicle at which a car may swerve.
constexpr float kMaxSwerveDistance = 80;
constexpr float kResetZ = -30;  ///< World z behind which a swerved car goes back to its place.

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// TrafficCar

void TrafficCar::OnCreate() {
    auto* body = FindInChildren<Engine::Body>(true);
    // Without a body there is nothing to push, so the component removes itself before it
    // subscribes to anything.
    if (!body) {
        Engine::Destroy(*this);
        return;
    }
    rigid = *body;
    // One random factor serves all three axes, so the result lies on the line between both values:
    // from (0, 0, 2) to (0, 0, 6) a factor of 0.25 gives (0, 0, 3).
    accelaration = worldAccelerationStartValue +
                   (worldAccelerationEndValue - worldAccelerationStartValue) * Engine::Random::Range(0.0f, 1.0f);
    if (!startWithGameplay) {
        isActive = true;
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &TrafficCar::GameStarted);
        manager->OnGameplayStop.Add(*this, &TrafficCar::GameStoped);
    }
}

void TrafficCar::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &TrafficCar::GameStarted);
        manager->OnGameplayStop.Remove(*this, &TrafficCar::GameStoped);
    }
}

void TrafficCar::GameStarted() {
    // Looks at nothing but `isActive`, so a new start of gameplay also drives a car that a
    // collision had switched off.
    if (startWithGameplay && !isActive) {
        isActive = true;
    }
}

void TrafficCar::GameStoped() {
    if (endWithGameplay && isActive) {
        isActive = false;
    }
}

void TrafficCar::OnFrame() {
    // Once a rendered frame, so with an impulse its push depends on the frame rate.
    if (auto* body = rigid.Get(); body && isActive) {
        body->AddForce(accelaration, forceMode);
    }
}

void TrafficCar::OnCollisionEnter(const Engine::Collision& collision) {
    // The first qualifying hit clears `isActive`, so further contacts of the same crash add no
    // more force.
    if (!isActive) {
        return;
    }
    auto& other = collision.object();
    const bool qualifies = other.GetComponent<TrafficCollisionTrigger>() || other.GetComponent<TrafficCar>() ||
                           other.GetComponent<RearWheelDrive>();
    if (!qualifies) {
        return;
    }
    collisionDetected = true;
    if (!collision.contacts.empty()) {
        // Points from the car's origin to the contact and is not normalized, so its length scales
        // the push too. Without contacts the earlier value stays in use.
        colisionDirection = collision.contacts.front().point - transform().Position();
    }
    isActive = false;
    if (auto* body = rigid.Get()) {
        // Released before the push, as frozen axes would not respond to it.
        body->SetFrozen(Engine::Freeze::None);
        body->AddForce(colisionDirection * collisionForceMultieplier, Engine::ForceKind::Force);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// DrivingCar

RearWheelDrive* DrivingCar::CarScript() {
    auto* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}

void DrivingCar::OnCreate() {
    if (straightForwardDriving) {
        return;
    }
    startRot = 180;
    startX = transform().LocalPosition().x;
    // Drawn for each car, so that cars do not all swerve at the same distance.
    dist = Engine::Random::Range(kMinSwerveDistance, kMaxSwerveDistance);
    for (size_t i = 0; i < transform().ChildCount(); ++i) {
        auto& child = transform().Child(i);
        // Front wheels are recognized by position alone: every direct child ahead of the car's
        // origin counts as one.
        if (child.LocalPosition().z > 0) {
            frontWheelsTrans.emplace_back(child);
        }
    }
    // Half of the cars cross to the mirrored side, the others move further out. From x = 3 the
    // targets are -3 with yaw 200, or 7.8 with yaw 160.
    if (Engine::Random::Range(0.0f, 1.0f) < 0.5f) {
        targetX = -startX;
        targetRot = 200;
    } else {
        targetX = startX * 2.6f;
        targetRot = 160;
    }
}

void DrivingCar::SetLocalYaw(float yaw) {
    const auto angles = transform().LocalEulerAngles();
    transform().SetLocalEulerAngles({angles.x, yaw, angles.z});
}

void DrivingCar::OnFrame() {
    if (straightForwardDriving) {
        transform().Translate(Engine::Vec3::Forward() * speed);
        const auto local = transform().LocalPosition();
        // Compares local z values, so the car and both points need the same parent space. Past the
        // far point the car restarts exactly at the near one, and the overshoot is dropped.
        if (maxPoint && minPoint && local.z > maxPoint->LocalPosition().z) {
            transform().SetLocalPosition({local.x, local.y, minPoint->LocalPosition().z});
        }
        return;
    }
    if (bypassUpdateCounter > 0) {
        --bypassUpdateCounter;
        return;
    }
    // Stays set after Turn has finished. Only passing behind kResetZ restores the lane and heading
    // and allows another swerve.
    if (turning) {
        if (transform().Position().z < kResetZ) {
            const auto local = transform().LocalPosition();
            transform().SetLocalPosition({startX, local.y, local.z});
            SetLocalYaw(startRot);
            turning = false;
        }
        return;
    }
    auto* vehicle = CarScript();
    auto* body = vehicle ? vehicle->rigid.Get() : nullptr;
    // Cars at or behind world z 0 no longer begin a swerve, however near the vehicle is.
    if (body && Engine::Vec3::Distance(body->transform().Position(), transform().Position()) < dist &&
        transform().Position().z > 0) {
        StartRoutine(Turn());
    }
}

Engine::Routine DrivingCar::Turn() {
    turning = true;
    t = 0;
    x = startX;
    e = startRot;
    do {
        // Curve time runs at twice the game time, so a duration of 1 is over in about half a
        // second.
        t += 2 * Engine::Time::Delta();
        co_await Engine::NextFrame{};
        // The clamp keeps a curve that overshoots from carrying the car past its target. From 3 to
        // -3, a curve value of 0.25 gives x = 1.5.
        x = startX + (targetX - startX) * std::clamp(curvePos.Evaluate(t), 0.0f, 1.0f);
        e = startRot + (targetRot - startRot) * std::clamp(curveRot.Evaluate(t), 0.0f, 1.0f);
        // Read again after each wait, so movement along y and z made meanwhile is kept.
        const auto local = transform().LocalPosition();
        transform().SetLocalPosition({x, local.y, local.z});
        SetLocalYaw(e);
        const auto angles = transform().LocalEulerAngles();
        for (const auto& wheel : frontWheelsTrans) {
            if (auto* live = wheel.Get()) {
                // Doubling works because the resting yaw is 180: twice that is a full turn, which
                // leaves the wheels straight. At yaw 200 they get 400, a steer of 40 degrees, and
                // at 160 the same to the other side.
                live->SetLocalEulerAngles({angles.x * 2, e * 2, angles.z * 2});
            }
        }
    } while (t <= duration);
}
