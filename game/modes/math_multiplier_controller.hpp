#pragma once
// TODO(unbuilt): the math-gate controller; only what the economy asks of it so far.

#include "engine/scene/component.hpp"

#include "engine/scene/scene_object.hpp"

class MathMultiplierController : public Engine::Component {
public:
    /// The level has math gates.
    static bool IsInstanceNotNull() { return Engine::SceneObject::FindFirst<MathMultiplierController>() != nullptr; }
    /// The sideways half-range of the gate rows.
    static inline float MinMaxPosDiffX = 0;
};
