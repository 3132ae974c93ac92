#pragma once
// Hiding a whole list of animated panels or images at once, as screens do when they are set up or closed.

#include <vector>

#include "engine/core/object.hpp"

/// Puts each live entry of `anims` (panels or images) at its hidden pose at once, without playing its tween.
template <class Anim>
void HideAllImmediately(const std::vector<Engine::Ref<Anim>>& anims) {
    for (const auto& anim : anims) {
        if (anim) {
            anim->HideImmediately();
        }
    }
}
