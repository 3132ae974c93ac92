#pragma once
// The store's rider and outfit tabs in the games without riders.

#include <vector>

#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Takes the rider and outfit tabs out of a store whose game has no rider roster, so that those games keep the
/// store they had: their tab buttons and panels go before anything in them is made.
class CharacterTabsHider : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> objects;  ///< Tab buttons and panels that need the roster.

protected:
    void OnCreate() override;
};
