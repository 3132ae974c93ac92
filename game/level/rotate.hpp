#pragma once
// TODO(unbuilt): a scenery rotator; only what the breakable props switch so far (its enabled state).

#include "engine/scene/component.hpp"

/// Spins a piece of scenery.
class Rotate : public Engine::Component {};
