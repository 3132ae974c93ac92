#pragma once
// TODO(unbuilt): a spinner; only what the upgrade buttons switch so far (its enabled state).

#include "engine/scene/component.hpp"

class RotateConstant : public Engine::Component {};
