/*
 * Measures how far the body moved since the last frame, spins the wheels by the forward share and,
 * if asked, turns the front wheels by the sideways share.
 */
#include "game/vehicles/cosmetics/wheel_rotate.hpp"

#include <numbers>

#include "engine/scene/transform.hpp"

ENGINE_TYPE(WheelRotate, Engine::Component,
            FIELDS(rotateAxis, radius, rotateSpeed, wheels, useTurning, turiningAxis, turningSpeed, frontWheels));

void WheelRotate::OnStart() {
    trans = transform();
    currentPos = lastPos = transform().Position();
    // Spin reads wheels[0] unchecked, so the step may run only while the list has an entry.
    SetEnabled(!wheels.empty());
}

void WheelRotate::OnFrame() {
    currentPos = transform().Position();
    // Height is left out: a pure rise or fall turns nothing.
    dist = {currentPos.x - lastPos.x, 0, currentPos.z - lastPos.z};
    Spin();
    if (useTurning && !frontWheels.empty()) {
        Turn();
    }
    lastPos = currentPos;
}

void WheelRotate::Spin() {
    auto* first = wheels[0].Get();
    if (!first) {
        return;
    }
    forwardDirection = Engine::Vec3::Dot(dist, transform().Forward());
    // Signed, so reversing spins backwards. At the defaults 0.1 m forward gives 100 * 0.1 / (0.363
    // * pi), about 8.8 degrees.
    angle = rotateSpeed * forwardDirection / (radius * std::numbers::pi_v<float>);
    first->SetRotation(first->Rotation() * Engine::Quat::AngleAxis(angle, rotateAxis));
    for (size_t i = 1; i < wheels.size(); ++i) {
        if (auto* wheel = wheels[i].Get()) {
            // The others copy the first wheel's local rotation, which keeps them in step.
            wheel->SetLocalRotation(first->LocalRotation());
        }
    }
}

void WheelRotate::Turn() {
    auto* first = frontWheels[0].Get();
    if (!first) {
        return;
    }
    rightDiretion = Engine::Vec3::Dot(dist, transform().Right());
    const float turn = turningSpeed * rightDiretion / (radius * std::numbers::pi_v<float>);
    first->SetRotation(Engine::Quat::AngleAxis(turn, turiningAxis) * first->Rotation());
    for (size_t i = 1; i < frontWheels.size(); ++i) {
        if (auto* wheel = frontWheels[i].Get()) {
            wheel->SetRotation(first->Rotation());
        }
    }
}
