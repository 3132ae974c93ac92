#pragma once
// TODO(unbuilt): the upgrades of the slingshot games' 2D cars; only what the game manager and the tutorials read so far.

#include "engine/core/event.hpp"

/// The 2D cars' upgrade curves.
class Car2DParameters {
public:
    static inline float currentCoinMultiplier = 1;
    static inline Engine::Event<int> EngineUpgradeEvent;  ///< The engine was upgraded (new level).
    static inline Car2DParameters* instance = nullptr;    ///< The scene's 2D upgrades, when it has them.
    int engineUpgradePrice = 0;                           ///< Coins for the next engine level; -1 at the top.
    int engineUpgradeLevel = 0;
    int GetEngineUpgradePrice() const { return engineUpgradePrice; }
    int EngineUpgradeLevel() const { return engineUpgradeLevel; }
    /// The earnings curve at the current earnings upgrade.
    static float GetCurrentCoinMultiplier() { return currentCoinMultiplier; }
};
