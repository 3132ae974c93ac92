#pragma once
// TODO(unbuilt): the result page of the car-type race; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// The result page of a race against other cars.
class MatchRaceResultScreen : public SceneSingleton<MatchRaceResultScreen> {
public:
    void CoinsAddVideoReward() {}
    void CoinsVideoAdCancelOrFail() {}
    void AddVideoReward() {}
    void VideoAdCancelOrFail() {}
};
