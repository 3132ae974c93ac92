#pragma once
// The root of a character's model template: what the loader grafts onto the rider and what the rider takes over.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Body;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Game::Character {
class TransformValues;
}

/// Names the parts of one character model: its animated body, the copy used as its ragdoll and that ragdoll's bodies.
class CharacterContaigner : public SceneSingleton<CharacterContaigner> {
public:
    Engine::Ref<Engine::SceneObject> character;      ///< The animated model; its children go to the rider.
    Engine::Ref<Engine::SceneObject> characterTpos;  ///< The model used as the ragdoll; it goes under the rider.
    Engine::Ref<Engine::SceneObject> ragdollObject;  ///< The ragdoll's root, taken over by the rider.
    Engine::Ref<Engine::Body> ragdollMainRigid;      ///< The body the camera follows.
    Engine::Ref<Engine::Body> ragdollChest;
    Engine::Ref<Engine::Body> ragdollHead;

    /// Puts each recorded object under its like-named parent, in the animated model and in the ragdoll model.
    void TryCustomReparent(const std::vector<Game::Character::TransformValues>& values);
    /// Moves every carried object still alive under `safeParent`.
    void TrySaveCustomReparentes(const std::vector<Game::Character::TransformValues>& values,
                                 Engine::Transform& safeParent);
};
