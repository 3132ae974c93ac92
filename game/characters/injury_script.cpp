#include "game/characters/injury_script.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/characters/ragdoll_variants.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_ENUM(BoneTypes, None, Skull, Chest, Pelvis, LeftUpperArm, LeftForeArm, RightUpperArm, RightForeArm, LeftLeg,
            LeftTibia, RightLeg, RightTibia);
ENGINE_TYPE(InjuryScript, Engine::Component, FIELDS(boneType, boneMesh, probability, ragdollSkeleton),
            METHODS(WasInjury));

namespace {

constexpr float kBreakDelay = 0.2f;  ///< Game seconds from the hit to the break decision.

}  // namespace

// The time of the last hit belongs to the level it happened in: a new level starts from none.
ENGINE_ON_LOAD(Engine::LoadStage::CodeLoaded) {
    Engine::Scenes::SceneLoaded().Add([](Engine::Scene&, Engine::LoadMode mode) {
        if (mode == Engine::LoadMode::Single) {
            InjuryScript::lastHitTime = 0;
        }
    });
}

void InjuryScript::OnCreate() {
    if (boneMesh) {
        boneMesh->object().SetActive(false);
    }
    if (!ragdollSkeleton) {
        ragdollSkeleton = FindInParents<RagdollSkeleton>(true);
    }
    if (ragdollSkeleton && !ragdollSkeleton->disableSkeleton1 && boneMesh) {
        boneMesh->object().SetActive(true);
    }
}

void InjuryScript::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.collider || collision.object().IsDestroyRequested()) {
        return;
    }
    const Engine::SceneObject& other = collision.object();
    if (other.Layer() == RearWheelDrive::CarLayerValue() || other.CompareTag("IgnoreHitCar") ||
        !GameManager::inGameplay || IsOwnBody(other)) {
        return;
    }
    if (OnBoneHit.Count() > 0) {
        OnBoneHit.Raise();
    }
    lastHitTime = static_cast<float>(Engine::Time::SinceLoad()) + 1;
    if (isBlinking || probability < Engine::Random::Range(0.0f, 1.0f)) {
        return;
    }
    if (RagdollVariants::kThrown.HasCurrent() && isBroken) {
        return;
    }
    CallLater("WasInjury", kBreakDelay, [this] { WasInjury(); });
}

bool InjuryScript::IsOwnBody(const Engine::SceneObject& other) const {
    // A tumbling body flings its limbs against its chest and legs; that is no blow from outside.
    // The ragdoll leaves the rider's hierarchy when it is released, so its parts are known by their skeleton.
    if (!ragdollSkeleton) {
        return false;
    }
    const auto* part = other.FindInParents<InjuryScript>(true);
    return (part && part->ragdollSkeleton == ragdollSkeleton) || other.IsChildOf(ragdollSkeleton->object());
}

void InjuryScript::WasInjury() {
    if (ragdollSkeleton) {
        ragdollSkeleton->WasInjury(*this);
    }
}
