#pragma once
// TODO(unbuilt): an obstacle that moves to and fro; only what the spikes on it read so far.

#include "engine/scene/component.hpp"

/// A moving obstacle of the track.
class ObstacleMove : public Engine::Component {
public:
    float animationTime = 1;  ///< Seconds of one stroke.
    float AnimationTime() const { return animationTime; }
};
