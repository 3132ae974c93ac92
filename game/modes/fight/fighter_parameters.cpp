/*
 * Turns the engine and tires upgrade levels into muscle and height factors from 0 to 1, and
 * derives life, hit power, hit interval and body shape from them. The start routine waits for the
 * managers, copies the scene's shared ranges, applies the factors and hands the opponent its dodge
 * chance. Until the run begins the factors are refreshed every frame; then the component switches
 * itself off, which keeps them fixed during the fight.
 */
#include "game/modes/fight/fighter_parameters.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/modes/fight/fighter_controller.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(GlobalPlayerFighterParameters, Engine::Component,
            FIELDS(minHP, maxHP, minHitPower, maxHitPower, minHitInterval, maxHitInterval, minOpponentAutoDodge,
                   maxOpponentAutoDodge, playerRagdollForce, bossRagdollForce, enableRagdollForceRandomizeFactor));
ENGINE_TYPE(FighterParameters, Engine::Component,
            FIELDS(minHeightScale, maxHeightScale, minBlend0, maxBlend0, minBlend1, maxBlend1, skinnedMesh,
                   transToScale));

using Engine::Math::Clamp01;
using Engine::Math::LerpUnclamped;

// Level indexes outside the table use its nearest end: index 12 gives 30, and a negative one gives
// 6.
int GlobalPlayerFighterParameters::GetCurrentMaxUpgradeIndex() const {
    const int last = static_cast<int>(maxUpgradeIndexPerLevel.size()) - 1;
    const int level = std::clamp(LevelSelectController::CurrentSelectedLevelIndex(), 0, last);
    return maxUpgradeIndexPerLevel[static_cast<size_t>(level)];
}

Engine::Vec3 GlobalPlayerFighterParameters::GetRagdollForce(bool isPlayer) const {
    Engine::Vec3 force = isPlayer ? playerRagdollForce : bossRagdollForce;
    // One random factor scales the whole vector, so the direction is kept; 0.15 gives 0.85 to 1.15
    // times the force.
    const float f = enableRagdollForceRandomizeFactor;
    if (f > 0) {
        force = force * (1 + Engine::Random::Range(-f, f));
    }
    return force;
}

float FighterParameters::HP() const {
    return LerpUnclamped(minHP, maxHP, Clamp01(heightFactor));
}

float FighterParameters::HitPower() const {
    return LerpUnclamped(minHitPower, maxHitPower, Clamp01(muscleFactor));
}

float FighterParameters::hitInterval() const {
    return LerpUnclamped(maxHitInterval, minHitInterval, Clamp01(muscleFactor));
}

// Without the shared object the component keeps its own field values.
void FighterParameters::InitParameters() {
    auto* shared = GlobalPlayerFighterParameters::Instance();
    if (!shared) {
        return;
    }
    minHP = shared->minHP;
    maxHP = shared->maxHP;
    minHitPower = shared->minHitPower;
    maxHitPower = shared->maxHitPower;
    minHitInterval = shared->minHitInterval;
    maxHitInterval = shared->maxHitInterval;
    minOpponentAutoDodge = shared->minOpponentAutoDodge;
    maxOpponentAutoDodge = shared->maxOpponentAutoDodge;
}

// An unchanged factor returns early, which keeps the per-frame calls cheap. A mesh added to the
// list later therefore gets its weights only when the factor next changes.
void FighterParameters::SetMuscle(float factor) {
    if (factor == currentMuscleFactor) {
        return;
    }
    currentMuscleFactor = factor;
    for (auto& mesh : skinnedMesh) {
        if (mesh) {
            mesh->SetBlendShapeWeight(0, LerpUnclamped(minBlend0, maxBlend0, Clamp01(factor)));
            mesh->SetBlendShapeWeight(1, LerpUnclamped(minBlend1, maxBlend1, Clamp01(factor)));
        }
    }
}

void FighterParameters::SetHeight(float factor) {
    if (factor == currentHeightFactor) {
        return;
    }
    // Recorded even without a node to scale, so a node assigned later stays unscaled until the
    // factor changes.
    currentHeightFactor = factor;
    if (transToScale) {
        const float s = LerpUnclamped(minHeightScale, maxHeightScale, Clamp01(factor));
        transToScale->SetLocalScale({s, s, s});
    }
}

void FighterParameters::UpdateFactors() {
    auto* upgrades = CarParameterManager::Instance();
    auto* shared = GlobalPlayerFighterParameters::Instance();
    if (!upgrades || !shared) {
        return;
    }
    // Held as a float so that the division keeps its fraction: with a cap of 9, level 3 gives 0.33
    // and level 12 is clamped to 1. The table's smallest cap is 6, so this is not zero.
    const float full = static_cast<float>(shared->GetCurrentMaxUpgradeIndex());
    muscleFactor = Clamp01(static_cast<float>(upgrades->engineUpgradeIndexPerLevel()) / full);
    heightFactor = Clamp01(static_cast<float>(upgrades->tiresUpgradeIndexPerLevel()) / full);
    SetMuscle(muscleFactor);
    SetHeight(heightFactor);
}

void FighterParameters::OnStart() {
    StartRoutine(StartCoro(), "StartCoro");
}

Engine::Routine FighterParameters::StartCoro() {
    co_await Engine::EndOfFrame{};
    while (!NewCarCounterManager::Instance()) {
        co_await Engine::EndOfFrame{};
    }
    while (!CarParameterManager::Instance()) {
        co_await Engine::EndOfFrame{};
    }
    InitParameters();
    UpdateFactors();
    // Needs the ranges copied by `InitParameters`. A stronger player faces an opponent who dodges
    // less: with 0.1 to 0.5, muscle 0.5 and height 0.3 average 0.4 and give 0.34.
    const float dodge =
        LerpUnclamped(maxOpponentAutoDodge, minOpponentAutoDodge, Clamp01((muscleFactor + heightFactor) / 2));
    // Set before the wait for the opponent, so `OnFrame` can go on reshaping the body meanwhile.
    ready_ = true;
    auto* own = GetComponent<FighterController>();
    while (!own || !own->targetOpponent) {
        co_await Engine::EndOfFrame{};
        // Looked up again after each wait, so a pointer from an earlier frame is not reused.
        own = GetComponent<FighterController>();
    }
    own->targetOpponent->autoDodgeChance = dodge;
}

void FighterParameters::OnFrame() {
    if (GameManager::inGameplay) {
        SetEnabled(false);
        return;
    }
    if (ready_) {
        UpdateFactors();
    }
}
