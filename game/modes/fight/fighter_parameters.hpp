#pragma once
// The player's fighter grows with the upgrades: the engine level gives it muscle (hit power and rate, body shape),
// the tires level height (life and size). What every fight shares is tuned on one scene object.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

/// The tuning of every fight of a scene: the player's range of life, hit power, hit rate and the opponent's dodging,
/// and the throw of a knocked-out fighter.
class GlobalPlayerFighterParameters : public SceneSingleton<GlobalPlayerFighterParameters> {
public:
    float minHP = 2;
    float maxHP = 4;
    float minHitPower = 0.05f;    ///< Share of the opponent's life a hit takes, before the spread.
    float maxHitPower = 0.2f;
    float minHitInterval = 0.2f;  ///< Seconds of a fight button's cool-down.
    float maxHitInterval = 0.4f;
    float minOpponentAutoDodge = 0.1f;
    float maxOpponentAutoDodge = 0.5f;
    Engine::Vec3 playerRagdollForce;  ///< Impulse of the knocked-out player's fighter, N·s in its own frame.
    Engine::Vec3 bossRagdollForce;    ///< Impulse of the knocked-out opponent, N·s in its own frame.
    float enableRagdollForceRandomizeFactor = 0.15f;  ///< Relative spread of the impulse.
    /// The upgrade level that counts as full strength, by level index.
    static inline const std::vector<int> maxUpgradeIndexPerLevel{6, 9, 12, 15, 18, 21, 24, 26, 30};

    int GetCurrentMaxUpgradeIndex() const;
    Engine::Vec3 GetRagdollForce(bool isPlayer) const;
};

/// Shapes and sizes the player's fighter after the upgrades bought, and holds what they make of its fighting.
class FighterParameters : public Engine::Component {
public:
    float minHeightScale = 1;  ///< Uniform scale of `transToScale` at height 0.
    float maxHeightScale = 1;  ///< And at height 1.
    float minBlend0 = 0;
    float maxBlend0 = 0;
    float minBlend1 = 0;
    float maxBlend1 = 0;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMesh;
    Engine::Ref<Engine::Transform> transToScale;
    float muscleFactor = 0;  ///< 0..1, from the engine level.
    float heightFactor = 0;  ///< 0..1, from the tires level.

    float minHP = 2;
    float maxHP = 4;
    float minHitPower = 0.05f;
    float maxHitPower = 0.2f;
    float minHitInterval = 0.2f;
    float maxHitInterval = 0.4f;
    float minOpponentAutoDodge = 0.1f;
    float maxOpponentAutoDodge = 0.5f;
    float currentMuscleFactor = -1;  ///< -1: nothing applied yet.
    float currentHeightFactor = -1;

    float HP() const;
    float HitPower() const;
    float hitInterval() const;
    float UpgradesMultipliedFactor() const { return muscleFactor * heightFactor; }

    void InitParameters();
    void SetMuscle(float factor);
    void SetHeight(float factor);
    /// Muscle and height from the upgrade levels of the selected level, applied to the body.
    void UpdateFactors();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Routine StartCoro();
    bool ready_ = false;
};
