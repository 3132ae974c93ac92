#pragma once
// TODO(unbuilt): hides level objects the player's vehicle has left behind; only what its callers need so far.

#include "engine/scene/component.hpp"

class DisableObjectBehindPlayer : public Engine::Component {
public:
    /// Compares its object with the player vehicle's position and hides it when it lies behind.
    void CheckObject() {}
};
