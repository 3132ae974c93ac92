/*
 * Turns trigger and collision callbacks into particles and sound, each component behind a time
 * gate that drops contacts coming too soon. TriggerParticle can sort out which of the player's
 * bodies came in and where its splash belongs, then hands over to Effects, which keeps the gate
 * and runs the chosen effects. ShowParticleOnTrigger and VehicleParticle do the whole job in their
 * callback; the first accepts only the vehicle's layer, the second ignores that layer.
 * TriggerParticle counts time since the scene loaded, the other two real time.
 */
#include "game/level/particle_triggers.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/presentation/camera_move_simple.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/presentation/particle_effects.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

using MultiProject::MultiProjectTypeEnum;

ENGINE_TYPE(TriggerParticle, Engine::Component,
            FIELDS(waterParticle, waterParticle2, playWaterSound, playWaterSoundForce, startWaterSoundTime,
                   workOnlyWithCarOrCharacer, onlyOnce, intervalParticle, particleAudio, delayComponent));
ENGINE_TYPE(ShowParticleOnTrigger, Engine::Component, FIELDS(particleTemplate, scaleFactor, interval));
ENGINE_TYPE(ShowParticleTrigger, Engine::Component);
ENGINE_TYPE(VehicleParticle, Engine::Component, FIELDS(hitParticle));

namespace {

/// Downhill games whose rider splashes at the vehicle's place.
inline constexpr MultiProject::VariantSet kSplashAtVehicleVariants{MultiProjectTypeEnum::Seftavi,
                                                                   MultiProjectTypeEnum::Fennoch};

constexpr float kVehicleParticleGap = 0.3f;  ///< Real seconds between hit sparks.

bool IsKaspern() {
    return MultiProject::IsCurrent(MultiProjectTypeEnum::Kaspern);
}

}  // namespace

// The order of the searches decides: a collider below both a rider and a vehicle counts as the
// rider, and one that matches no branch makes no effect.
void TriggerParticle::OnTriggerEnter(Engine::Collider& other) {
    if (Engine::Time::SinceLoad() < delayComponent) {
        return;
    }
    // The empty position matters only to the pooled splash; the copied water effect finds its own
    // place in Effects.
    if (!workOnlyWithCarOrCharacer) {
        Effects(other, {});
        return;
    }
    bool stopCamera = false;
    if (auto* rider = other.FindInParents<RagdollController>()) {
        Effects(other, kSplashAtVehicleVariants.HasCurrent() ? RearWheelDrive::WorldPos() : rider->position());
        stopCamera = IsKaspern();
    } else if (auto* part = other.FindInParents<RagdollSoundController>()) {
        Effects(other, part->transform().Position());
        stopCamera = IsKaspern();
    } else if (auto* vehicle = other.FindInParents<RearWheelDrive>(); vehicle && !vehicle->ragdollController) {
        // Reached only when the vehicle has no ragdollController; otherwise the search goes on to
        // RagdollSimpleController.
        Effects(other, RearWheelDrive::WorldPos());
        stopCamera = IsKaspern() && other.FindInChildren<RagdollSimpleController>() != nullptr;
    } else if (auto* simple = other.FindInParents<RagdollSimpleController>()) {
        Effects(other, {});
        stopCamera = IsKaspern() && simple->canTriggerWin;
    }
    // Decided apart from Effects, so the camera stops even when the interval swallowed the splash.
    if (stopCamera) {
        StopSimpleCamera();
    }
}

void TriggerParticle::Effects(Engine::Collider& collider, Engine::Vec3 position) {
    const float now = static_cast<float>(Engine::Time::SinceLoad());
    // An effect at 5.0 s with an interval of 0.2 sets t to 5.2, and entries up to and including
    // 5.2 are dropped. The wait starts even if none of the effects below applies.
    if (now <= t) {
        return;
    }
    t = now + intervalParticle;
    const bool hasBody = collider.AttachedBody() != nullptr;
    if (waterParticle && hasBody) {
        auto* effects = ParticlesManager::Instance();
        auto* own = GetComponent<Engine::Collider>();
        if (effects && effects->hitWaterParticle && own) {
            auto& copy = Engine::SceneObject::Copy(*effects->hitWaterParticle);
            copy.transform().SetPose(own->WorldBounds().ClosestPoint(collider.transform().Position()),
                                     Engine::Quat::Identity());
            copy.SetActive(true);  // The template may wait switched off in the level.
        }
    }
    if (waterParticle2) {
        if (auto* particles = ParticleController::Instance()) {
            particles->ShowParticle(position, ParticleController::Type::waterSmallSplash);
        }
    }
    if (playWaterSoundForce || (playWaterSound && hasBody)) {
        if (auto* sfx = SfxManager::Instance()) {
            sfx->PlaySoundIfCan(SfxManager::ClipType::waterSplash, 1, 1, 0, startWaterSoundTime, false);
        }
    }
    if (SfxManager::AudioEnabled() && !particleAudio.empty()) {
        // The list may be shorter than at the last turn, so the index is wrapped before use. With
        // three sources the turns run 0, 1, 2, 0; an unset one passes in silence.
        audioIndex %= static_cast<int>(particleAudio.size());
        if (const auto& source = particleAudio[static_cast<size_t>(audioIndex)]) {
            source->Play();
        }
        audioIndex = (audioIndex + 1) % static_cast<int>(particleAudio.size());
    }
    // Only an entry that got past the gate comes this far, so a dropped one does not use up the
    // single effect.
    if (onlyOnce) {
        if (auto* own = GetComponent<Engine::Collider>()) {
            own->SetEnabled(false);
        }
    }
}

void TriggerParticle::StopSimpleCamera() {
    if (auto* camera = Engine::SceneObject::FindFirst<CameraMoveSimple>()) {
        camera->SetEnabled(false);
    }
}

void ShowParticleOnTrigger::OnTriggerEnter(Engine::Collider& other) {
    const float now = static_cast<float>(Engine::Time::RealTime());
    if (now <= showTime || !particleTemplate || other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    auto& copy = Engine::SceneObject::Copy(*particleTemplate, &object());
    const Engine::Vec3 at = other.transform().Position();
    // The copy takes its place from the vehicle but its height from this object: a collider at (4,
    // 2, 9) and a trigger at height 0.5 give (4, 0.5, 9).
    copy.transform().SetPosition({at.x, transform().Position().y, at.z});
    copy.transform().SetLocalScale(Engine::Vec3::One() * scaleFactor);
    copy.SetActive(true);
    showTime = now + interval;
}

void VehicleParticle::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.collider || hitParticle.empty()) {
        return;
    }
    const auto& other = collision.object();
    if (other.Layer() == RearWheelDrive::CarLayerValue() || other.CompareTag("IgnoreHitCar") ||
        !GameManager::inGameplay) {
        return;
    }
    const float now = static_cast<float>(Engine::Time::RealTime());
    if (now <= hitParticleInterval + kVehicleParticleGap) {
        return;
    }
    // Set before the contacts are looked at, so a collision without contacts also starts the 0.3 s
    // gap.
    hitParticleInterval = now;
    if (collision.contacts.empty()) {
        return;
    }
    const auto& contact = collision.contacts.front();
    // Moves this component's own object to the first contact and turns it against the contact
    // normal before the effect starts.
    transform().SetPose(contact.point, Engine::Quat::LookRotation(contact.normal * -1.0f));
    const auto& effect = hitParticle[static_cast<size_t>(hitParticleCounter) % hitParticle.size()];
    if (effect) {
        effect->Play();
    }
    ++hitParticleCounter;
}
