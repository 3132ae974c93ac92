#pragma once
// TODO(unbuilt): the simple driver of the follow camera; only what the follow camera reads so far.

#include "engine/scene/component.hpp"

/// Drives the follow camera's rig in place of its own per-frame motion.
class CameraMoveSimple : public Engine::Component {};
