#pragma once
// TODO(unbuilt): the car-type race; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// The race in which each car type has its own levels.
class CarTypeController : public SceneSingleton<CarTypeController> {
public:
    int currentRaceLevel = 0;  ///< From 0.
    int CurrentRaceLevel() const { return currentRaceLevel; }
    void UnlockCarByVideoSuccess() {}
    void CancelUnlockCarByVideo() {}
};
