#pragma once
// TODO(unbuilt): the bonus level's result page; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// The result page of a bonus level in live-ops mode.
class LiveOpsResultScreenController : public SceneSingleton<LiveOpsResultScreenController> {
public:
    void AddVideoReward() {}
    void VideoAdCancelOrFail() {}
};
