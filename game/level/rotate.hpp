#pragma once
// TODO(unbuilt): a scenery rotator; only what the breakable props switch (its enabled state) and the dashboard reads so far.

#include "engine/scene/component.hpp"

/// Spins a piece of scenery.
class Rotate : public Engine::Component {
public:
    float speerMultiplier = 1;  ///< Of the rotation per frame.
};
