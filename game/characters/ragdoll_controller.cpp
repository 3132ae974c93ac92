#include "game/characters/ragdoll_controller.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/body.hpp"

// Registered so that vehicle templates can name their rider and copies carry the reference.
ENGINE_TYPE(RagdollController, Engine::Component, FIELDS(useCharacterManager, ragdollMainRigid, anim, ragdollObject));
ENGINE_TYPE(RagdollSimpleController, Engine::Component, FIELDS(canTriggerWin, mainRigid));
ENGINE_TYPE(CutscenesController, Engine::Component);
