#pragma once
// The canvases' shared machinery: which canvases exist, layout, the order elements draw in (which is also the
// order pointers find them), and the drawing.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {

class Canvas;
class Graphic;
class SceneObject;

struct UiSystem {
    static std::vector<Canvas*>& Canvases();
    /// Bumped by changes that may change a preferred size (a text, a picture).
    static void ContentChanged();
    /// As ContentChanged, for a change to what this graphic shows: counts only where a layout may measure it.
    static void ContentChanged(const Graphic& changed);

    /// Bumped each time a canvas is laid out again: boxes may have moved.
    static uint64_t LayoutGeneration();

    /// Lays out every canvas whose content changed.
    static void Layout();
    static void LayoutCanvas(Canvas& canvas);

    /// A graphic as the pointer sees it.
    struct Entry {
        Graphic* graphic;
        float alpha;         ///< Canvas groups' product.
        bool blocksPointer;  ///< A group above lets pointers through, or is not interactable.
        bool interactable;
        bool clipped;
        Rect clip;  ///< Screen pixels.
    };
    /// Every active graphic, in drawing order (later on top). The vector is reused between calls.
    static const std::vector<Entry>& DrawOrder();
    /// UI objects under the point, topmost first.
    static void Raycast(Vec2 screen, std::vector<SceneObject*>& hits, bool interactableOnly = false);

    static void Draw();
};

}  // namespace Engine
