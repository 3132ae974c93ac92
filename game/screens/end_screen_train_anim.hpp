#pragma once
// TODO(unbuilt): the result page's train over the cliff; only what the multiplier calls so far.

#include "engine/scene/component.hpp"

class EndScreenTrainAnim : public Engine::Component {
public:
    bool allowLoopSound = true;
    void UpdateAnim(float /*animFactor*/) {}
    void Stop() {}
};
