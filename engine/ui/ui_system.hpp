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
    /// Every active graphic, in drawing order (later on top). The vector is kept between calls and walked again
    /// only when the scene's structure, a component's switch, a canvas's sorting order, a group's fields or a
    /// mask's box changed since.
    static const std::vector<Entry>& DrawOrder();
    /// The next DrawOrder walks the canvases again whatever changed.
    static void ForgetDrawOrder();
    /// UI objects under the point, topmost first.
    static void Raycast(Vec2 screen, std::vector<SceneObject*>& hits, bool interactableOnly = false);

    static void Draw();

    /// The triangles the last drawing of the canvases drew, by how each pixel was filled.
    struct DrawnTriangles {
        int plain = 0;    ///< A colour alone: plain graphics, and pictures where they sample only white.
        int picture = 0;  ///< A colour times a picture's texels.
        int glyphs = 0;   ///< A colour through the glyphs' coverage.
    };
    static DrawnTriangles LastDrawn();
};

}  // namespace Engine
