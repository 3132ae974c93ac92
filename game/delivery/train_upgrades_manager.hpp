#pragma once
// TODO(unbuilt): the upgrades of the delivery train; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// The delivery train's upgrade tracks.
class TrainUpgradesManager : public SceneSingleton<TrainUpgradesManager> {
public:
    /// One level of the track at `index` (0 engine, 1 boost, 2 earnings), paid by a video.
    void AddVideoUpgrade(int /*index*/) {}
    /// The mean price of the three tracks' next levels.
    int GetCurrentAverageUpgradePrice() const { return 0; }
};
