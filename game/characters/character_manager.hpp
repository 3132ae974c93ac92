#pragma once
// TODO(unbuilt): the character roster; only what the game manager and the vehicle roster read so far.

#include "engine/core/event.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class SceneObject;
}

/// The riders the player can pick.
class CharacterManager : public SceneSingleton<CharacterManager> {
public:
    bool characterContaignerLoaded = true;
    /// The selected character is loaded.
    bool IsCharacterContaignerLoaded() const { return characterContaignerLoaded; }
    /// The selected character's model was created.
    static inline Engine::Event<Engine::SceneObject*> CharacterLoadedEvent;
};
