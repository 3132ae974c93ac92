/*
 * Drives a wheeled body while a touch or the first mouse button is held. OnCreate finds the body
 * and caps the wheels' spin; after that OnFrame first pulls strayed wheels back to their axles and
 * then, if the pointer is held, applies the push and the torque. canUse and the keyboard handler's
 * flag gate both steps, so wheels are not pulled back while driving is off.
 */
#include "game/vehicles/steering/torque_on_input.hpp"

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/keyboard_handler.hpp"

ENGINE_TYPE(TorqueOnInput, Engine::Component,
            FIELDS(canUse, forwardForce, wheelMaxAngularVelocity, addTorque, wheels, wheelsZeroTreshold, wheelsZeroXZ,
                   useCustomForce, customForce));

namespace {
constexpr float kBounceThreshold = 5;  ///< m/s below which contacts do not bounce.
constexpr float kSameSpin = 0.005f;    ///< rad/s.
}  // namespace

void TorqueOnInput::OnCreate() {
    Engine::Physics::SetBounceThreshold(kBounceThreshold);
    auto* body = GetComponent<Engine::Body>();
    if (!body) {
        body = object().FindInChildren<Engine::Body>(true);
    }
    if (body) {
        bodyRigid = *body;
    }
    // Stays false when the search finds no body, even if bodyRigid was set beforehand.
    canUseForwardForce = body != nullptr;
    ApplyMaxAngularVelocity();
}

void TorqueOnInput::SetWheelsMaxAngularVelocity(float maxAngularVelocity) {
    // Compared with the cap last applied, not with the public field: with 14 applied, 14.004 is
    // ignored and 14.01 goes out to the wheels.
    if (std::abs(maxAngularVelocity - appliedMaxAngularVelocity_) <= kSameSpin) {
        return;
    }
    wheelMaxAngularVelocity = maxAngularVelocity;
    ApplyMaxAngularVelocity();
}

void TorqueOnInput::ApplyMaxAngularVelocity() {
    appliedMaxAngularVelocity_ = wheelMaxAngularVelocity;
    for (const auto& wheel : wheels) {
        if (auto* live = wheel.Get()) {
            live->SetMaxAngularSpeed(wheelMaxAngularVelocity);
        }
    }
}

void TorqueOnInput::OnFrame() {
    if (!canUse || KeyboardHandler::IsKeyDown) {
        return;
    }
    KeepWheelsOnAxles();
    if (PointerHeld()) {
        Drive();
    }
}

void TorqueOnInput::KeepWheelsOnAxles() {
    for (const auto& held : wheelsZeroXZ) {
        auto* wheel = held.Get();
        if (!wheel) {
            continue;
        }
        auto& node = wheel->transform();
        auto* parent = node.Parent();
        if (!parent) {
            continue;
        }
        // In the parent's space x and z are the offsets from the axle: at the default 0.15 an x of
        // 0.2 snaps to 0 and an x of 0.1 stays. y is left as it is.
        wheelsZeroLocPos = parent->InverseTransformPoint(wheel->Position());
        if (std::abs(wheelsZeroLocPos.x) > wheelsZeroTreshold) {
            wheelsZeroLocPos.x = 0;
        }
        if (std::abs(wheelsZeroLocPos.z) > wheelsZeroTreshold) {
            wheelsZeroLocPos.z = 0;
        }
        wheel->SetPosition(parent->TransformPoint(wheelsZeroLocPos));
    }
}

void TorqueOnInput::Drive() {
    if (auto* body = bodyRigid.Get(); canUseForwardForce && body && forwardForce > 0.01f) {
        body->AddRelativeForce({0, 0, forwardForce}, Engine::ForceKind::Acceleration);
    }
    // customForce counts only with useCustomForce set; otherwise the torque is an acceleration,
    // independent of the wheel's inertia.
    const auto mode = useCustomForce ? customForce : Engine::ForceKind::Acceleration;
    for (const auto& wheel : wheels) {
        if (auto* live = wheel.Get()) {
            live->AddRelativeTorque(addTorque, mode);
        }
    }
}

bool TorqueOnInput::PointerHeld() {
    // While there is a touch, the first one decides and the mouse is not asked.
    if (Engine::Input::TouchCount() > 0) {
        const auto phase = Engine::Input::GetTouch(0).phase;
        return phase != Engine::TouchPhase::Ended && phase != Engine::TouchPhase::Canceled;
    }
    return Engine::Input::GetMouseButton(0);
}
