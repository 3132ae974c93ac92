#pragma once
// What the popups and panels do with their lists of panel and picture tweens: collect them from their children,
// show them, hide them, snap them hidden or ask whether any still moves, several lists at once. An absent entry is
// skipped.

#include <algorithm>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/scene_object.hpp"

namespace PopupTweens {

/// Fills `tweens`, when it is empty, with those found under `root`, inactive ones included.
template <class Tween>
void CollectIfEmpty(const Engine::SceneObject& root, std::vector<Engine::Ref<Tween>>& tweens) {
    if (!tweens.empty()) {
        return;
    }
    std::vector<Tween*> found;
    root.FindAllInChildren(found, true);
    tweens.assign(found.begin(), found.end());
}

template <class Tween, class Action>
void ForEachPresent(const std::vector<Engine::Ref<Tween>>& tweens, Action action) {
    for (const auto& tween : tweens) {
        if (tween) {
            action(*tween);
        }
    }
}

template <class... Tween>
void Show(const std::vector<Engine::Ref<Tween>>&... lists) {
    (ForEachPresent(lists, [](auto& tween) { tween.Show(); }), ...);
}

template <class... Tween>
void Hide(const std::vector<Engine::Ref<Tween>>&... lists) {
    (ForEachPresent(lists, [](auto& tween) { tween.Hide(); }), ...);
}

template <class... Tween>
void HideImmediately(const std::vector<Engine::Ref<Tween>>&... lists) {
    (ForEachPresent(lists, [](auto& tween) { tween.HideImmediately(); }), ...);
}

template <class... Tween>
bool AnyAnimating(const std::vector<Engine::Ref<Tween>>&... lists) {
    const auto moving = [](const auto& tweens) {
        return std::any_of(tweens.begin(), tweens.end(),
                           [](const auto& tween) { return tween && tween->IsAnimating(); });
    };
    return (moving(lists) || ...);
}

}  // namespace PopupTweens
