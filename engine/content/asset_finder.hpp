#pragma once
// Assets that have no content file of their own, such as the sounds the build makes from their recipes: their own
// module tells how to find one by its name.

#include <string_view>
#include <typeindex>

namespace Engine {
class Object;

namespace Content {

using AssetFinder = Object* (*)(std::string_view name);

/// From now on a content file's reference to an asset of this class is found by `find`; null when there is none.
void SetAssetFinder(std::type_index type, AssetFinder find);

}  // namespace Content
}  // namespace Engine
