#pragma once
// The window and its GL ES 3.0 context. With SDL_VIDEODRIVER=offscreen there is a context and no display, which
// is how tests and playthroughs with --draw get a picture.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.hpp"

namespace Engine {

struct WindowOptions {
    std::string title = "Vantorel";
    int width = 540;   ///< Pixels.
    int height = 960;  ///< Pixels.
    bool visible = false;
};

class Graphics {
public:
    /// Opens the window and its context. False, with `Error()` saying why, when there is no display or no GL. Open
    /// already at another size, a window of that size takes the context over, with all it holds.
    static bool Open(const WindowOptions& options);
    static void Close();
    static bool IsOpen();
    static const std::string& Error();

    /// The drawable size in pixels.
    static int Width();
    static int Height();
    /// Follows a window that the user resized.
    static void Resized(int width, int height);

    /// Shows what was drawn this frame.
    static void Present();
    /// The pixels of the window's picture as it stands, rows from the top, RGBA.
    static std::vector<Color32> ReadFrame(int& width, int& height);
    /// Writes the window's picture as PNG. False when it cannot.
    static bool SaveFramePng(const std::string& path);
    /// The SDL window, for the event pump; null when closed.
    static void* NativeWindow();
};

/// Writes RGBA pixels, rows from the top, as a PNG file. False when it cannot.
bool WritePng(const std::string& path, const Color32* pixels, int width, int height);
/// The same PNG as bytes.
std::vector<uint8_t> EncodePng(const Color32* pixels, int width, int height);

}  // namespace Engine
