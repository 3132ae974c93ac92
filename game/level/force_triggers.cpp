/*
 * A shared entry test lets one vehicle collider through and hands it to the subclass's Fire, which
 * does the work of its zone. TriggerAddForce pushes its bodies at once, the particle zone starts
 * three routines that run side by side, and TriggerRigidbody changes scenery first and the
 * entering body last. The triggered_ flag is the only state the zones share in kind, and nothing
 * here sets it back.
 */
#include "game/level/force_triggers.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(OneShotVehicleZone, Engine::Component);
ENGINE_TYPE(TriggerAddForce, OneShotVehicleZone, FIELDS(rigidsToAddForce, forceToAdd), METHODS(AddForce));
ENGINE_TYPE(TriggerActivateParticleAndAddForce, OneShotVehicleZone,
            FIELDS(rigidsToAddForce, particlesToEnabled, particleInterval, audioToPlay, audioInterval, disableObjects));
ENGINE_TYPE(TriggerRigidbody, OneShotVehicleZone,
            FIELDS(enableRigidbodies, addRigidbodies, enableObjects, disableObjects, changeMass, newMass,
                   changeVelocity, newVelocity, changeDrag, newDrag, changeAngularDrag, newAngularDrag));

namespace {

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

}  // namespace

void OneShotVehicleZone::OnTriggerEnter(Engine::Collider& other) {
    if (triggered_ || other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    // Set before Fire, so that the vehicle's other colliders find the zone spent when they enter.
    triggered_ = true;
    Fire(other);
}

void TriggerAddForce::Fire(Engine::Collider& /*other*/) {
    AddForce();
}

void TriggerAddForce::AddForce() {
    // AddForce is also registered as a method and can be called without an entry; marking the zone
    // here keeps a later entry from pushing again. The flag does not hold back direct calls, and
    // each adds the velocity once more.
    triggered_ = true;
    for (const auto& body : rigidsToAddForce) {
        if (!body) {
            continue;
        }
        // Forces do not move a kinematic body, so it has to be released before the push.
        if (body->Kinematic()) {
            body->SetKinematic(false);
        }
        body->AddForce(forceToAdd, Engine::ForceKind::VelocityChange);
    }
}

void TriggerActivateParticleAndAddForce::Fire(Engine::Collider& /*other*/) {
    StartRoutine(ForceCoro(), "ForceCoro");
    StartRoutine(ParticleCoro(), "ParticleCoro");
    StartRoutine(AudioCoro(), "AudioCoro");
    SetAllActive(disableObjects, false);
}

Engine::Routine TriggerActivateParticleAndAddForce::ForceCoro() {
    for (const auto& body : rigidsToAddForce) {
        if (!body) {
            continue;
        }
        // One draw per body scales both throw and spin. With r = 30 and random values from 0 to 1,
        // the velocity is -5 to 5 sideways, 0 to 15 up and 0 to 30 forward.
        const float r = Engine::Random::Range(kThrowRange.x, kThrowRange.y);
        body->object().SetActive(true);
        body->SetKinematic(false);
        const float u1 = Engine::Random::Value();
        const float u2 = Engine::Random::Value();
        const float u3 = Engine::Random::Value();
        body->AddForce(Engine::Vec3{(u1 - 0.5f) / 3, u2 * 0.5f, u3} * r, Engine::ForceKind::VelocityChange);
        body->AddTorque(Engine::Random::InsideUnitSphere() * r, Engine::ForceKind::Force);
    }
    // Nothing here waits; the co_return is what makes this function a routine.
    co_return;
}

Engine::Routine TriggerActivateParticleAndAddForce::ParticleCoro() {
    for (const auto& particles : particlesToEnabled) {
        if (particles) {
            particles->object().SetActive(true);
        }
        // The wait follows empty entries too, so an empty slot acts as a pause. Five entries at
        // the default interval take at most half a game second.
        co_await Engine::GameSeconds{Engine::Random::Range(particleInterval.x, particleInterval.y)};
    }
}

Engine::Routine TriggerActivateParticleAndAddForce::AudioCoro() {
    if (!SfxManager::AudioEnabled()) {
        co_return;
    }
    for (const auto& source : audioToPlay) {
        if (source) {
            source->Play();
        }
        co_await Engine::GameSeconds{Engine::Random::Range(audioInterval.x, audioInterval.y)};
    }
}

void TriggerRigidbody::Fire(Engine::Collider& other) {
    for (const auto& body : enableRigidbodies) {
        if (body) {
            body->SetKinematic(false);
        }
    }
    for (const auto& holder : addRigidbodies) {
        if (holder) {
            auto& body = holder->AddComponent<Engine::Body>();
            body.SetMass(1);
            body.SetInterpolation(Engine::Interpolation::Interpolate);
        }
    }
    SetAllActive(enableObjects, true);
    SetAllActive(disableObjects, false);
    // The scenery above has already changed by now, so a collider without a body only skips the
    // changes below.
    Engine::Body* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    if (changeMass) {
        body->SetMass(newMass);
    }
    if (changeVelocity) {
        // Replaces the velocity instead of adding to it: the default leaves just 1 m/s upward,
        // whatever the speed on entry.
        body->SetVelocity(newVelocity);
    }
    if (changeDrag) {
        body->SetDrag(newDrag);
    }
    if (changeAngularDrag) {
        body->SetAngularDrag(newAngularDrag);
    }
}
