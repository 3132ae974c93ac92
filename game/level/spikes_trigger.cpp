/*
 * Holds zones that end a vehicle's run or mark it while it is inside. SpikesTrigger catches the
 * vehicle on entry, and its routine brakes the body, freezes it and then ends or resets the run;
 * leaving the zone earlier can cancel this. The static IsOnSpikes tells other code that a catch is
 * in progress, while isOnTrigger guards the single zone. DestroyTrigger resets the run at first
 * contact, and UndestroyTrigger keeps a count on the vehicle.
 */
#include "game/level/spikes_trigger.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/moving_obstacles.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(SpikesTrigger, Engine::Component,
            FIELDS(forceEnd, reparentVehicle, destroyVehicleAtEnd, clipsOnTrigger, clipsPitchRandom));
ENGINE_TYPE(DestroyTrigger, Engine::Component, FIELDS(disableRenderer, OnDestroyEvent));
ENGINE_TYPE(UndestroyTrigger, Engine::Component);

namespace {

constexpr float kBrakeStart = 20;      ///< Per second, the spikes' first braking rate.
constexpr float kBrakeMax = 35;        ///< Per second; the rate grows until it passes this.
constexpr float kBrakeGrowth = 0.1f;   ///< Added to the rate each frame.
constexpr float kHeldSpeed = 0.5f;     ///< m/s at which the vehicle counts as stopped.

void HideOwnRenderer(const Engine::Component& zone) {
    if (auto* renderer = zone.GetComponent<Engine::Renderer>()) {
        renderer->SetEnabled(false);
    }
}

}  // namespace

void SpikesTrigger::OnCreate() {
    IsOnSpikes = false;
}

void SpikesTrigger::OnDestroy() {
    // The flag would otherwise hold over into a level without spikes, where the vehicle would not brake.
    IsOnSpikes = false;
}

void SpikesTrigger::OnStart() {
    if (auto* parent = transform().Parent()) {
        // Spikes carried by a moving obstacle get a delay of twice its animation time: 1.5 s gives
        // 3 s. A delay above zero also makes the routine stop the vehicle at once instead of
        // braking it.
        if (auto* obstacle = parent->GetComponent<ObstacleMove>()) {
            gameEndDelay = 2 * obstacle->AnimationTime();
        }
    }
}

void SpikesTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (isOnTrigger) {
        return;
    }
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    // A kinematic body is already held. Since the routine clears isOnTrigger before it ends the
    // run, this test keeps a caught vehicle from being caught again.
    if (!vehicle || !vehicle->rigid || vehicle->rigid->Kinematic()) {
        return;
    }
    IsOnSpikes = true;
    isOnTrigger = true;
    if (vehicle->carDamageController) {
        vehicle->carDamageController->DetachAllParts(transform().Position());
    }
    // Without gravity the vehicle does not sink while it is braked. OnTriggerExit turns it on
    // again if the vehicle gets away.
    vehicle->rigid->SetUseGravity(false);
    StartRoutine(SpikesCor(vehicle), "SpikesCor");
}

Engine::Routine SpikesTrigger::SpikesCor(Engine::Ref<RearWheelDrive> rwd) {
    if (!clipsOnTrigger.empty()) {
        if (auto* sfx = SfxManager::Instance()) {
            const auto clip =
                clipsOnTrigger[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clipsOnTrigger.size())))];
            sfx->PlaySound(clip, 1, Engine::Random::Range(clipsPitchRandom.x, clipsPitchRandom.y), 0, 0, false);
        }
    }
    if (!rwd || !rwd->rigid) {
        co_return;
    }
    Engine::Ref<Engine::Body> body = rwd->rigid;
    if (gameEndDelay > 0) {
        body->SetVelocity({});
    } else {
        float speed = kBrakeStart;
        while (true) {
            const Engine::Vec3 v = body->Velocity();
            // Takes off a share of the speed per frame: at 60 frames a second the first share is
            // 20 / 60, so 30 m/s becomes 20. The clamp keeps a long frame from reversing the
            // motion: 0.1 s × 20 is 2, held to 1, a full stop.
            body->SetVelocity(v - v * Engine::Math::Clamp01(Engine::Time::Delta() * speed));
            if (speed <= kBrakeMax) {
                // Grows per frame, not per second, so it takes about 150 frames to reach the
                // limit.
                speed += kBrakeGrowth;
            }
            co_await Engine::NextFrame{};
            // The vehicle may have been destroyed during the wait, so the reference is tested
            // before it is used again.
            if (!body) {
                co_return;
            }
            if (body->Velocity().Length() <= kHeldSpeed) {
                break;
            }
        }
    }
    body->SetKinematic(true);
    body->SetVelocity({});
    body->SetAngularVelocity({});
    if (reparentVehicle) {
        if (rwd) {
            // As a child of the spikes the vehicle moves with them during the delay, which is
            // waited out only when reparenting is on.
            rwd->transform().SetParent(&transform(), true);
        }
        if (gameEndDelay > 0) {
            co_await Engine::GameSeconds(gameEndDelay);
        }
    }
    // Cleared before the run is ended, so a trigger exit caused by the reset finds nothing to
    // cancel.
    isOnTrigger = false;
    IsOnSpikes = false;
    if (!rwd) {
        co_return;
    }
    if (destroyVehicleAtEnd) {
        rwd->SoftResetGameplay(/*destroyCar=*/true);
    } else {
        rwd->DoEndGame(false);
    }
}

void SpikesTrigger::OnTriggerExit(Engine::Collider& other) {
    // With forceEnd a caught vehicle cannot get away: the routine runs on even after it leaves the
    // zone.
    if (!isOnTrigger || forceEnd) {
        return;
    }
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (!vehicle) {
        return;
    }
    if (vehicle->rigid) {
        vehicle->rigid->SetUseGravity(true);
    }
    // Stops the spikes routine before it can freeze the vehicle or end the run.
    StopAllRoutines();
    isOnTrigger = false;
    IsOnSpikes = false;
}

void DestroyTrigger::OnCreate() {
    if (disableRenderer) {
        HideOwnRenderer(*this);
    }
}

void DestroyTrigger::OnTriggerEnter(Engine::Collider& other) {
    DoTrigger(other.object());
}

void DestroyTrigger::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider) {
        DoTrigger(collision.object());
    }
}

void DestroyTrigger::DoTrigger(Engine::SceneObject& other) {
    if (wasTriggered) {
        return;
    }
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    if (!vehicle) {
        return;
    }
    // Set before the reset, so further contacts during it are ignored. Objects that are not part
    // of a vehicle return earlier and leave the trigger ready.
    wasTriggered = true;
    vehicle->SoftResetGameplay(/*destroyCar=*/true);
    OnDestroyEvent.Invoke();
}

void UndestroyTrigger::OnStart() {
    HideOwnRenderer(*this);
}

void UndestroyTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
        // A count rather than a flag, so zones may overlap: entering two gives 2, and leaving one
        // still leaves 1.
        ++vehicle->undestroyableSemafor;
    }
}

void UndestroyTrigger::OnTriggerExit(Engine::Collider& other) {
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    // An exit with no counted entry must not push the count below zero, or the next entry would
    // bring it only to 0.
    if (vehicle && vehicle->undestroyableSemafor > 0) {
        --vehicle->undestroyableSemafor;
    }
}
