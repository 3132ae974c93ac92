/*
 * Recomputes each wheel's spring, damper, force point and travel every frame from the mass it
 * currently carries, so changes in load or tuning take effect at once.
 */
#include "game/vehicles/easy_suspension.hpp"

#include <cmath>

#include "engine/physics3d/body.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/wheel_collider.hpp"

ENGINE_TYPE(EasySuspension, Engine::Component,
            FIELDS(naturalFrequency, dampingRatio, forceShift, setSuspensionDistance, disableAtStart,
                   forceSuspensionDistance, forcedSuspensionDistance, forceAppPointDistance, forcedAppPointDistance));

void EasySuspension::OnCreate() {
    if (disableAtStart) {
        SetEnabled(false);
    }
    if (auto* body = GetComponent<Engine::Body>()) {
        rigid = *body;
    }
    std::vector<Engine::WheelCollider*> found;
    object().FindAllInChildren(found, true);
    wheelColliders.clear();
    for (auto* wheel : found) {
        wheelColliders.emplace_back(*wheel);
    }
}

void EasySuspension::OnFrame() {
    const float gravity = Engine::Physics::Gravity().Length();
    const auto* body = rigid.Get();
    for (const auto& ref : wheelColliders) {
        auto* wheel = ref.Get();
        if (!wheel) {
            continue;
        }
        const float mass = wheel->SprungMass();
        auto spring = wheel->suspensionSpring;
        // This is mass times frequency squared: 400 kg at 10 gives (20 * 10)^2 = 40000. The damper
        // for ratio 0.8 is then 1.6 * sqrt(40000 * 400) = 6400.
        spring.spring = std::pow(std::sqrt(mass) * naturalFrequency, 2.0f);
        spring.damper = 2 * dampingRatio * std::sqrt(spring.spring * mass);
        wheel->suspensionSpring = spring;
        if (forceAppPointDistance) {
            wheel->forceAppPointDistance = forcedAppPointDistance;
        } else if (body) {
            const auto wheelRelativeBody = transform().InverseTransformPoint(wheel->transform().Position());
            // Height of the centre of mass above the wheel's lowest point, less the shift. With
            // the centre at 0.5, the wheel at 0.3 and radius 0.35, a shift of 0.03 gives 0.52.
            wheel->forceAppPointDistance = body->CenterOfMass().y - wheelRelativeBody.y + wheel->radius - forceShift;
        }
        if (forceSuspensionDistance) {
            wheel->suspensionDistance = forcedSuspensionDistance;
        } else if (spring.targetPosition > 0 && setSuspensionDistance && spring.spring > 0) {
            // Travel at which the spring carries its load at the target position: 400 kg, gravity
            // 9.81, target 0.5 and spring 40000 give about 0.196 m. The checks above keep the
            // divisor from being zero.
            wheel->suspensionDistance = mass * gravity / (spring.targetPosition * spring.spring);
        }
    }
}
