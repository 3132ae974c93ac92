#pragma once
// TODO(unbuilt): the upgrades of the slingshot games' 2D cars; only what the game manager reads so far.

/// The 2D cars' upgrade curves.
class Car2DParameters {
public:
    static inline float currentCoinMultiplier = 1;
    /// The earnings curve at the current earnings upgrade.
    static float GetCurrentCoinMultiplier() { return currentCoinMultiplier; }
};
