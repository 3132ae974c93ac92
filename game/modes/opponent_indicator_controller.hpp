#pragma once
// TODO(unbuilt): the race standings; only what the result page and the revive call so far.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

/// One racer of the path race.
class RacerInfo : public Engine::Component {};

class OpponentIndicatorController {
public:
    /// The racers in finishing order.
    static inline std::vector<Engine::Ref<RacerInfo>> PlyersOrderList;

    static inline bool hasTimesForRevive = false;
    static inline float reviveBackTime = 0;  ///< Seconds.
    /// Saves each opponent's race time minus `backTime` for a revived run.
    static void SaveTimeForRevive(float backTime) {
        hasTimesForRevive = true;
        reviveBackTime = backTime;
    }
    static void ResetTimeForRevive() {
        hasTimesForRevive = false;
        reviveBackTime = 0;
    }
};

/// One row of the standings list.
class PlaceListIndicator : public Engine::Component {
public:
    Engine::Ref<RacerInfo> racer;
    void Init(RacerInfo* shown) { racer = shown; }
};
