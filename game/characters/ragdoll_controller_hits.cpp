// What the rider does when its own body hits something, the landing pose of a won run, water and trampolines.
#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_variants.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/vibration.hpp"
#include "game/presentation/particle_effects.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

using namespace RagdollVariants;
using Engine::Quat;
using Engine::Time;
using Engine::Vec3;

namespace {

constexpr float kLightHitMass = 20;     ///< kg and below: a light haptic.
constexpr float kMediumHitMass = 100;   ///< kg and below: a medium one; above: heavy.
constexpr float kLandingHeight = 1.2f;  ///< Metres above the ground of the landing pose.

// The car's layer and both ragdoll layers count as the rider's own side, so knocking against its
// own vehicle or limbs gives no haptic.
bool IsPlayersLayer(int layer) {
    return layer == RearWheelDrive::CarLayerValue() || layer == RearWheelDrive::Ragdoll0LayerValue() ||
           layer == RearWheelDrive::Ragdoll1LayerValue();
}

}  // namespace

// Works in stages: a one-time sound stop, a haptic, the two events, an optional first-hit gate,
// then ReleaseOnHit, whose result decides whether hit notifications follow.
void RagdollController::OnCollisionEnter(const Engine::Collision& collision) {
    // This flag is separate from ragdollHit below. It is set on the very first collision, even
    // when the variant keeps the flight sound or there is no vehicle.
    if (!firstHitDone) {
        firstHitDone = true;
        if (kFlightSoundStopsAtHit.HasCurrent() && rearWheelDrive) {
            if (auto* sounds = SfxManager::Instance()) {
                sounds->StopSound(rearWheelDrive->flyLoopClip());
            }
        }
    }
    // The haptic is graded by the mass of the other body, so a collider without a body gives none.
    if (collision.body && GameManager::inGameplay && !IsPlayersLayer(collision.object().Layer())) {
        DoHitVibration(*collision.body);
    }
    // Both events are raised ahead of the gate below, so their listeners are called on every
    // collision, not just the one that releases the ragdoll.
    onHitAction.Raise();
    OnRagdollFirstHitEvent.Raise();
    if (kFirstHitOnly.HasCurrent()) {
        if (ragdollHit) {
            return;
        }
        ragdollHit = true;
    }
    if (!ReleaseOnHit(collision)) {
        return;
    }
    // One notification per contact point, one metre above it and scattered by up to half a metre,
    // so several contacts of one hit do not overlap exactly.
    if (kRiderHitPoints.HasCurrent()) {
        if (auto* points = PointsManager::Instance()) {
            for (const auto& contact : collision.contacts) {
                points->ShowHitNotification(contact.point + Vec3::Up() + Engine::Random::InsideUnitSphere() * 0.5f, 0,
                                            true);
            }
        }
    }
}

// Returns true when the caller should go on to the notifications. With the ground effect variant
// it returns false, even if no effect could be placed.
bool RagdollController::ReleaseOnHit(const Engine::Collision& collision) {
    const LevelUpgrades* level = LevelUpgrades::Ins();
    // Without a LevelUpgrades instance the landing pose is skipped and the rider goes limp, even
    // on a won run.
    if (kLandingOnWin.HasCurrent() && GameManager::win && level && !level->noLandingAnimation) {
        StartRoutine(LandingAnimationCoro(), "LandingAnimationCoro");
    } else {
        EnablePhysicRagdoll();
    }
    if (kGroundHitEffect.HasCurrent()) {
        PlaceGroundHitEffect(collision);
        return false;
    }
    return true;
}

void RagdollController::PlaceGroundHitEffect(const Engine::Collision& collision) {
    auto* effects = ParticlesManager::Instance();
    if (collision.contacts.empty() || !effects || !effects->hitGroundParticle) {
        return;
    }
    const auto& contact = collision.contacts.front();
    auto& effect = Engine::SceneObject::Copy(*effects->hitGroundParticle);
    // The effect sits 0.1 off the surface along the contact normal, which keeps it from being
    // buried in what was hit.
    effect.transform().SetPose(contact.point + contact.normal * 0.1f,
                               Quat::LookRotation(Vec3::Forward(), contact.normal));
    // Parented to the struck object, so the effect follows it if it moves.
    if (contact.otherCollider) {
        effect.SetParent(&contact.otherCollider->object(), true);
    }
}

// Both limits are inclusive: 20 kg is light, 20.5 kg and 100 kg are medium, 101 kg is heavy.
void RagdollController::DoHitVibration(const Engine::Body& body) {
    if (body.Mass() <= kLightHitMass) {
        Vibration::PlayLightVibe(false);
    } else if (body.Mass() <= kMediumHitMass) {
        Vibration::PlayMediumVibe(false);
    } else {
        Vibration::PlayHeavyVibe(false);
    }
}

// Takes the body out of normal physics, brakes it over one second while holding it upright above
// the ground, then freezes it, hides the animated model and ends the game through the vehicle.
Engine::Routine RagdollController::LandingAnimationCoro() {
    if (collider) {
        collider->SetEnabled(false);
    }
    const float animDuration = 1;
    float time = 0;
    // Only the horizontal part is kept; height is governed by the ray cast in the loop, with
    // gravity off.
    Vec3 landingVelocity = rigid ? rigid->Velocity() : Vec3{};
    landingVelocity.y = 0;
    auto* landing = anim ? anim->State("LandingLoop") : nullptr;
    if (landing) {
        landing->speed = RealTimeSpeed(2);
        anim->Play("LandingLoop");
    }
    if (rigid) {
        rigid->SetUseGravity(false);
    }
    while (time <= animDuration) {
        const float f = Engine::Math::Clamp(time / animDuration, 0.0f, 1.0f);
        if (rigid) {
            // Starts from the current rotation each frame, so the turn eases out: at a 0.02 s
            // frame it covers a tenth of the remaining angle.
            rigid->SetRotation(Quat::Lerp(rigid->Rotation(), Quat::Identity(), 5 * Time::Delta()));
            rigid->SetAngularVelocity({});
            // Starts from the stored velocity, so braking is linear: 4 m/s on landing is 3 m/s
            // after a quarter of a second and zero at the end.
            rigid->SetVelocity(Vec3::Lerp(landingVelocity, {}, f));
            Engine::RaycastHit hit;
            const Vec3 at = rigid->Position();
            // Ground at height 3 puts the body at 4.2. With nothing below, the height is left
            // alone for that frame.
            if (Engine::Physics::Raycast(at, Vec3::Down(), hit)) {
                rigid->MovePosition({at.x, hit.point.y + kLandingHeight, at.z});
            }
        }
        // Each replay is slower than the last, as the speed argument falls from 2 at the start
        // through 1.25 halfway to 0.5 at the end.
        if (landing && !anim->IsPlaying("LandingLoop")) {
            landing->speed = RealTimeSpeed(2 + (0.5f - 2) * f);
            anim->Play("LandingLoop");
        }
        time += Time::Delta();
        co_await Engine::EndOfFrame();
    }
    if (rigid) {
        rigid->SetKinematic(true);
    }
    if (anim) {
        anim->object().SetActive(false);
    }
    if (rearWheelDrive) {
        rearWheelDrive->DoEndGame(false);
    }
    co_await Engine::EndOfFrame();
}

// Keeps a quarter of the speed and half of the spin: 8 m/s becomes 2 m/s. Each further call slows
// the bodies again, while the drag values are simply set to 2.
void RagdollController::EnableWaterVelocity() {
    auto damp = [](Engine::Body& body) {
        body.SetVelocity(body.Velocity() * 0.25f);
        body.SetDrag(2);
        body.SetAngularVelocity(body.AngularVelocity() * 0.5f);
        body.SetAngularDrag(2);
    };
    if (physicRagdollEnabled) {
        if (ragdollMainRigid) {
            damp(*ragdollMainRigid);
        }
        // The root is one of the bones too; it is slowed once, as every other bone.
        for (auto& body : ragdollChildsRigids) {
            if (body && body.Get() != ragdollMainRigid.Get()) {
                damp(*body);
            }
        }
    } else if (ragdollEnabled && rigid) {
        damp(*rigid);
    }
}

// Writes to the bones in ragdoll mode and otherwise to the single body. The root may be written
// twice, which is harmless because the value is absolute, unlike the scaling in
// EnableWaterVelocity.
void RagdollController::SetWholeRagdollVelocity(Vec3 velocity) {
    if (physicRagdollEnabled) {
        if (ragdollMainRigid) {
            ragdollMainRigid->SetVelocity(velocity);
        }
        for (auto& body : ragdollChildsRigids) {
            if (body) {
                body->SetVelocity(velocity);
            }
        }
    } else if (ragdollEnabled && rigid) {
        rigid->SetVelocity(velocity);
    }
}
