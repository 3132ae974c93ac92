/*
 * Keeps the lists of enabled canvases and canvas groups, and works out a canvas's scale from the
 * screen size. Components add themselves when enabled and remove themselves when disabled; the
 * lists hold plain pointers and own nothing.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace Engine {

ENGINE_TYPE(Canvas, Component, FIELDS(sortingOrder, pixelPerfect, worldCamera));
ENGINE_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
ENGINE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);
ENGINE_TYPE(CanvasScaler, Component,
            FIELDS(uiScaleMode, referenceResolution, screenMatchMode, matchWidthOrHeight, scaleFactor));
ENGINE_TYPE(CanvasGroup, Component, FIELDS(alpha, interactable, blocksRaycasts, ignoreParentGroups));
ENGINE_TYPE(SafeArea, Component);

void Canvas::OnEnable() {
    UiSystem::Canvases().push_back(this);
    dirty_ = true;
}

void Canvas::OnDisable() {
    std::erase(UiSystem::Canvases(), this);
}

namespace {

// Being local to the function, the list is built on first use, so it does not depend on the order
// in which static objects are initialised.
std::vector<const CanvasGroup*>& GroupList() {
    static std::vector<const CanvasGroup*> groups;
    return groups;
}

}  // namespace

const std::vector<const CanvasGroup*>& CanvasGroup::EnabledGroups() {
    return GroupList();
}

void CanvasGroup::OnEnable() {
    GroupList().push_back(this);
}

void CanvasGroup::OnDisable() {
    std::erase(GroupList(), this);
}

float CanvasScaler::FactorFor(Vec2 screen) const {
    // A reference side of zero or less falls back to the fixed factor, which also avoids dividing
    // by zero below.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return scaleFactor;
    }
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    if (screenMatchMode == ScreenMatchMode::Expand) {
        // The smaller ratio keeps the whole reference area on screen; Shrink takes the larger, so
        // one side may be cut.
        return std::min(byWidth, byHeight);
    }
    if (screenMatchMode == ScreenMatchMode::Shrink) {
        return std::max(byWidth, byHeight);
    }
    // Blends the two ratios in log space, so that a half-way match treats doubling either side alike.
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 3840x1080 screen against 1920x1080 has ratios 2 and 1, so logs 1 and 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace Engine
