#pragma once
// TODO(unbuilt): the run of the delivery games; only what the ad binding calls so far.

/// The run of a delivery game.
class TrainGameManager {
public:
    static inline int currentLevelIndex = 0;  ///< The delivery level being played, from 0.
};
