#pragma once
// TODO(unbuilt): the 2D cars of the scenery; only what the level objects call so far.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

/// A car driving through a 2D scene on its own.
class SceneCar2D : public Engine::Component {
public:
    /// Takes the car out of the scene.
    void DestroyCar() { Engine::Destroy(object()); }
};
