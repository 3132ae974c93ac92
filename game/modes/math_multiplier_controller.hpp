#pragma once
// TODO(unbuilt): the math-gate controller; only what the economy asks of it so far.

#include "engine/scene/component.hpp"

class MathMultiplierController : public Engine::Component {};
