// The player vehicle after the take-off: which contacts count as hits, the first hit, the landing, hit sounds,
// points, haptics and sparks.

#include <algorithm>
#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/vibration.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/rear_wheel_drive_variants.hpp"

using namespace RearWheelDriveVariants;
using MultiProject::IsCurrent;
using Clip = SfxManager::ClipType;

namespace {

/// The vehicle itself, its rider and other vehicles never count as hits.
bool LayerCounts(int layer) {
    return layer != RearWheelDrive::CarLayerValue() && layer != RearWheelDrive::Ragdoll0LayerValue() &&
           layer != RearWheelDrive::Ragdoll1LayerValue();
}

}  // namespace

// Sorts each new contact. An indestructible vehicle takes the short path; otherwise
// afterJumpWithDelay is worked out first, because the landing, the hit sound and the first hit all
// depend on it.
void RearWheelDrive::OnCollisionEnter(const Engine::Collision& collision) {
    auto& other = collision.object();
    if (INACTIVE || other.CompareTag(ignoreHitCarTag) || other.CompareTag(mainCameraTag)) {
        return;
    }
    const bool counts = LayerCounts(other.Layer());
    if (undestroyableSemafor >= 1) {
        HitWhileIndestructible(collision, counts);
        return;
    }
    afterJumpWithDelay = false;
    if (afterJump) {
        const float delay = IsCurrent(Gastellan) ? 1.25f : 0.5f;
        // Contacts soon after the take-off do not count as a landing. With a jumpTime of 10 and a
        // delay of 0.5, a contact at 10.4 is too early and one at 10.6 counts.
        afterJumpWithDelay = jumpTime + delay < static_cast<float>(Engine::Time::RealTime());
    }
    if (afterJumpWithDelay) {
        LandFromTheFlight(collision);
    }
    if (collision.body && afterJump) {
        HitABody(collision, counts);
    }
    // A vehicle without a rider can brake as soon as it has landed on a body, before the general
    // hit steps below run.
    if (collision.body && !ragdollController && landing && !braking && rigid && !rigid->Kinematic()) {
        EnableBraking();
    }
    if (afterJump) {
        ConstantInputCheck();
        // For a contact with a body HitABody() has already asked for a sound with the real mass,
        // so the 0.15 s pause makes this call return false. The zero mass therefore serves
        // contacts that have no body, such as the ground.
        if (afterJumpWithDelay && GameManager::inGameplay && counts && PlayHitSound(0)) {
            Vibration::PlayMediumVibe();
        }
        FirstHitStep();
        additionalEvents.OnCollision(true);
    }
    // LandFromTheFlight() may have set landing in this very call, so braking can begin at the
    // contact that ends the flight.
    if (landing && !braking && rigid && !rigid->Kinematic()) {
        EnableBraking();
    }
}

// An indestructible vehicle gets vibration but no landing, ragdoll, damage or points from a
// contact. It still starts braking once it is slower than 5.
void RearWheelDrive::HitWhileIndestructible(const Engine::Collision& collision, bool counts) {
    if (afterJump && collision.body && GameManager::inGameplay && counts) {
        DoHitVibration(*collision.body);
    }
    if (!braking && currentRigidbodySpeedMagnitudeMS < 5) {
        EnableBraking();
    }
}

void RearWheelDrive::LandFromTheFlight(const Engine::Collision& collision) {
    auto* rider = ragdollController.Get();
    ConstantInputCheck();
    if (!firstHitDone) {
        // Stays false while the rider is already in an animated or physical ragdoll, so this block
        // runs again at the next contact until neither is enabled.
        firstHitDone = !(rider && (rider->animatedRagdollEnabled || rider->physicRagdollEnabled));
        SetFlyingAnimation(false);
        if (IsCurrent(Kaspern) && firstHitDone) {
            StartRoutine(ModifyAngularDragCor());
        }
    }
    bool recordDamage = true;
    if (!landing) {
        // These variants do not land when they are already braking, and such a contact adds no
        // damage either.
        if (kLandNotWhileBraking.HasCurrent() && braking) {
            recordDamage = false;
        } else {
            landing = true;
        }
    }
    if (recordDamage && landing) {
        if (auto* damage = carDamageController.Get()) {
            // Every later contact that reaches this point adds its relative velocity too, not just
            // the one that set landing.
            damage->AddCollisionVector(collision.relativeVelocity);
        }
    }
    if (rider && !rider->ragdollEnabled) {
        rider->EnableRagdoll(collision.body != nullptr || IsCurrent(Kaspern));
    } else if (!rider && kAirTimeStopOnHit.HasCurrent()) {
        if (auto* points = PointsManager::Instance()) {
            points->StopAirTimePoints();
        }
    }
}

// Needs a contact with a body: the caller tests collision.body, and the mass is read from it below
// without another test.
void RearWheelDrive::HitABody(const Engine::Collision& collision, bool counts) {
    auto& other = collision.object();
    ConstantInputCheck();
    if (rigid && rigid->interpolation == Engine::Interpolation::None) {
        rigid->SetInterpolation(Engine::Interpolation::Interpolate);
    }
    // Each object pays its hit points once a scene.
    if (!other.CompareTag(hitPointAddedTag) && counts) {
        // The new tag replaces the object's old one and is set even when no notification can be
        // shown, so code that looks for the old tag will no longer find it on this object.
        other.SetTag(hitPointAddedTag);
        if (auto* points = PointsManager::Instance(); points && !collision.contacts.empty()) {
            points->ShowHitNotification(collision.contacts.front().point, true);
        }
    }
    if (afterJumpWithDelay && GameManager::inGameplay && counts && PlayHitSound(collision.body->Mass())) {
        Vibration::PlayMediumVibe();
    }
    FirstHitStep();
}

// Ends the constant input force at a contact, but only once game time has reached the set moment;
// earlier contacts leave it running.
void RearWheelDrive::ConstantInputCheck() {
    if (useInputConstantForce && Engine::Time::GameTime() >= inputConstantDisableIgnoreTime) {
        useInputConstantForce = false;
    }
}

// Runs once a flight, at the first contact after the landing delay. Both HitABody() and
// OnCollisionEnter() call it for the same contact, and afterFirstHit makes the second call return.
void RearWheelDrive::FirstHitStep() {
    if (afterFirstHit || !afterJumpWithDelay) {
        return;
    }
    if (disableAllWheelOnFirstHit) {
        DisableAllWheels();
    }
    currentMouseDelta = 0;
    if (CanUseTurnOnInput()) {
        if (auto* force = constForce.Get()) {
            // This is the force that ReleaseAtTakeOff() left enabled for turning in the air.
            force->SetEnabled(false);
        }
    }
    afterFirstHit = true;
    if (auto* sound = SfxManager::Instance()) {
        // Ends the loop that PlayTakeOffSounds() started.
        sound->StopSound(flyLoopClip());
    }
    SetFlyingAnimation(false);
    TryRevertCenterOfMass();
    additionalEvents.OnFirstCollision(true);
}

// Throws sparks while the vehicle scrapes along something, at most once per particleMinInterwal of
// game time, since this is called repeatedly for a lasting contact.
void RearWheelDrive::OnCollisionStay(const Engine::Collision& collision) {
    if (undestroyableSemafor != 0 || !afterJump || !LayerCounts(collision.object().Layer())) {
        return;
    }
    const float now = static_cast<float>(Engine::Time::GameTime());
    if (now - lastParticleShow < particleMinInterwal) {
        return;
    }
    lastParticleShow = now;
    auto* particles = ParticleController::Instance();
    // The number of sparks for each contact point grows with the speed: 20 gives 8, and a vehicle
    // at rest gives 0.
    const int count = static_cast<int>(std::nearbyint(currentRigidbodySpeedMagnitudeMS * 0.4f));
    for (size_t i = 0; i < collision.contacts.size(); ++i) {
        const auto& contact = collision.contacts[i];
        if (particles) {
            particles->ShowParticle(contact.point, ParticleController::Type::sparkles, count);
        }
        if (DEBUG) {
            Engine::Console::Error(fmt::format("[Vehicle] contact {}: {} with {} on layer {}", i,
                                               contact.thisCollider ? contact.thisCollider->object().Name() : "-",
                                               contact.otherCollider ? contact.otherCollider->object().Name() : "-",
                                               collision.object().Layer()));
        }
    }
}

// Returns whether the hit was accepted, which the callers use to decide on vibration. It can be
// true with no SfxManager, so vibration does not depend on sound being there.
bool RearWheelDrive::PlayHitSound(float mass) {
    const float now = static_cast<float>(Engine::Time::GameTime());
    if (allowNextHitSoundTime > now) {
        return false;
    }
    // The pause starts before the variant is looked at, so even a kGroupX hit, which returns
    // false, uses it up.
    allowNextHitSoundTime = now + 0.15f;
    auto* sound = SfxManager::Instance();
    const auto playRandom = [&](std::initializer_list<Clip> clips) {
        const int index = Engine::Random::Range(0, static_cast<int>(clips.size()));
        if (sound) {
            sound->PlaySound(*(clips.begin() + index), GetHitSoundVolume(), Engine::Random::Range(0.95f, 1.1f), 0, 0,
                             false);
        }
        return true;
    };
    if (kRagdollHitSounds.HasCurrent()) {
        return playRandom({Clip::ragdollHit4, Clip::ragdollHit5, Clip::ragdollHit6, Clip::ragdollHit7});
    }
    if (IsCurrent(Krosswen)) {
        if (sound) {
            sound->PlayRagdollHit(1);
        }
        return true;
    }
    if (kGroupX.HasCurrent()) {
        return false;
    }
    // Only variants without their own hit sounds get this far. A mass of 500 plays the horn, while
    // 499 or the zero mass of a plain contact gets a random car hit.
    if (mass > 499) {
        if (sound) {
            sound->PlaySound(Clip::carHitHorn, 1, 1, 0, 0, false);
        }
        return true;
    }
    return playRandom({Clip::carHit1, Clip::carHit2, Clip::carHit3});
}

float RearWheelDrive::GetHitSoundVolume() const {
    auto* camera = CameraMove::Instance();
    if (!camera) {
        return 1;
    }
    const float distance = Engine::Vec3::Distance(transform().Position(), camera->transform().Position());
    if (distance < 10) {
        return 1;
    }
    // The volume is full below a distance of 10, then falls in a straight line: 0.67 at 10, 0.34
    // at 20 and 0 from a little over 30.
    return std::clamp(1 - 0.033f * distance, 0.0f, 1.0f);
}

void RearWheelDrive::DoHitVibration(const Engine::Body& body) {
    const float mass = body.Mass();
    // The upper limits belong to the lighter step: 20 is still light, 100 is still medium, and
    // anything above is heavy.
    if (mass <= 20) {
        Vibration::PlayLightVibe();
    } else if (mass <= 100) {
        Vibration::PlayMediumVibe();
    } else {
        Vibration::PlayHeavyVibe();
    }
}

// Raises the angular drag fiftyfold at the first hit and lets it sink back by 2 a second. A normal
// drag of 0.05 jumps to 2.5 and is back after about 1.2 s.
Engine::Routine RearWheelDrive::ModifyAngularDragCor() {
    if (!rigid) {
        co_return;
    }
    const float normal = rigid->AngularDrag();
    rigid->SetAngularDrag(normal * 50);
    while (rigid) {
        co_await Engine::NextFrame{};
        // The body can disappear between two frames, so it is tested again after each wait.
        if (!rigid) {
            co_return;
        }
        const float current = rigid->AngularDrag();
        const float step = 2 * Engine::Time::Delta();
        const float next = std::abs(normal - current) <= step ? normal : current + (normal > current ? step : -step);
        // Within 0.1 of the normal value the drag is set to it exactly, which also ends the
        // routine.
        if (std::abs(next - normal) <= 0.1f) {
            rigid->SetAngularDrag(normal);
            co_return;
        }
        rigid->SetAngularDrag(next);
    }
}
