#pragma once
// TODO(unbuilt): a level's variants; only what level selection reads so far.

#include "game/flow/scene_singleton.hpp"

/// The versions of the loaded level that the player goes through one after another.
class LevelVariants : public SceneSingleton<LevelVariants> {
public:
    int variantCount = 0;
    int VariantCount() const { return variantCount; }
};
