#pragma once
// Where a screen element sits, for the helpers that move UI panels. An element with a rectangle is placed by its
// anchored position (canvas units; layout moves its transform from there); anything else by its transform.

#include "engine/core/math.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace UiPose {

inline Engine::Vec3 LocalPosition(const Engine::SceneObject& object) {
    const Engine::Vec3 local = object.transform().LocalPosition();
    if (const auto* rect = Engine::RectTransform::Of(object)) {
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, local.z};
    }
    return local;
}

inline void SetLocalPosition(Engine::SceneObject& object, Engine::Vec3 position) {
    if (auto* rect = Engine::RectTransform::Of(object)) {
        rect->anchoredPosition = {position.x, position.y};
        const Engine::Vec3 local = object.transform().LocalPosition();
        if (local.z != position.z) {
            object.transform().SetLocalPosition({local.x, local.y, position.z});
        }
        return;
    }
    object.transform().SetLocalPosition(position);
}

/// Lays the element's canvas out now when the element has never been measured, so that sizes read right on the
/// frame an element is made.
inline Engine::Vec2 Size(const Engine::RectTransform& rect) {
    if (rect.Size() == Engine::Vec2()) {
        if (auto* canvas = rect.object().FindInParents<Engine::Canvas>(true)) {
            Engine::UiSystem::LayoutCanvas(*canvas);
        }
    }
    return rect.Size();
}

/// Lays out the canvas above an element now.
inline void ForceLayout(const Engine::SceneObject& object) {
    if (auto* canvas = object.FindInParents<Engine::Canvas>(true)) {
        Engine::UiSystem::LayoutCanvas(*canvas);
    }
}

}  // namespace UiPose
