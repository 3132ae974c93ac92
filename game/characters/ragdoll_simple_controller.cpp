/*
 * Holds passive riders on a vehicle and turns them into free ragdolls that carry on with its
 * motion. One kind rides along visibly as kinematic triggers and is released by the first trigger
 * contact after the jump; it can also be shredded, with bursts of particles and an optional end of
 * the game. The other stays inactive until the vehicle's first collision, then replaces the
 * objects it is told to hide. Both gather their bodies at creation and copy the vehicle's velocity
 * and spin to each on release.
 */
#include "game/characters/ragdoll_simple_controller.hpp"

#include "engine/core/random.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "game/characters/rider_slow_motion.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/trigger_listener.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RagdollSimpleController, Engine::Component, FIELDS(myVehicleRigid, mainRigid, canTriggerWin));
ENGINE_TYPE(RagdollVerySimpleController, Engine::Component, FIELDS(objectsToDisable, myVehicleRigid, mainRigid));

namespace {

constexpr float kWinSlowMotionHold = 1;      ///< Real seconds.
constexpr float kWinSlowMotionFloor = 0.1f;  ///< Time scale.

int CarLayer() {
    return Engine::Layers::NameToLayer("Car");
}

void MarkAsPlayerBody(Engine::Body* body) {
    // Adds the component only when it is absent, so a body already marked does not get a second
    // one.
    if (body && !body->GetComponent<AffectOnKinematicRigids>()) {
        body->object().AddComponent<AffectOnKinematicRigids>();
    }
}

// The raw pointers become Refs, so later loops can test each entry for an object that has gone
// since creation.
template <class T>
std::vector<Engine::Ref<T>> Gather(const Engine::SceneObject& root) {
    std::vector<T*> found;
    root.FindAllInChildren(found, true);
    return {found.begin(), found.end()};
}

/// Every body takes the vehicle's motion.
void TakeMotion(const std::vector<Engine::Ref<Engine::Body>>& bodies, const Engine::Body* vehicle) {
    if (!vehicle) {
        return;
    }
    for (const auto& body : bodies) {
        if (body) {
            body->SetVelocity(vehicle->Velocity());
            body->SetAngularVelocity(vehicle->AngularVelocity());
        }
    }
}

}  // namespace

void RagdollSimpleController::OnCreate() {
    if (auto* car = FindInParents<RearWheelDrive>(true)) {
        rearWheelDrive = Engine::Ref<RearWheelDrive>(*car);
    }
    MarkAsPlayerBody(mainRigid.Get());
    // This applies to the whole pair of layers, not just this object. SetRigidbodyPhysic(true)
    // turns their collisions back on.
    Engine::Physics::IgnoreLayerCollision(object().Layer(), CarLayer(), true);
    rigids = Gather<Engine::Body>(object());
    colls = Gather<Engine::Collider>(object());
    for (const auto& collider : colls) {
        // Colliders on one object share a listener. The handler may then be added more than once,
        // but after the first release physicEnabled makes further calls return early.
        auto& listener = collider->object().GetComponent<TriggerListener>()
                             ? *collider->object().GetComponent<TriggerListener>()
                             : collider->object().AddComponent<TriggerListener>();
        listener.EnterHandle.Add(*this, &RagdollSimpleController::HandleTriggerEnter);
    }
    SetRigidbodyPhysic(false);
}

// Switches between two states: kinematic bodies with trigger colliders while riding, dynamic
// bodies with solid colliders once free.
void RagdollSimpleController::SetRigidbodyPhysic(bool enable) {
    physicEnabled = enable;
    if (enable && mainRigid) {
        mainRigid->SetInterpolation(Engine::Interpolation::Interpolate);
    }
    for (const auto& collider : colls) {
        if (collider) {
            collider->SetTrigger(!enable);
        }
    }
    for (const auto& body : rigids) {
        if (body) {
            body->SetKinematic(!enable);
        }
    }
    if (enable) {
        // Comes after the loop above, because velocities only carry bodies that are no longer
        // kinematic.
        TakeMotion(rigids, myVehicleRigid.Get());
        Engine::Physics::IgnoreLayerCollision(object().Layer(), CarLayer(), false);
        object().SetParent(nullptr, true);  // It flies on its own now.
    }
}

// Contacts before the vehicle's jump are ignored. With no vehicle found in the parents, the first
// contact releases the rider.
void RagdollSimpleController::HandleTriggerEnter() {
    if ((rearWheelDrive && !rearWheelDrive->afterJump) || physicEnabled) {
        return;
    }
    SetRigidbodyPhysic(true);
    if (canTriggerWin) {
        StartRoutine(RiderSlowMotion::Play(kWinSlowMotionHold, kWinSlowMotionFloor));
    }
}

void RagdollSimpleController::PrepareForShredd(Engine::Vec3 position, Engine::Quat rotation, bool endGame) {
    StartRoutine(Shredd(position, rotation, endGame));
}

// Freezes the main body and turns off its colliders, breaks up the vehicle, plays the bursts and
// only then ends the game if asked.
Engine::Routine RagdollSimpleController::Shredd(Engine::Vec3 position, Engine::Quat rotation, bool endGame) {
    if (mainRigid) {
        mainRigid->SetKinematic(true);
        mainRigid->SetUseGravity(false);
    }
    for (const auto& collider : colls) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
    if (auto* car = rearWheelDrive.Get(); car && car->carDamageController) {
        const Engine::Vec3 from = mainRigid ? mainRigid->Position() : transform().Position();
        // The point handed over lies a fifth of the way from the body to the given position: from
        // 0 towards 10 it is 2.
        car->carDamageController->DetachAllParts(from + (position - from) * 0.2f);
    }
    const int bursts = Engine::Random::Range(2, 5);
    for (int i = 0; i < bursts; ++i) {
        if (auto* particles = ParticleController::Instance()) {
            particles->PlayParticles(position, rotation, ParticleController::Type::shredderParticles);
        }
        // The pause also follows the last burst, so the end of the game comes at least 0.1 game
        // seconds after it.
        co_await Engine::GameSeconds(Engine::Random::Range(0.1f, 0.5f));
    }
    if (auto* car = rearWheelDrive.Get(); endGame && car) {
        car->DoEndGame(false);
    }
}

// Subscribes and gathers its bodies first, then deactivates its own object. The event handler is
// what wakes it again, so the subscription has to be in place by then.
void RagdollVerySimpleController::OnCreate() {
    RearWheelDrive::AdditionalEvents::OnFirstCollisionEvent.Add(*this,
                                                                &RagdollVerySimpleController::HandleRWDFirstCollision);
    if (auto* car = FindInParents<RearWheelDrive>(true)) {
        rearWheelDrive = Engine::Ref<RearWheelDrive>(*car);
    }
    MarkAsPlayerBody(mainRigid.Get());
    Engine::Physics::IgnoreLayerCollision(object().Layer(), CarLayer(), true);
    rigids = Gather<Engine::Body>(object());
    object().SetActive(false);
}

void RagdollVerySimpleController::OnDestroy() {
    RearWheelDrive::AdditionalEvents::OnFirstCollisionEvent.Remove(
        *this, &RagdollVerySimpleController::HandleRWDFirstCollision);
}

void RagdollVerySimpleController::HandleRWDFirstCollision() {
    // A collision before the jump leaves the rider hidden; without a vehicle this test is skipped.
    if (rearWheelDrive && !rearWheelDrive->afterJump) {
        return;
    }
    for (const auto& hidden : objectsToDisable) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    // Activated before the motion is copied, so the bodies are in the simulation when they receive
    // it.
    object().SetActive(true);
    if (mainRigid) {
        mainRigid->SetInterpolation(Engine::Interpolation::Interpolate);
    }
    TakeMotion(rigids, myVehicleRigid.Get());
}
