/*
 * Handles the knock effects and the wheels of a 2D car through its joints, without knowing the
 * car's class. A wheel is a body of its own, so placing or speeding up a car means treating the
 * wheels along with the chassis; ConnectedBody leads from joint to wheel and lets callers skip
 * what is gone. HitSounds alone keeps state between calls.
 */
#include "game/vehicles/car2d/car_2d_helpers.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/addons/wheel_collisions.hpp"
#include "game/vehicles/car2d/part_2d.hpp"

namespace Car2D {

namespace {

constexpr float kHitParticlesSpeed = 25;  ///< m/s.
constexpr float kHitParticlesChance = 0.7f;
constexpr float kHornMass = 10;  ///< kg of what a horn is sounded at.
constexpr float kHornChance = 0.5f;

}  // namespace

void HitSounds::Play(const Engine::Collision2D& contact) {
    auto* sfx = SfxManager::Instance();
    const auto now = static_cast<float>(Engine::Time::GameTime());
    if (!sfx || now <= nextHitSoundTime) {
        return;
    }
    using Clip = SfxManager::ClipType;
    // The chance is drawn last, so a light or bodiless obstacle goes straight to the bang. A horn
    // at 10 s keeps bangs silent through 12 s and horns through 13 s; a bang at 10 s holds both
    // back through 11 s.
    if (contact.body && contact.body->mass >= kHornMass && now > nextHornSoundTime &&
        Engine::Random::Value() <= kHornChance) {
        nextHornSoundTime = now + 3;
        nextHitSoundTime = now + 2;
        sfx->PlaySound(Clip::carHitHorn);
        return;
    }
    nextHitSoundTime = now + 1;
    constexpr Clip hits[] = {Clip::carHit1, Clip::carHit2, Clip::carHit3};
    // The index relies on the integer range leaving out its upper bound: 0 to 2 for the three
    // entries.
    sfx->PlaySound(hits[Engine::Random::Range(0, 3)], 1, Engine::Random::Range(0.85f, 1.15f), 0, 0, false);
}

void PlayHitParticles(const Engine::Collision2D& contact, float speed, const Engine::Transform& car) {
    // The empty list is turned away first, because front() below needs an element.
    if (contact.contacts.empty() || speed <= kHitParticlesSpeed || Engine::Random::Value() > kHitParticlesChance ||
        !contact.collider || contact.collider->object().CompareTag("DontDestroyCar")) {
        return;
    }
    if (auto* particles = ParticleController::Instance()) {
        particles->PlayParticles(Engine::Vec3(contact.contacts.front().point, 0), ParticleController::Type::hitParticles,
                                 car);
    }
}

void LoosenWheels(const std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints, Engine::Vec2 velocity, float spin,
                  bool throwThem) {
    for (const auto& joint : joints) {
        if (!joint) {
            continue;
        }
        // Released before the wheel gets its own velocity, or the joint would pull it back to the
        // car.
        joint->SetEnabled(false);
        auto* wheel = joint->connectedBody.Get();
        if (throwThem && wheel) {
            // Negative angles turn clockwise: (20, 0) turned by -25 degrees at scale 1 throws the
            // wheel at about (18.1, -8.5). Each wheel draws its own numbers, so they scatter.
            const float angle = Engine::Random::Range(-25.0f, -5.0f);
            const float scale = Engine::Random::Range(0.8f, 1.2f);
            wheel->SetVelocity(Rotated(velocity, angle) * scale);
            wheel->SetAngularVelocity(spin * Engine::Random::Range(1.0f, 1.5f));
        }
    }
}

Engine::Vec2 MoveWithWheels(Engine::Body2D& body, const std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints,
                            Engine::Vec2 position) {
    // Taken before the body moves, or it would be zero. A body going from (2, 1) to (5, 1) gives
    // (3, 0), and a wheel at (1, 0) lands at (4, 0), so the joints are not stretched.
    const Engine::Vec2 offset = position - body.Position();
    body.SetPosition(position);
    for (const auto& joint : joints) {
        if (auto* wheel = ConnectedBody(joint)) {
            wheel->SetPosition(wheel->Position() + offset);
        }
    }
    return offset;
}

void SetVelocityWithWheels(Engine::Body2D* body, const std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints,
                           const std::vector<Engine::Ref<Part2D_CPI>>& parts, Engine::Vec2 velocity) {
    // One value for all of them, so that no joint has a difference in speed to work off.
    if (body) {
        body->SetVelocity(velocity);
    }
    for (const auto& joint : joints) {
        if (auto* wheel = ConnectedBody(joint)) {
            wheel->SetVelocity(velocity);
        }
    }
    for (const auto& part : parts) {
        if (part) {
            part->SetVelocity(velocity);
        }
    }
}

Engine::Body2D* ConnectedBody(const Engine::Ref<Engine::WheelJoint2D>& joint) {
    return joint ? joint->connectedBody.Get() : nullptr;
}

void FindWheels(Engine::SceneObject& car, const Engine::Ref<Engine::WheelJoint2D>& front,
                const Engine::Ref<Engine::WheelJoint2D>& back, std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints,
                Engine::Ref<WheelCollisions>& frontTracker, Engine::Ref<WheelCollisions>& backTracker) {
    std::vector<Engine::WheelJoint2D*> found;
    car.GetComponents(found);
    for (auto* joint : found) {
        // Appended, not replaced: a second call with the same list would enter each joint twice,
        // and a force applied through the list would count double.
        joints.emplace_back(joint);
    }
    if (auto* wheel = ConnectedBody(front)) {
        frontTracker = wheel->FindInChildren<WheelCollisions>(true);
    }
    if (auto* wheel = ConnectedBody(back)) {
        backTracker = wheel->FindInChildren<WheelCollisions>(true);
    }
}

Engine::Vec2 Rotated(Engine::Vec2 v, float degrees) {
    const float r = degrees * Engine::kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool WheelTouching(const Engine::Ref<Engine::WheelJoint2D>& joint, const WheelCollisions* tracker, uint32_t mask) {
    // Where a tracker exists its answer stands alone, and the mask is not looked at.
    if (tracker) {
        return tracker->IsTouching();
    }
    auto* wheel = ConnectedBody(joint);
    return wheel && wheel->IsTouchingLayers(mask);
}

}  // namespace Car2D
