#pragma once
// TODO(unbuilt): the result page of a bonus level; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// The result page of a bonus level.
class BonusLevelResultPage : public SceneSingleton<BonusLevelResultPage> {
public:
    void AddVideoReward() {}
    void VideoAdCancelOrFail() {}
};
