/*
 * Reacts to colliders on the car's layer: the first arrival, exit and solid touch each fire their
 * authored event once, while a running count of overlapping car colliders tells whether the car is
 * inside. That count drives two static flags on CarController and the events that announce them.
 * The first arrival or touch can also start a push, which OnFrame applies to the listed bodies
 * until a delayed StopAddVelocity ends it.
 */
#include "game/vehicles/car2d/collider_2d_trigger_event.hpp"

#include "engine/core/type.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/car2d/car_controller.hpp"

ENGINE_TYPE(Collider2DTriggerEvent, Engine::Component,
            FIELDS(onEnter, onExit, onCollisionEnter, ignoreGameOverVelocity, ignoreGameOverUpsideDown,
                   rigidToAddVelocity, velocityAddTime, velocityLocalAddSpeed, velocityLimit, velocityParticles),
            METHODS(StopAddVelocity));

void Collider2DTriggerEvent::OnCreate() {
    if (carLayer_ == -1) {
        carLayer_ = Engine::Layers::NameToLayer("car2D");
    }
    for (const auto& particles : velocityParticles) {
        if (particles) {
            particles->playOnAwake = false;
            particles->Stop();
        }
    }
}

void Collider2DTriggerEvent::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.object().Layer() != carLayer_) {
        return;
    }
    if (!wasEnter) {
        wasEnter = true;
        TryStartAddVelocity();
        onEnter.Invoke();
    }
    // Several car colliders may overlap the zone, so only the step from 0 to 1 goes on to the
    // flags. With two inside the count is 2, and the first exit changes nothing.
    if (enterCount++ != 0) {
        return;
    }
    if (ignoreGameOverVelocity && !CarController::IgnoreGameOverVelocity) {
        CarController::IgnoreGameOverVelocity = true;
        IgnoreGameOverVelocityEvent.Raise(true);
    }
    if (ignoreGameOverUpsideDown && !CarController::IgnoreGameOverUpsideDown) {
        CarController::IgnoreGameOverUpsideDown = true;
        IgnoreGameOverUpsideDownEvent.Raise(true);
    }
}

void Collider2DTriggerEvent::OnTriggerExit2D(Engine::Collider2D& other) {
    if (other.object().Layer() != carLayer_) {
        return;
    }
    if (!wasExit) {
        wasExit = true;
        onExit.Invoke();
    }
    const int before = enterCount--;
    if (before > 1) {
        return;
    }
    // An exit with no counted entry would leave -1; going back to 0 lets the next entry count as
    // the first.
    enterCount = 0;
    if (ignoreGameOverVelocity && CarController::IgnoreGameOverVelocity) {
        CarController::IgnoreGameOverVelocity = false;
        IgnoreGameOverVelocityEvent.Raise(false);
    }
    if (ignoreGameOverUpsideDown && CarController::IgnoreGameOverUpsideDown) {
        CarController::IgnoreGameOverUpsideDown = false;
        IgnoreGameOverUpsideDownEvent.Raise(false);
    }
}

void Collider2DTriggerEvent::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (!contact.collider || contact.collider->object().Layer() != carLayer_ || wasCollisionEnter) {
        return;
    }
    wasCollisionEnter = true;
    TryStartAddVelocity();
    onCollisionEnter.Invoke();
}

void Collider2DTriggerEvent::TryStartAddVelocity() {
    // With no bodies listed the particles stay off too, since they only accompany a push.
    if (rigidToAddVelocity.empty()) {
        return;
    }
    for (const auto& body : rigidToAddVelocity) {
        if (body) {
            // Physics would not carry an unsimulated or kinematic body along freely, so both
            // states are cleared before the push.
            body->SetSimulated(true);
            body->SetKinematic(false);
        }
    }
    addingVelocity = true;
    for (const auto& particles : velocityParticles) {
        if (particles) {
            particles->Play();
        }
    }
    CallLater("StopAddVelocity", std::max(velocityAddTime, 0.02f), [this] { StopAddVelocity(); });
}

void Collider2DTriggerEvent::OnFrame() {
    if (!addingVelocity) {
        return;
    }
    for (const auto& body : rigidToAddVelocity) {
        if (!body) {
            continue;
        }
        const Engine::Vec2 v = body->Velocity();
        // Both axes must be under their limits, and the test comes before the addition, so a body
        // can end above one: with the default values, an upright body rising at 9.5 m/s goes to
        // 10.5 and then gets no more.
        if (v.x < velocityLimit.x && v.y < velocityLimit.y) {
            const Engine::Vec3 up = body->transform().Up();
            body->SetVelocity(v + Engine::Vec2{up.x * velocityLocalAddSpeed.x, up.y * velocityLocalAddSpeed.y});
        }
    }
}

void Collider2DTriggerEvent::StopAddVelocity() {
    if (!addingVelocity) {
        return;
    }
    // The bodies keep the speed they have gained; only the adding ends.
    addingVelocity = false;
    for (const auto& particles : velocityParticles) {
        if (particles) {
            particles->Stop();
        }
    }
}
