#pragma once
// TODO(unbuilt): a level's own speed limit; only what the economy calls so far.

class SpeedLimitPerLevel {
public:
    /// The limit, changed by the level's override object when it has one.
    static float TryOverrideSpeedLimit(float limit) { return limit; }
};
