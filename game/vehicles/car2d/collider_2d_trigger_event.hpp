#pragma once
// TODO(unbuilt): the 2D track's zones; only the events the level objects listen to so far.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

/// A 2D zone that may push the car and suspend its game-over checks while it is inside.
class Collider2DTriggerEvent : public Engine::Component {
public:
    /// True when a zone suspends the too-slow end, false when it lifts it again.
    static inline Engine::Event<bool> IgnoreGameOverVelocityEvent;
    /// The same for the on-its-roof end.
    static inline Engine::Event<bool> IgnoreGameOverUpsideDownEvent;
};
