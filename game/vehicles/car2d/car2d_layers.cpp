// The physics layers of the 2D games, named once when the program starts: the track, the car, its loose parts, and
// what the car has broken through.

#include <array>
#include <string_view>

#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"

namespace {

/// Slot and name of each layer; a name that some other start-up step already gave a slot is left where it is.
constexpr std::array<std::pair<int, std::string_view>, 4> kCar2DLayers{{
    {15, "ground2D"},
    {16, "car2D"},
    {17, "carPart2D"},
    {18, "ignoreCarCollisions"},
}};

}  // namespace

ENGINE_ON_LOAD(Engine::LoadStage::CodeLoaded) {
    for (const auto& [slot, name] : kCar2DLayers) {
        if (Engine::Layers::NameToLayer(name) == -1 && Engine::Layers::LayerToName(slot).empty()) {
            Engine::Layers::SetName(slot, std::string(name));
        }
    }
    const int ignored = Engine::Layers::NameToLayer("ignoreCarCollisions");
    for (const char* carLayer : {"car2D", "carPart2D"}) {
        Engine::Physics2D::IgnoreLayerCollision(ignored, Engine::Layers::NameToLayer(carLayer), true);
    }
}
