/*
 * Gathers the wheel colliders beneath the car once at start, then on each frame measures the
 * body's speed along its own forward axis and steps the stored wheels. StepWheel poses child 0 of
 * a wheel collider, which is why OnStart hangs the visible copy under the collider and not under
 * the car. Steering and drive are held at zero; braking is the one torque applied.
 */
#include "game/vehicles/body/scene_car.hpp"

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/presentation/hud/speedometer.hpp"

ENGINE_TYPE(SceneCar, Engine::Component, FIELDS(maxAngle, wheelShape, brakin));

void SceneCar::OnStart() {
    trans = transform();
    if (auto* body = GetComponent<Engine::Body>()) {
        rigid = *body;
    }
    std::vector<Engine::WheelCollider*> found;
    object().FindAllInChildren(found, true);
    wheels.clear();
    for (auto* wheel : found) {
        wheels.emplace_back(*wheel);
        if (auto* shape = wheelShape.Get()) {
            auto& copy = Engine::SceneObject::Copy(*shape, &wheel->object());
            copy.transform().SetLocalScale(Engine::Vec3::One());
        }
    }
}

void SceneCar::OnFrame() {
    if (auto* body = rigid.Get()) {
        currentForwardSpeed = Engine::Vec3::Dot(body->Velocity(), transform().Forward());
    }
    if (auto* speedometer = Speedometer::Instance()) {
        // m/s to km/h: 10 m/s is shown as 36, and rolling backwards gives a negative number.
        speedometer->SetSpeed(currentForwardSpeed * 3.6f);
    }
    for (const auto& wheel : wheels) {
        if (auto* live = wheel.Get()) {
            StepWheel(*live);
        }
    }
}

void SceneCar::StepWheel(Engine::WheelCollider& wheel) {
    const float along = wheel.transform().LocalPosition().z;
    // The sign of the local z tells front wheels from rear ones; a wheel at exactly 0 keeps both
    // its settings.
    if (along > 0) {
        wheel.SetSteerAngle(0);
    } else if (along < 0) {
        wheel.SetMotorTorque(0);
    }
    wheel.SetBrakeTorque(brakin ? 10 * maxAngle : 0);
    if (wheelShape && wheel.transform().ChildCount() > 0) {
        Engine::Vec3 position;
        Engine::Quat rotation;
        wheel.GetWorldPose(position, rotation);
        wheel.transform().Child(0).SetPose(position, rotation);
    }
}
