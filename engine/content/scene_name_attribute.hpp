#pragma once
// A mark for text fields that name a scene.

#include "engine/core/type.hpp"

namespace Engine {

/// Marks a text field that names a scene: content that names one that does not exist fails where it is written,
/// as the file is read, rather than at the load that would find nothing.
struct SceneNameAttribute : Attribute {};

}  // namespace Engine
