#pragma once
// Components whose stay hooks act only on partners of some layers.

#include <cstdint>

namespace Engine {

class Component;

/// A component whose `OnTriggerStay` and `OnCollisionStay` act only on partners on the layers of `layerMask` says
/// so: it is then told no stay of a partner on another layer, and a pair that no side hears costs a step nothing
/// (a steering zone over a wall of resting bricks that only steers the car). Enters and exits are told as before.
/// `kAllLayers` takes the filter off again, as a component that said so does when it goes.
void HearStaysOnlyFrom(const Component& component, uint32_t layerMask);

}  // namespace Engine
