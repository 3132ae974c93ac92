#pragma once
// TODO(unbuilt): the authored centre line of a race road; only what the vehicle's steering reads so far.

#include "engine/scene/component.hpp"
#include "game/level/hermit_spline.hpp"

/// The centre line of a race level's road, which the vehicle follows after its take-off.
class RacePath : public Engine::Component {
public:
    static inline RacePath* Ins = nullptr;  ///< The scene's race path, when it has one.

    HermitSpline spline;
};
