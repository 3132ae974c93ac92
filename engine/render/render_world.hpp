#pragma once
// The drawing's own state: which renderers and cameras exist, culling, and the hooks by which the canvas UI
// draws over the world. Used by the render and UI modules.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <vector>

#include "engine/render/draw_item.hpp"

namespace Engine {

/// A stable sort (std::stable_sort trips a deprecation in this standard library): equal elements keep their order.
template <class T, class Less>
void SortStable(std::vector<T>& items, Less less) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (less(items[a], items[b])) {
            return true;
        }
        return !less(items[b], items[a]) && a < b;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const size_t i : order) {
        sorted.push_back(std::move(items[i]));
    }
    items = std::move(sorted);
}

class Camera;
class Renderer;
class RenderTexture;

struct RenderWorld {
    static std::vector<Renderer*>& Renderers();
    /// Puts an enabled renderer on the list, or takes it off keeping the order of the rest.
    static void AddRenderer(Renderer* renderer);
    static void RemoveRenderer(const Renderer* renderer);
    /// Grows whenever a renderer joins or leaves the list.
    static uint64_t RenderersVersion();
    static std::vector<Camera*>& Cameras();

    /// Culls every camera: marks what each sees and tells objects whose visibility changed. Runs with or without
    /// a picture, so that visibility callbacks and "is it on screen" work in runs that do not draw; without one,
    /// only renderers whose objects listen for visibility are looked at, and the others when they are asked.
    static void Cull();
    /// Cullings so far.
    static uint64_t Cullings();
    /// Whether some camera sees the renderer now.
    static bool SeenByAnyCamera(const Renderer& renderer);
    /// Draws every camera in depth order, then the overlays. Needs a context.
    static void Draw();
    /// Draws one camera into its target (or the window).
    static void DrawCamera(Camera& camera);

    /// Drawn after the cameras, in the order added: the canvas UI.
    static void AddOverlay(std::function<void()> draw);

    /// Draw calls and triangles of the last frame, for the bench.
    static int DrawCalls();
    static int Triangles();
    /// How many times the last frame cleared the whole window before its cameras drew: none where the first
    /// camera that draws into it covers it and clears it itself.
    static int WindowClears();

private:
    static void CullEveryCamera();
    static void CullWatched();
};

}  // namespace Engine
