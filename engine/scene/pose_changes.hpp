#pragma once
// A count of the changes of transforms' poses, for what reads poses only when some may have moved.

#include <cstdint>

namespace Engine {

/// Grows whenever any transform's pose (or an ancestor's) changes.
uint64_t PoseChanges();

}  // namespace Engine
