#pragma once
// A count of the changes of objects' layers, for what remembers answers that depend on layers.

#include <cstdint>

namespace Engine {

/// Grows whenever an object moves to another layer.
uint64_t LayerChanges();

}  // namespace Engine
