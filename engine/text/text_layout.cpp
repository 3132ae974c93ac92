/*
 * Turns text into coloured glyph quads in three passes. Style strips the tags and gives the
 * remaining characters their own style, colour and size; Measure sets those on a pen line and
 * breaks it into lines; Generate picks a font size, drops lines that overflow, aligns the rest and
 * emits quads. The preferred-size queries stop after measuring. All of them work in one shared
 * scratch buffer, so a result has to be read before the next measurement. Positions are in box
 * units, while glyph metrics are in pixels and are divided by pixelsPerUnit.
 */
#include "engine/text/text_layout.hpp"

#include <cmath>

#include "engine/text/utf.hpp"

namespace Engine {

namespace {

// A character left after tag removal, with its look already resolved, so later steps need no
// knowledge of tags. The size is in box units, not pixels.
struct StyledChar {
    char32_t cp;
    FontStyle style;
    Color color;
    int size;
};

// The tags open at the current position. Bold and italic need a nesting depth alone, while colours
// and sizes keep their values so that a closing tag returns to the enclosing one.
struct StyleStack {
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
};

// Tags can add to the base style but not take from it: a bold base stays bold after "</b>", and an
// italic tag inside it gives BoldAndItalic.
FontStyle Combine(FontStyle base, const StyleStack& s) {
    const bool bold = s.bold > 0 || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool italic = s.italic > 0 || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return bold && italic ? FontStyle::BoldAndItalic
           : bold         ? FontStyle::Bold
           : italic       ? FontStyle::Italic
                          : FontStyle::Normal;
}

// The match is exact and case-sensitive. On a miss, out is left as it was and the caller rejects
// the tag.
bool NamedColor(const std::string& name, Color& out) {
    static const std::pair<const char*, Color> kNames[] = {
        {"white", Color::White()}, {"black", Color::Black()},     {"red", Color::Red()},
        {"green", Color::Green()}, {"blue", Color::Blue()},       {"yellow", Color::Yellow()},
        {"cyan", Color::Cyan()},   {"magenta", Color::Magenta()}, {"grey", Color::Gray()},
        {"gray", Color::Gray()},   {"orange", {1, 0.65f, 0, 1}}};
    for (const auto& [known, color] : kNames) {
        if (name == known) {
            out = color;
            return true;
        }
    }
    return false;
}

/// Reads a tag at `at` ("<b>", "</color>", "<size=20>"); false when it is no tag we know, so it draws as text.
bool ReadTag(std::u32string_view text, size_t at, StyleStack& stack, size_t& length) {
    // The closing bracket must lie within 40 characters of the opening one, so a lone "<" in
    // ordinary text does not swallow a long stretch up to some distant ">".
    const size_t end = text.find(U'>', at);
    if (end == std::u32string_view::npos || end - at > 40) {
        return false;
    }
    const std::string tag = Utf::ToUtf8(text.substr(at + 1, end - at - 1));
    // Counts both brackets: "<b>" at 0 has its end at 2 and a length of 3. The caller uses it only
    // when the tag is accepted.
    length = end - at + 1;
    if (tag == "b") {
        ++stack.bold;
    } else if (tag == "/b") {
        // A closing tag with no opening one is still consumed, and the clamp keeps it from
        // cancelling a later "<b>".
        stack.bold = std::max(0, stack.bold - 1);
    } else if (tag == "i") {
        ++stack.italic;
    } else if (tag == "/i") {
        stack.italic = std::max(0, stack.italic - 1);
    } else if (tag.rfind("color=", 0) == 0) {
        std::string value = tag.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        Color color;
        // Hex needs its leading '#'; without it the value is looked up as a colour name.
        if (const auto parsed = Color::FromHex(value); parsed && value[0] == '#') {
            color = *parsed;
        } else if (!NamedColor(value, color)) {
            return false;
        }
        stack.colors.push_back(color);
    } else if (tag == "/color") {
        if (!stack.colors.empty()) {
            stack.colors.pop_back();
        }
    } else if (tag.rfind("size=", 0) == 0) {
        char* stop = nullptr;
        const long size = std::strtol(tag.c_str() + 5, &stop, 10);
        // Rejects a missing number, trailing characters as in "20px", and sizes outside 1 to 1000;
        // the tag then shows as text.
        if (stop == tag.c_str() + 5 || *stop != '\0' || size <= 0 || size > 1000) {
            return false;
        }
        stack.sizes.push_back(static_cast<int>(size));
    } else if (tag == "/size") {
        if (!stack.sizes.empty()) {
            stack.sizes.pop_back();
        }
    } else {
        return false;
    }
    return true;
}

// Flattens the tags into per-character attributes. Tags left open at the end simply run to the end
// of the text.
void Style(std::u32string_view text, const TextSettings& settings, int fontSize, std::vector<StyledChar>& out) {
    out.clear();
    StyleStack stack;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t length = 0;
        if (settings.richText && text[i] == U'<' && ReadTag(text, i, stack, length)) {
            // One less than the tag's length, because the loop's own increment takes the last
            // step.
            i += length - 1;
            continue;
        }
        // A size tag is relative to the size best fit chose, as a share of the authored size.
        int size = fontSize;
        if (!stack.sizes.empty()) {
            // With an authored size of 14 and best fit trying 28, "<size=20>" becomes 20 * 28 / 14
            // = 40, so tagged text keeps its proportion to the rest.
            size = settings.fontSize > 0 ? stack.sizes.back() * fontSize / settings.fontSize : stack.sizes.back();
        }
        out.push_back({text[i], Combine(settings.style, stack),
                       stack.colors.empty() ? settings.color : stack.colors.back(), std::max(1, size)});
    }
}

// Covers kana as well as ideographs. Hangul syllables lie above this range, so Korean text breaks
// at spaces. The break is allowed after such a character, not before it.
bool BreaksAnywhere(char32_t cp) {
    return cp >= 0x2E80 && cp <= 0x9FFF;
}
bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// A glyph set on a line. The pointer refers into Measured::chars, so that vector must not be
// refilled or resized while placed glyphs are in use.
struct Placed {
    const StyledChar* ch;
    CharacterInfo info;
    float x;  ///< Pen position in units, within the line.
};

// A range of Measured::placed, held as indices because that vector reallocates as it grows.
struct Line {
    size_t first = 0;
    size_t count = 0;
    float width = 0;
    float height = 0;  ///< Tallest size on the line, in units.
};

// The result of one Measure call. Copying it would leave the copy's placed glyphs pointing at the
// source's characters.
struct Measured {
    std::vector<StyledChar> chars;
    std::vector<Placed> placed;
    std::vector<Line> lines;
    bool missing = false;
};

/// Breaks styled text into lines no wider than `width` (when wrapping).
void Measure(std::u32string_view text, const TextSettings& settings, int fontSize, bool wrap, float width,
             Measured& m) {
    // All characters are styled before the first is placed, which keeps the pointers stored in
    // placed valid throughout the loop.
    Font& font = settings.font ? *settings.font : Font::Default();
    Style(text, settings, fontSize, m.chars);
    m.placed.clear();
    m.lines.clear();
    m.missing = false;
    const float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    Line line;
    float pen = 0;
    size_t lastBreak = SIZE_MAX;  // Index in placed after which the line may break.
    // Ends the current line with whatever placed holds from line.first on, then starts an empty
    // one at pen 0. Spaces take no part in the width, so trailing ones do not shift centred or
    // right-aligned text.
    auto close = [&] {
        line.count = m.placed.size() - line.first;
        line.width = 0;
        for (size_t k = line.first; k < m.placed.size(); ++k) {
            const Placed& p = m.placed[k];
            if (!IsSpace(p.ch->cp)) {
                line.width = std::max(line.width, p.x + static_cast<float>(p.info.advance) / ppu);
            }
        }
        // A line with no glyphs, such as one between two line feeds, still takes the height of the
        // base font size.
        if (line.height == 0) {
            line.height = static_cast<float>(fontSize);
        }
        m.lines.push_back(line);
        line = Line{m.placed.size(), 0, 0, 0};
        pen = 0;
        lastBreak = SIZE_MAX;
    };
    for (const StyledChar& ch : m.chars) {
        if (ch.cp == U'\n') {
            close();
            continue;
        }
        // Carriage returns and the two directional marks have no picture, so they are dropped
        // before the font is asked and do not count as missing.
        if (ch.cp == U'\r' || ch.cp == 0x200F || ch.cp == 0x200E) {
            continue;
        }
        CharacterInfo info;
        // Rasterises at the final pixel density: size 14 at 2 pixels per unit asks for 28-pixel
        // glyphs, whose metrics are then divided by 2.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(ch.size) * ppu)));
        if (!font.GetCharacterInfo(ch.cp, info, pixelSize, ch.style)) {
            // The character is left out and takes up no width; the flag reports it to the caller.
            m.missing = true;
            continue;
        }
        const float advance = static_cast<float>(info.advance) / ppu;
        // Spaces never start a wrap and may hang past the edge. Requiring a glyph on the line
        // already means a box narrower than one glyph still gets one per line, without empty
        // lines.
        if (wrap && !IsSpace(ch.cp) && pen + advance > width + 0.01f && m.placed.size() > line.first) {
            // With a width of 50 and advances of 10, "ab cdef" overflows at "e", where the last
            // break is index 2. "c" and "d" move down to pens 0 and 10, and "e" follows at 20.
            if (lastBreak != SIZE_MAX && lastBreak >= line.first) {
                // Carry the word after the last break to a new line.
                std::vector<Placed> carried(m.placed.begin() + static_cast<ptrdiff_t>(lastBreak) + 1, m.placed.end());
                // Must come before close(), which counts everything still in placed as part of the
                // finished line.
                m.placed.resize(lastBreak + 1);
                close();
                line.first = m.placed.size();
                for (auto& p : carried) {
                    if (IsSpace(p.ch->cp) && m.placed.size() == line.first) {
                        continue;  // A wrapped line does not start with a space; one after a line feed may.
                    }
                    p.x = pen;
                    pen += static_cast<float>(p.info.advance) / ppu;
                    line.height = std::max(line.height, static_cast<float>(p.ch->size));
                    m.placed.push_back(p);
                }
            } else {
                close();  // A word wider than the box breaks where it must.
            }
        }
        m.placed.push_back({&ch, info, pen});
        pen += advance;
        line.height = std::max(line.height, static_cast<float>(ch.size));
        if (IsSpace(ch.cp) || BreaksAnywhere(ch.cp)) {
            lastBreak = m.placed.size() - 1;
        }
    }
    // Closes the last line unconditionally, so empty text measures as one line and a trailing line
    // feed adds an empty one.
    close();
}

// The font's line height is sampled at 100 pixels and scaled as a ratio, which loses less to
// integer rounding than asking at a small size. A ratio of 1.2 makes a line of height 20 advance
// 24 at spacing 1.
float LineAdvance(Font& font, float height, float lineSpacing) {
    const float ratio = static_cast<float>(font.LineHeight(100)) / 100.0f;
    return height * ratio * lineSpacing;
}

float TotalHeight(Font& font, const Measured& m, float lineSpacing) {
    float total = 0;
    for (const auto& line : m.lines) {
        total += LineAdvance(font, line.height, lineSpacing);
    }
    return total;
}

float WidestLine(const Measured& m) {
    float widest = 0;
    for (const auto& line : m.lines) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

// The reference stays valid, but its contents last only until the next Measure into it.
Measured& Scratch() {
    static Measured scratch;  // Layout runs on the main thread; one scratch spares the allocations.
    return scratch;
}

}  // namespace

void TextGenerator::Generate(std::u32string_view text, const TextSettings& settings, TextLayout& out) {
    out.quads.clear();
    Font& font = settings.font ? *settings.font : Font::Default();
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    Measured& m = Scratch();
    int size = settings.fontSize;
    if (settings.bestFit) {
        // The largest size in [min, max] whose text fits the box.
        int low = std::max(1, settings.minSize);
        int high = std::max(low, settings.maxSize);
        int best = low;
        // Binary search, which relies on larger sizes not fitting once a smaller one fails. With
        // limits 10 and 40 and 30 the largest that fits, it tries 25, 33, 29, 31 and 30. If
        // nothing fits, the minimum is used.
        while (low <= high) {
            const int mid = (low + high) / 2;
            Measure(text, settings, mid, wrap, settings.box.x, m);
            const bool fits = TotalHeight(font, m, settings.lineSpacing) <= settings.box.y + 0.01f &&
                              WidestLine(m) <= settings.box.x + 0.01f;
            if (fits) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        size = best;
    }
    // Needed after best fit too, since the scratch holds the last size tried, which may be one
    // that failed.
    Measure(text, settings, size, wrap, settings.box.x, m);
    out.fontSizeUsed = size;
    out.missingGlyphs = m.missing;

    size_t lines = m.lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        float used = 0;
        size_t kept = 0;
        for (const auto& line : m.lines) {
            used += LineAdvance(font, line.height, settings.lineSpacing);
            // The first line is kept even when it is taller than the box, so truncation never
            // leaves the layout without lines. The small tolerance absorbs float rounding.
            if (used > settings.box.y + 0.01f && kept > 0) {
                break;
            }
            ++kept;
        }
        lines = kept;
    }
    float height = 0;
    for (size_t i = 0; i < lines; ++i) {
        height += LineAdvance(font, m.lines[i].height, settings.lineSpacing);
    }
    out.lineCount = static_cast<int>(lines);
    out.size = {WidestLine(m), height};

    // Depends on TextAnchor listing its values row by row, three to a row: MiddleRight is 5,
    // giving column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    float top = settings.box.y;
    if (row == 1) {
        // y points up, so top is the upper edge of the text block. A box 100 high with 40 of text
        // starts at 70 and ends at 30; bottom alignment starts at 40 and ends at 0.
        top = (settings.box.y + height) * 0.5f;
    } else if (row == 2) {
        top = height;
    }
    const float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    const float ascentRatio = static_cast<float>(font.Ascent(100)) / 100.0f;
    float lineTop = top;
    for (size_t i = 0; i < lines; ++i) {
        const Line& line = m.lines[i];
        const float advance = LineAdvance(font, line.height, settings.lineSpacing);
        // The baseline sits an ascent below the line's top, with the spacing's extra shared above and below.
        const float natural = LineAdvance(font, line.height, 1.0f);
        // At a natural advance of 20 and spacing 1.5, the line advances 30 and its baseline drops
        // by an extra 5.
        const float baseline = lineTop - line.height * ascentRatio - (advance - natural) * 0.5f;
        float left = 0;
        if (column == 1) {
            left = (settings.box.x - line.width) * 0.5f;
        } else if (column == 2) {
            left = settings.box.x - line.width;
        }
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            const Placed& p = m.placed[k];
            // Spaces need no quad; their advance is already in the pen positions of the glyphs
            // after them.
            if (p.info.GlyphWidth() == 0 || p.info.GlyphHeight() == 0) {
                continue;
            }
            GlyphQuad quad;
            const float x = left + p.x;
            quad.min = {x + static_cast<float>(p.info.minX) / ppu, baseline + static_cast<float>(p.info.minY) / ppu};
            quad.max = {x + static_cast<float>(p.info.maxX) / ppu, baseline + static_cast<float>(p.info.maxY) / ppu};
            quad.uvMin = p.info.uvMin;
            quad.uvMax = p.info.uvMax;
            quad.color = p.ch->color;
            out.quads.push_back(quad);
        }
        lineTop -= advance;
    }
}

// The zero width is ignored because wrapping is off. Line feeds still split lines, and the
// authored size is used even when best fit is on.
float TextGenerator::PreferredWidth(std::u32string_view text, const TextSettings& settings) {
    Measured& m = Scratch();
    Measure(text, settings, settings.fontSize, false, 0, m);
    return WidestLine(m);
}

// Also measures at the authored size, without best fit or truncation, so it can exceed the height
// that Generate reports.
float TextGenerator::PreferredHeight(std::u32string_view text, const TextSettings& settings) {
    Font& font = settings.font ? *settings.font : Font::Default();
    Measured& m = Scratch();
    Measure(text, settings, settings.fontSize, settings.horizontalOverflow == HorizontalWrapMode::Wrap, settings.box.x,
            m);
    return TotalHeight(font, m, settings.lineSpacing);
}

}  // namespace Engine
