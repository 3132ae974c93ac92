#pragma once
// TODO(unbuilt): upgrades of the 2D cars; only what the screens and the ad binding call so far.

#include "engine/core/event.hpp"
#include "game/flow/scene_singleton.hpp"

/// The upgrade tracks of the games with 2D cars.
class Car2DParameters : public SceneSingleton<Car2DParameters> {
public:
    static constexpr int MaxUpgradesLevels = 199;  ///< The top level of the 2D tracks.
    static inline Engine::Event<int> EngineUpgradeEvent;
    static inline Engine::Event<int> BoostUpgradeEvent;
    static inline Engine::Event<int> CoinsBonusUpgradeEvent;
    bool hideUpgradesButtonsOnEveryNewLevel = false;
    bool anyUpgradesWasClicked = false;
    int currentMinUpgradePrice = 0;
    float currentCoinMultiplier = 1;
    int engineUpgradeIndex = 0;
    int boostUpgradeIndex = 0;
    int earningsUpgradeIndex = 0;

    bool AnyUpgradesWasClicked() const { return anyUpgradesWasClicked; }
    int GetCurrentMinUpgradePrice() const { return currentMinUpgradePrice; }
    /// The coin-bonus curve at the level; a negative level is the current earnings level.
    float GetCurrentCoinMultiplier(int /*upgradeLevel*/) const { return currentCoinMultiplier; }
    int EngineUpgradeIndex() const { return engineUpgradeIndex; }
    int BoostUpgradeIndex() const { return boostUpgradeIndex; }
    int EarningsUpgradeIndex() const { return earningsUpgradeIndex; }
    /// One level of a track, paid by a video.
    void AddVideoEngineReward() {}
    void AddVideoBoostReward() {}
    void AddVideoBonusReward() {}
};
