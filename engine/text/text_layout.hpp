#pragma once
// Lays text out in a box: rich-text tags (b, i, color, size), wrapping at spaces (and between ideographs),
// nine alignments, line spacing, best fit, and the preferred size. Needs no picture: layout and hit tests run
// the same without a GL context. Text comes in drawing order; right-to-left text is reordered before it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/text/font.hpp"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    Font* font = nullptr;  ///< The default font when null.
    int fontSize = 14;     ///< In units of the box.
    FontStyle style = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Vec2 box;  ///< Width and height in units.
    Color color = Color::White();
    float pixelsPerUnit = 1.0f;  ///< Glyphs are rasterised this many pixels a unit, so that they stay sharp.
};

/// One glyph to draw, in units from the box's bottom-left corner.
struct GlyphQuad {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
    Color color;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    int fontSizeUsed = 0;
    Vec2 size;  ///< Of the laid-out text, in units.
    bool missingGlyphs = false;
};

class TextGenerator {
public:
    /// Fills `out` (its storage is reused).
    static void Generate(std::u32string_view text, const TextSettings& settings, TextLayout& out);
    /// The width of the widest line without wrapping.
    static float PreferredWidth(std::u32string_view text, const TextSettings& settings);
    /// The height of the text wrapped at the box's width.
    static float PreferredHeight(std::u32string_view text, const TextSettings& settings);
};

}  // namespace Engine
