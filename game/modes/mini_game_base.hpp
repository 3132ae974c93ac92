#pragma once
// TODO(unbuilt): the doctor mini-games' shared state; only what the bonus result page reads so far.

/// What every doctor mini-game shares.
class MiniGameBase {
public:
    static inline float collectedReward = 0;   ///< Coins collected in the mini-game.
    static inline float MiniGameProgress = 0;  ///< 1 = complete.
};
