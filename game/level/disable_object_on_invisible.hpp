#pragma once
// TODO(unbuilt): switches objects off once their renderer leaves the view; only what the breakable railcars add.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Switches the listed objects (and, with the flag, its own) off when its renderer stops being visible.
class DisableObjectOnInvisible : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisable;
    bool disableSelf = true;
};
