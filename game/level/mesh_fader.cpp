#include "game/level/mesh_fader.hpp"

#include "engine/core/type.hpp"

ENGINE_TYPE(MeshFader, Engine::Component, FIELDS());
