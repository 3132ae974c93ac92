#pragma once
// TODO(unbuilt): the video-bought earnings booster; only what the ad binding calls so far.

#include <cstdint>

#include "game/flow/scene_singleton.hpp"

/// Doubles the coins of the runs for a while after a video.
class DoubleEarningsManager : public SceneSingleton<DoubleEarningsManager> {
public:
    enum class MultiplierValue : int32_t { doubleUp = 0, triple = 1 };
    MultiplierValue multiplierValue = MultiplierValue::doubleUp;
    bool isOn = false;
    bool DoubleEarningsIsOn() const { return isOn; }
    void EnableDoubleEarnings() {}
    /// Extends a running booster, in real seconds.
    void AddTime(float /*seconds*/) {}
};
