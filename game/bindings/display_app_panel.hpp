#pragma once
// TODO(unbuilt): the panel of the game's own promoted apps; only what the ad binding calls so far.

/// Plays the game's own promoted videos.
class DisplayAppPanel {
public:
    /// An own promoted video could be shown now.
    static bool CanShowAnyVideoReward() { return false; }
};
