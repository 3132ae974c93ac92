#pragma once
// TODO(unbuilt): a scene object that moves in a straight line; only what the velocity surfaces call so far.

#include "engine/scene/component.hpp"

/// A scene object moving along a vector or to an end position.
class MoveObject : public Engine::Component {
public:
    /// Lets its motion die down, faster with a larger `stoppingFactor`.
    void Stop(float /*stoppingFactor*/) {}
};
