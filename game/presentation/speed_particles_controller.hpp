#pragma once
// TODO(unbuilt): the speed-lines effect; only what the vehicle roster needs so far.

#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Body;
}

/// Streaks of wind around the camera while the vehicle is fast.
class SpeedParticlesController : public SceneSingleton<SpeedParticlesController> {
public:
    Engine::Ref<Engine::Body> bodyRigid;  ///< Whose velocity drives the effect.
};
