#pragma once
// The screen as the game sees it: a size in pixels (with or without a window), a safe area and a density.
// Screen positions are pixels from the bottom left.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    /// Set by the window, or by a run without one. Raises `Resized` when it changes.
    static void SetSize(int width, int height);
    /// The part of the screen that no notch or rounded corner covers, in pixels. The whole screen by default.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    /// Dots per inch; a phone's 320 by default.
    static float Dpi();
    static void SetDpi(float dpi);
    /// Keeps the display awake or not; a desktop has nothing to do for it.
    static void SetSleepTimeout(int seconds);
    static int SleepTimeout();

    static Event<>& Resized();
};

}  // namespace Engine
