#pragma once
// TODO(unbuilt): the coins earned while away; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// Pays the coins earned while the game was closed, multiplied by a video.
class OfflineEarningsManager : public SceneSingleton<OfflineEarningsManager> {
public:
    void AddVideoReward() {}
    void VideoAdCancelOrFail() {}
};
