#include "game/level/trigger_reset.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/particle_effects.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"
#include "game/vehicles/car2d/scene_car_2d.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

using MultiProject::MultiProjectTypeEnum;

ENGINE_TYPE(TriggerReset, Engine::Component,
            FIELDS(hardReset, playWaterSound, particleWater, particleLava, useOnCollision), METHODS(DoReset));

namespace {

/// Games in which water splashes come farther apart.
inline constexpr MultiProject::VariantSet kSlowSplashVariants{MultiProjectTypeEnum::Brennick,
                                                              MultiProjectTypeEnum::Cadriel};
/// Games in which the car touching water after a win turns the camera to the finish.
inline constexpr MultiProject::VariantSet kWaterFinishCameraVariants{
    MultiProjectTypeEnum::Virelle,  MultiProjectTypeEnum::Nimbrel,  MultiProjectTypeEnum::Talvessa,
    MultiProjectTypeEnum::Mirobel,  MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,
    MultiProjectTypeEnum::Pemvaro,  MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,
    MultiProjectTypeEnum::Hestrel,  MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Lorquin,
    MultiProjectTypeEnum::Amberlo,  MultiProjectTypeEnum::Seftavi,  MultiProjectTypeEnum::Gravold,
    MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Fennoch,  MultiProjectTypeEnum::Quarlin};
/// Games in which the car touching a dry reset zone after a win turns the camera to the finish.
inline constexpr MultiProject::VariantSet kDryFinishCameraVariants{MultiProjectTypeEnum::Brennick,
                                                                   MultiProjectTypeEnum::Cadriel};

constexpr float kSplashGap = 0.5f;           ///< Game seconds between splashes.
constexpr float kSlowSplashGap = 2;          ///< ... in the games of `kSlowSplashVariants`.
constexpr float kSlingshotSoundGap = 3;      ///< Game seconds between the slingshot car's splash sounds.

void PlaySplashSound() {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(SfxManager::ClipType::waterSplash);
    }
}

void ResetLevel() {
    if (auto* manager = GameManager::Instance()) {
        manager->ResetGameplay();
    }
}

}  // namespace

void TriggerReset::OnCreate() {
    isReseted = false;
    coll = GetComponent<Engine::Collider>();
    coll2D = GetComponent<Engine::Collider2D>();
}

void TriggerReset::OnDestroy() {
    // The flag would otherwise hold over into a level without reset zones, where the run would never end.
    isReseted = false;
}

void TriggerReset::OnTriggerEnter(Engine::Collider& other) {
    Enter(other);
}

void TriggerReset::OnCollisionEnter(const Engine::Collision& collision) {
    if (!useOnCollision || !collision.collider) {
        return;
    }
    Enter(*collision.collider);
    if (coll) {
        Engine::Physics::IgnoreCollision(*coll, *collision.collider);
    }
}

void TriggerReset::Enter(Engine::Collider& other) {
    if (FinishTrigger::IsDone) {
        return;
    }
    if (other.object().Layer() == RearWheelDrive::CarLayerValue()) {
        Splash(other);
        if (GameManager::win) {
            if (TurnsCameraAfterWin()) {
                if (auto* camera = CameraMove::Instance()) {
                    camera->SetState(CameraMove::State::finish);
                    camera->updatePos = false;
                    camera->updateRot = false;
                }
            }
            return;
        }
    }
    if (isReseted || !ResetsTheRun(other) || BonusMissionWon()) {
        return;
    }
    DoReset();
}

bool TriggerReset::BonusMissionWon() {
    // A won bonus mission has its result page up, and the car that broke through the target may roll on into the
    // sea: a reset then would reload the scene and take the page, and the mission's reward, with it.
    const auto* liveOps = GameManager::liveOps ? LiveOpsManager::Instance() : nullptr;
    return liveOps && liveOps->win;
}

void TriggerReset::Splash(Engine::Collider& other) {
    const float now = static_cast<float>(Engine::Time::GameTime());
    auto* effects = ParticlesManager::Instance();
    const auto make = [&](const Engine::Ref<Engine::SceneObject>& effect) {
        if (coll && effects && effect) {
            auto& copy = Engine::SceneObject::Copy(*effect);
            copy.transform().SetPose(coll->WorldBounds().ClosestPoint(other.transform().Position()),
                                     Engine::Quat::Identity());
            copy.SetActive(true);  // The template may wait switched off in the level.
        }
    };
    if (particleWater && now > watetParticleInterval) {
        make(effects ? effects->hitWaterParticle : nullptr);
        watetParticleInterval = now + (kSlowSplashVariants.HasCurrent() ? kSlowSplashGap : kSplashGap);
    }
    if (particleLava && now > watetParticleInterval) {
        make(effects ? effects->hitLavaParticle : nullptr);
        watetParticleInterval = now + kSplashGap;
    }
}

bool TriggerReset::TurnsCameraAfterWin() const {
    return particleWater ? kWaterFinishCameraVariants.HasCurrent() : kDryFinishCameraVariants.HasCurrent();
}

bool TriggerReset::ResetsTheRun(Engine::Collider& other) const {
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Kaspern)) {
        return other.FindInParents<RearWheelDrive>() != nullptr;
    }
    if (other.FindInParents<RagdollController>() || other.FindInParents<RagdollSoundController>()) {
        return true;
    }
    // A vehicle that carries a rider leaves the reset to its rider falling in.
    auto* vehicle = other.FindInParents<RearWheelDrive>();
    return vehicle && !vehicle->ragdollController;
}

void TriggerReset::DoReset() {
    isReseted = true;
    GameManager::triggerResetInvoked = true;
    if (playWaterSound) {
        PlaySplashSound();
    }
    if (hardReset) {
        ResetLevel();
        return;
    }
    if (auto* roster = NewCarCounterManager::Instance()) {
        if (auto* vehicle = roster->CarScript()) {
            vehicle->SoftResetGameplay(/*destroyCar=*/false);
        }
    }
}

void TriggerReset::OnTriggerEnter2D(Engine::Collider2D& other) {
    Enter2D(other);
}

void TriggerReset::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (!useOnCollision || !collision.collider) {
        return;
    }
    Enter2D(*collision.collider);
    if (coll2D) {
        Engine::Physics2D::IgnoreCollision(*coll2D, *collision.collider);
    }
}

void TriggerReset::Enter2D(Engine::Collider2D& other) {
    if (isReseted) {
        return;
    }
    if (auto* car = other.FindInParents<CarController>()) {
        isReseted = true;
        if (playWaterSound) {
            PlaySplashSound();
        }
        if (hardReset) {
            ResetLevel();
        } else {
            car->TryGameOver();
        }
        return;
    }
    if (auto* slingshot = other.FindInParents<CarSlingshotController>()) {
        const float now = static_cast<float>(Engine::Time::GameTime());
        if (playWaterSound && now - lastWaterSoundPlayedTime > kSlingshotSoundGap) {
            PlaySplashSound();
            lastWaterSoundPlayedTime = now;
        }
        if (hardReset) {
            ResetLevel();
        } else {
            slingshot->TryGameOver();
        }
    }
}
