#pragma once
// The root of a screen's UI, how it scales to any window shape, the safe area, and groups that fade or block a
// whole subtree.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class RectTransform;

/// A UI drawn over the world in screen pixels. Canvases draw in sorting order, then in the order they started.
class Camera;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool pixelPerfect = false;
    Ref<Camera> worldCamera;  ///< The camera world positions are seen through when placing UI over them.

    /// Screen pixels a canvas unit.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor > 0 ? factor : 1; }

    /// Lays it out again next frame even if nothing it can see changed (fonts swapped, and the like).
    void MarkDirty() { dirty_ = true; }
    /// Layout passes run since it started; an unchanged canvas adds none.
    int LayoutCount() const { return layouts_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct UiSystem;
    float scaleFactor_ = 1;
    bool dirty_ = true;
    int layouts_ = 0;
    uint64_t signature_ = 0;
    bool readsContent_ = true;  ///< Its last layout measured what a graphic shows.
    /// The boxes its last matching signature visited, each with its parent's (null for its own), and what that
    /// signature began from (screen, scale, content), while the scene's structure stood at `signedStructure_`.
    std::vector<std::pair<const RectTransform*, const RectTransform*>> signedBoxes_;
    uint64_t signedStructure_ = ~uint64_t(0);
    uint64_t signedStart_ = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// How a screen of another shape than the reference resolution is met: by blending the width and height ratios
/// (`matchWidthOrHeight`), by the smaller of them, so that the canvas covers at least the reference in both
/// directions and grows along the longer one (`Expand`), or by the larger, so that it fits inside it (`Shrink`).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

/// Sets its canvas's scale from the screen: with a reference resolution, matching width (0) to height (1), or
/// expanding or shrinking the canvas to the screen's shape.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  ///< For ConstantPixelSize.

    /// The factor for a screen of this many pixels.
    float FactorFor(Vec2 screen) const;
};

/// Fades, disables or lets pointers through everything below it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The groups enabled in the scenes, in the order they were switched on.
    static const std::vector<const CanvasGroup*>& EnabledGroups();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Fits its rectangle to the screen's safe area (no notch or rounded corner over it).
class SafeArea : public Component {};

}  // namespace Engine
