#pragma once
// TODO(unbuilt): the follow camera. Only what its callers here need: the scene's camera rig, whose heading the
// finish flag takes.

#include "game/flow/scene_singleton.hpp"

/// Follows the player's vehicle through the run's states.
class CameraMove : public SceneSingleton<CameraMove> {};
