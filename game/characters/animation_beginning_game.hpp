#pragma once
// TODO(unbuilt): the intro of a run, where the rider gets ready; only what the camera settings listen to so far.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

/// Plays the rider's intro before the first jump.
class AnimationBeginningGame : public Engine::Component {
public:
    static inline Engine::Event<> OnAnimationEnded;  ///< The intro is over.
};
