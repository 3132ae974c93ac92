#pragma once
// TODO(unbuilt): the race standings; only what the result page calls so far.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

/// One racer of the path race.
class RacerInfo : public Engine::Component {};

class OpponentIndicatorController {
public:
    /// The racers in finishing order.
    static inline std::vector<Engine::Ref<RacerInfo>> PlyersOrderList;
};

/// One row of the standings list.
class PlaceListIndicator : public Engine::Component {
public:
    Engine::Ref<RacerInfo> racer;
    void Init(RacerInfo* shown) { racer = shown; }
};
