/*
 * Turns the collisions of ragdoll parts into sounds, voice reactions, hit notifications and
 * particles. A collision passes through PlayHitSound, which drops touches of the vehicle, tells
 * the listeners, and then lets through one hit per interval while the game is in play. What such a
 * hit sets off depends on the variant sets below and on addHitPoints. Particles take a separate
 * path with a timer of their own. Both timers run on game time, so slow motion stretches the
 * pauses between hits.
 */
#include "game/characters/ragdoll_sound_controller.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_audio.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RagdollSoundController, Engine::Component,
            FIELDS(maxHitSoundInterval, allowNextHitSoundTime, ughRandomPitch, firstHit, addHitPoints));
ENGINE_TYPE(RagdollHitParticlesHelper, Engine::Component);

namespace {

using enum MultiProject::MultiProjectTypeEnum;
using MultiProject::VariantSet;

/// The counted hits are half a second apart.
constexpr VariantSet kSlowHitCount{Lorquin, Seftavi, Fennoch};
/// The first counted hit also clangs.
constexpr VariantSet kMetalFirstHit{Virelle, Nimbrel, Talvessa, Mirobel, Zephon, Pemvaro, Olvenna};
/// Hits make no thud.
constexpr VariantSet kSilentHits{Hestrel, Lorquin, Seftavi, Gravold, Fennoch};
/// The thud is one of seven instead of three.
constexpr VariantSet kSevenThuds{Nimbrel, Talvessa, Mirobel, Zephon,  Durnalt,  Pemvaro,
                                 Istrand, Olvenna,  Bralvin, Amberlo, Marrowin, Quarlin};
/// The character's voice reacts to the hit.
constexpr VariantSet kVoiceReacts{Talvessa, Mirobel, Zephon,  Durnalt,  Pemvaro, Istrand,
                                  Olvenna,  Bralvin, Amberlo, Marrowin, Quarlin};

constexpr int kUghChance = 16;            ///< In 100.
constexpr float kSlowHitInterval = 0.5f;  ///< Game seconds.

float GameTime() {
    return static_cast<float>(Engine::Time::GameTime());
}

}  // namespace

// Looks up through the parents, inactive ones included, on first use and keeps the result. A
// failed search is repeated at the next call, as is one after SetMyRagdollController was given
// null.
RagdollController* RagdollSoundController::MyRagdollController() {
    if (!myRagdollController_) {
        myRagdollController_ = FindInParents<RagdollController>(true);
    }
    return myRagdollController_.Get();
}

void RagdollSoundController::SetMyRagdollController(RagdollController* rider) {
    myRagdollController_ = rider;
}

void RagdollSoundController::OnStart() {
    if (kSlowHitCount.HasCurrent()) {
        // Replaces whatever interval was set on the component; other variants keep theirs.
        maxHitSoundInterval = kSlowHitInterval;
    }
    ughRandomPitch = RearWheelDrive::BoostStartSoundPitch();
}

void RagdollSoundController::OnCollisionEnter(const Engine::Collision& collision) {
    PlayHitSound(collision);
}

void RagdollSoundController::PlayHitSound(const Engine::Collision& collision) {
    // The collider is tested first, so a collision without one is dropped before its object is
    // asked for a layer.
    if (!collision.collider || collision.object().Layer() == RearWheelDrive::CarLayerValue()) {
        return;
    }
    // Raised ahead of the checks below, so listeners also learn of hits outside gameplay or inside
    // the interval.
    if (OnRagollHitEvent.Count() > 0) {
        OnRagollHitEvent.Raise(collision);
    }
    if (!GameManager::inGameplay || GameTime() < allowNextHitSoundTime) {
        return;
    }
    // With an interval of 0.5 a hit at 10.0 blocks others until 10.5, and a hit at exactly 10.5
    // counts. The time is taken even if no sound plays.
    allowNextHitSoundTime = GameTime() + maxHitSoundInterval;
    auto* sounds = SfxManager::Instance();
    if (kMetalFirstHit.HasCurrent() && firstHit) {
        if (sounds) {
            sounds->PlaySound(SfxManager::ClipType::hitmetal, 0.7f, 1, 0, 0, false);
        }
        // Spent even when there is no sound manager; outside the metal variants the flag is left
        // as it is.
        firstHit = false;
    }
    if (!kSilentHits.HasCurrent()) {
        PlayThud();
    }
    if (kVoiceReacts.HasCurrent()) {
        if (auto* voice = RagdollAudio::Ins()) {
            voice->Rc_onHitAction();
        }
    }
    if (addHitPoints) {
        AddHitPoints(collision);
    }
}

void RagdollSoundController::PlayThud() {
    auto* sounds = SfxManager::Instance();
    if (!sounds) {
        return;
    }
    // A draw of 0 to 15 plays the cry in place of the thud, never both.
    if (Engine::Random::Range(0, 100) < kUghChance) {
        sounds->PlaySound(SfxManager::ClipType::ragdollHitUgh, 1,
                          Engine::Random::Range(ughRandomPitch.x, ughRandomPitch.y), 0, 0, false);
        return;
    }
    const int count = kSevenThuds.HasCurrent() ? 7 : 3;
    const auto first = static_cast<int>(SfxManager::ClipType::ragdollHit1);
    // The thuds are reached by counting on from ragdollHit1, so the enum must keep seven of them
    // in a row there. Variants with three use ragdollHit1 and the next two.
    const auto clip = static_cast<SfxManager::ClipType>(first + Engine::Random::Range(0, count));
    sounds->PlaySound(clip, 1, Engine::Random::Range(0.95f, 1.05f), 0, 0, false);
}

void RagdollSoundController::AddHitPoints(const Engine::Collision& collision) {
    auto* points = PointsManager::Instance();
    if (!points) {
        return;
    }
    // Every contact gets its own notification, one unit above the point and shifted at random by
    // up to half a unit, so that several from one hit spread out.
    for (const auto& contact : collision.contacts) {
        points->ShowHitNotification(contact.point + Engine::Vec3::Up() + Engine::Random::InsideUnitSphere() * 0.5f, 0,
                                    true);
    }
}

void RagdollHitParticlesHelper::OnCollisionEnter(const Engine::Collision& collision) {
    if (GameTime() > nextParticleTime && !collision.contacts.empty() && collision.collider) {
        ShowParticles(collision.contacts.front().point, collision.object().Layer());
    }
}

// Repeats the time check of OnCollisionEnter, so a direct call keeps to the interval too.
void RagdollHitParticlesHelper::ShowParticles(Engine::Vec3 position, int layer) {
    if (GameTime() <= nextParticleTime || !GameManager::inGameplay) {
        return;
    }
    // Refused layers return before the timer is set, so touching the vehicle or a ragdoll does not
    // use up the next burst.
    if (layer == RearWheelDrive::CarLayerValue() || layer == RearWheelDrive::Ragdoll0LayerValue() ||
        layer == RearWheelDrive::Ragdoll1LayerValue()) {
        return;
    }
    nextParticleTime = GameTime() + nextParticleTimeDelta;
    if (auto* particles = ParticleController::Instance()) {
        particles->PlayParticles(position, ParticleController::Type::hitParticles);
    }
}
