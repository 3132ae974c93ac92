/*
 * Checks once, at creation, for a CharacterManager: with one the listed objects stay as they are,
 * without one they are switched off.
 */
#include "game/economy/store/character_tabs_hider.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/character_manager.hpp"

ENGINE_TYPE(CharacterTabsHider, Engine::Component, FIELDS(objects));

void CharacterTabsHider::OnCreate() {
    if (CharacterManager::Instance()) {
        return;
    }
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(false);
        }
    }
}
