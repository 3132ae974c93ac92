#pragma once
// The screen as drawing and the UI see it: the device's size in pixels (with or without a window), its safe area
// and density. Screen positions are pixels from the bottom left.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    /// Sets the device's screen size (which resets the safe area); raises `Resized` when it changes.
    static void SetSize(int width, int height);
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static float Dpi();

    static Event<>& Resized();
};

}  // namespace Engine
