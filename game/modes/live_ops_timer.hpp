#pragma once
// TODO(unbuilt): the countdown to the next bonus level; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// Counts down to the next bonus level; a video opens it at once.
class LiveOpsTimer : public SceneSingleton<LiveOpsTimer> {
public:
    void UnlockLiveOpsForVideo() {}
};
