#pragma once
// TODO(unbuilt): the ball of the ball mode; only what the level's camera zones set so far.

#include "engine/scene/component.hpp"

/// The ball the rider turns into in the ball mode.
class BallController : public Engine::Component {
public:
    float cameraDistanceFactor = 1;  ///< Share of the camera's usual distance.
};
