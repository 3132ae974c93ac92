// The physics layers the level objects are made of, named once when the program starts.

#include <array>
#include <string_view>

#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"

namespace {

/// Slot and name of each layer; a name that some other start-up step already gave a slot is left where it is.
constexpr std::array<std::pair<int, std::string_view>, 4> kLevelLayers{{
    {2, "Ignore Raycast"},
    {13, "Road"},
    {14, "sceneTargetBricks"},
    {20, "Billboard"},
}};

}  // namespace

ENGINE_ON_LOAD(Engine::LoadStage::CodeLoaded) {
    for (const auto& [slot, name] : kLevelLayers) {
        if (Engine::Layers::NameToLayer(name) == -1 && Engine::Layers::LayerToName(slot).empty()) {
            Engine::Layers::SetName(slot, std::string(name));
        }
    }
}
