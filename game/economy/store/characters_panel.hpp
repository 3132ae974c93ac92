#pragma once
// TODO(unbuilt): the store's character tab; only what the first-choice screen calls so far.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

/// The characters of the store, one slide each.
class CharactersPanel : public Engine::Component {
public:
    static CharactersPanel* Instance() { return Engine::SceneObject::FindFirst<CharactersPanel>(false); }
    /// Picks the first two eligible characters of the roster and unlocks them by default.
    void InitTwoFirstCharacters() {}
    /// Buttons choosing one of the first two characters, created under `parent`.
    std::vector<Engine::Ref<Engine::Transform>> GetInstanceOfTwoFirstButtons(Engine::Transform* parent) {
        static_cast<void>(parent);
        return {};
    }
};
