#pragma once
// TODO(unbuilt): the countdown to the next bonus level; only what the reminders and the ad binding use so far.

#include "game/flow/scene_singleton.hpp"

/// Counts down to the next bonus level.
class LiveOpsTimer : public SceneSingleton<LiveOpsTimer> {
public:
    int timeToUnlock = 0;
    bool isCountingDown = false;
    /// Seconds until the next bonus level.
    int TimeToUnlock() const { return timeToUnlock; }
    /// A start stamp is stored.
    bool IsCountingDown() const { return isCountingDown; }
    /// A video opens the bonus level at once.
    void UnlockLiveOpsForVideo() {}
};
