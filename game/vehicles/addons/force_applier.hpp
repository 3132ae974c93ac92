#pragma once
// Pushes for designer events.

#include "engine/scene/component.hpp"

namespace Engine {
class Body;
}

/// Gives its body a kick forward or sideways when an authored event calls it.
class ForceApplier : public Engine::Component {
public:
    Engine::Ref<Engine::Body> targetRigidbody;  ///< This object's body when not set.

    void ApplyForwardForce(float forceMagnitude);
    void ApplyRightForce(float forceMagnitude);

private:
    Engine::Body* Target();
};
