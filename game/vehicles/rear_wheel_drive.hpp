#pragma once
// TODO(unbuilt): the player's vehicle; only what the economy calls so far.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

class RearWheelDrive : public Engine::Component {
public:
    /// The layer named "Car": the player vehicle's.
    static int CarLayerValue() { return Engine::Layers::NameToLayer("Car"); }
};
