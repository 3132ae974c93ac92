/*
 * Redirects vehicles and riders that enter a trigger, either by bouncing them or by moving them to
 * a paired exit. A bounce computes its velocity on contact but applies it to a vehicle after a
 * short delay, through a routine that later switches the collider back on. A teleport switches off
 * the colliders at both ends before it moves the vehicle, and each end rearms itself on its own
 * timer.
 */
#include "game/level/trampolines.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(TrampolineTrigger, Engine::Component,
            FIELDS(clipsOnTrigger, clipsPitchRandom, setColliderCollision, trampolinePower, trampolineForwardFactor,
                   constantVelocityToAdd, ragdollVelocityAfterBounce, ragdollVelocityRandomFactor,
                   ragdollAngularVelocityMultiplierFactor, objectToEnableAfterBounce, objectToDisableAfterBounce));
ENGINE_TYPE(Teleport, Engine::Component, FIELDS(ConnectedTeleport, freezeRotation, removeConstraints));

// ---------------------------------------------------------------------------------------------------------------
// Trampoline

Engine::Vec3 TrampolineTrigger::BounceVelocity(Engine::Vec3 v, Engine::Vec3 u, Engine::Vec3 f,
                                               float constantVelocityToAdd, float trampolinePower,
                                               float trampolineForwardFactor) {
    // Only the world vertical speed is reflected; horizontal speed carries through, whatever way
    // the trampoline leans. With the default factors, v = (3, -10, 20), u = (0, 1, 0) and f = (0,
    // 0, 1) give x = 3, y = 8 + 10 = 18 and z = 20 + 1 = 21.
    const float c = constantVelocityToAdd;
    const float k = trampolineForwardFactor;
    return {v.x + c * u.x + k * f.x, c * u.y - trampolinePower * v.y + k * f.y, v.z + c * u.z + k * f.z};
}

void TrampolineTrigger::OnStart() {
    collider_ = GetComponent<Engine::Collider>();
    anim_ = object().FindInParents<Engine::AnimationPlayer>();
}

void TrampolineTrigger::OnTriggerEnter(Engine::Collider& other) {
    // A vehicle takes precedence over a rider; one without a body falls through to the rider
    // search.
    if (auto* vehicle = other.FindInParents<RearWheelDrive>(); vehicle && vehicle->rigid) {
        BounceVehicle(*vehicle);
        return;
    }
    RagdollController* rider = other.FindInParents<RagdollController>();
    // A collider with no ragdoll controller above it can still lead to its rider through the sound
    // controller.
    if (rider == nullptr) {
        if (auto* sound = other.FindInParents<RagdollSoundController>()) {
            rider = sound->MyRagdollController();
        }
    }
    if (rider != nullptr) {
        BounceRider(*rider);
    }
}

// Either branch ends the trigger entries, so the same landing does not start a second bounce.
void TrampolineTrigger::React() {
    if (collider_) {
        if (setColliderCollision) {
            collider_->SetTrigger(false);
        } else {
            collider_->SetEnabled(false);
        }
    }
    if (anim_) {
        anim_->Play();
    }
}

void TrampolineTrigger::BounceVehicle(RearWheelDrive& vehicle) {
    Engine::Body& body = *vehicle.rigid;
    // Velocity is taken at the moment of contact and handed to the routine by value, so whatever
    // slows the body during the delay does not weaken the bounce. The spin, in contrast, doubles
    // at once.
    const Engine::Vec3 velocity = body.Velocity();
    const Engine::Vec3 up = transform().Up();
    const Engine::Vec3 forward = vehicle.transform().Forward();
    React();
    body.SetAngularVelocity(body.AngularVelocity() * 2);
    const Engine::Vec3 bounced =
        BounceVelocity(velocity, up, forward, constantVelocityToAdd, trampolinePower, trampolineForwardFactor);
    StartRoutine(TrampolineCor(&vehicle, bounced), "TrampolineCor");
}

Engine::Routine TrampolineTrigger::TrampolineCor(Engine::Ref<RearWheelDrive> vehicle, Engine::Vec3 velocity) {
    co_await Engine::GameSeconds{kBounceDelay};
    PlayClip(0);
    // The vehicle may have gone during the wait, so both it and its body are checked again.
    if (vehicle && vehicle->rigid) {
        vehicle->rigid->SetVelocity(velocity);
    }
    co_await Engine::GameSeconds{kRearmDelay};
    if (collider_) {
        // Undoes the switch-off made in React, 1.075 game seconds after contact: 0.075 to the
        // bounce and 1 more.
        collider_->SetEnabled(true);
    }
}

void TrampolineTrigger::BounceRider(RagdollController& rider) {
    React();
    const float r = ragdollVelocityRandomFactor;
    if (r != 1) {
        ragdollVelocityAfterBounce = ragdollVelocityAfterBounce * Engine::Random::Range(2 - r, r);
    }
    // Unlike the vehicle's bounce, this velocity comes from the field and ignores how the rider
    // arrived; only the spin below builds on the current motion.
    rider.SetWholeRagdollVelocity(ragdollVelocityAfterBounce);
    if (rider.ragdollMainRigid) {
        rider.ragdollMainRigid->SetAngularVelocity(rider.ragdollMainRigid->AngularVelocity() *
                                                   ragdollAngularVelocityMultiplierFactor);
    }
    if (objectToEnableAfterBounce || objectToDisableAfterBounce) {
        EnableStaticColliderWithDelay(kAfterBounceDelay);
    }
    PlayClip(0);
}

void TrampolineTrigger::EnableStaticColliderWithDelay(float delay) {
    CallLater("EnableStaticColliderWithDelay", delay, [this] {
        // Checked when the call fires, since either object may be unset or gone by then.
        if (objectToEnableAfterBounce) {
            objectToEnableAfterBounce->SetActive(true);
        }
        if (objectToDisableAfterBounce) {
            objectToDisableAfterBounce->SetActive(false);
        }
    });
}

void TrampolineTrigger::PlayClip(float delay) {
    // The random pick below needs at least one entry to index.
    if (clipsOnTrigger.empty()) {
        return;
    }
    if (auto* sfx = SfxManager::Instance()) {
        const auto clip =
            clipsOnTrigger[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clipsOnTrigger.size())))];
        sfx->PlaySound(clip, 1, Engine::Random::Range(clipsPitchRandom.x, clipsPitchRandom.y), delay, 0, false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Teleport

void Teleport::OnStart() {
    coll_ = GetComponent<Engine::Collider>();
    if (!ConnectedTeleport) {
        Engine::Console::Error("Teleport " + object().Path() + " names no exit");
    }
}

void Teleport::OnTriggerEnter(Engine::Collider& other) {
    RearWheelDrive* vehicle = other.FindInParents<RearWheelDrive>();
    if (vehicle == nullptr || !vehicle->rigid || !ConnectedTeleport) {
        return;
    }
    if (removeConstraints) {
        vehicle->rigid->SetFrozen(Engine::Freeze::None);
    }
    EnableColliderWithDelay();
    // The turn that takes this portal's orientation to the exit's. With the entry at yaw 30 and
    // the exit at yaw 120 it is 90 degrees about the vertical, so a car heading 30 leaves heading
    // 120.
    const Engine::Quat deltaRotation = ConnectedTeleport->transform().Rotation() * transform().Rotation().Inverse();
    ConnectedTeleport->SpawnCar(*vehicle, deltaRotation);
}

void Teleport::SpawnCar(RearWheelDrive& vehicle, Engine::Quat deltaRotation) {
    // Runs on the exit, and must come before the move: an armed exit would catch the arriving car
    // and send it straight back. The caller has already checked that the vehicle has a body.
    EnableColliderWithDelay();
    Engine::Body& body = *vehicle.rigid;
    body.SetPosition(transform().Position());
    body.SetRotation(deltaRotation * body.object().transform().Rotation());
    // Turning the velocity with the car keeps its speed and its direction relative to the portal.
    body.SetVelocity(deltaRotation * body.Velocity());
    body.SetAngularVelocity(freezeRotation ? Engine::Vec3::Zero() : deltaRotation * body.AngularVelocity());
}

void Teleport::EnableColliderWithDelay() {
    // The entry can call this on the exit before the exit's own OnStart has fetched the collider.
    if (!coll_) {
        coll_ = GetComponent<Engine::Collider>();
    }
    if (coll_) {
        coll_->SetEnabled(false);
    }
    // A new passage restarts the wait instead of letting the older timer rearm early: calls at 0
    // and 0.6 seconds rearm at 1.6, not at 1.
    StopRoutine("RearmCor");
    StartRoutine(RearmCor(), "RearmCor");
}

Engine::Routine Teleport::RearmCor() {
    co_await Engine::RealSeconds{kRearmSeconds};
    if (coll_) {
        coll_->SetEnabled(true);
    }
}
