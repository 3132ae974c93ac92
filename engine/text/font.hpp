#pragma once
// Fonts from the system's packages, found by family through fontconfig and drawn by FreeType. Glyphs are
// rasterised on demand into one shared alpha atlas; a glyph that a font lacks is taken from the fallback chain
// (Arabic, Chinese and the other scripts the game is translated into).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// One glyph at one size and style. Pixel measures relative to the pen on the baseline, y up.
struct CharacterInfo {
    char32_t codepoint = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int advance = 0;  ///< Pixels to the next pen position.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int GlyphWidth() const { return maxX - minX; }
    int GlyphHeight() const { return maxY - minY; }
    Vec2 uvMin, uvMax;  ///< In the atlas; equal when the glyph draws nothing (a space).
};

/// Every font's glyphs, in one picture of coverage bytes (rows from the top).
class GlyphAtlas {
public:
    static GlyphAtlas& Get();
    int Size() const { return size_; }
    std::span<const uint8_t> Coverage() const { return {coverage_.get(), static_cast<size_t>(size_) * size_}; }
    /// Grows whenever a glyph is added; drawing uploads again when it changed.
    uint64_t Version() const { return version_; }

    /// Room for a w×h glyph; false when full (the atlas then grows and starts over).
    bool Place(int width, int height, int& x, int& y);
    void Write(int x, int y, int width, int height, const uint8_t* rows, int pitch);
    /// Cleared and doubled; every font forgets its glyphs. Raised after it happened.
    void Grow();
    uint64_t Generation() const { return generation_; }

    GlyphAtlas();

private:
    /// Zeroed pages straight from the system: a page is held only once a glyph is written into it, so a run that
    /// draws nothing holds the few rows its labels wrote rather than the whole picture.
    struct ZeroedPages {
        void operator()(uint8_t* pixels) const;
        size_t bytes = 0;
    };
    static std::unique_ptr<uint8_t[], ZeroedPages> Allocate(size_t bytes);

    int size_ = 1024;
    std::unique_ptr<uint8_t[], ZeroedPages> coverage_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    uint64_t version_ = 1;
    uint64_t generation_ = 1;
};

class Font : public Object {
public:
    ~Font() override;

    /// A font of the family (as fontconfig names it: "Noto Sans", "WenQuanYi Micro Hei"), shared; null when
    /// no installed font matches it closely.
    static Font* Find(std::string_view family);
    /// The game's face: a bold sans with the fallback chain.
    static Font& Default();
    /// Starts looking up the files of Default's families on a worker thread, so that the first text laid out
    /// does not wait for the system's font configuration to be read; Default and Find take what it found.
    static void PrepareDefault();
    /// Waits for PrepareDefault's worker, if it runs.
    static void FinishPreparing();
    /// A font file. Null, with a logged error, when it does not load.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file);

    /// Fonts of this kind rasterise at any size.
    bool Dynamic() const { return true; }
    /// The size its own metrics are given at, in pixels.
    int FontSize() const { return 16; }
    /// Baseline to baseline at `size` pixels (its own size when 0).
    int LineHeight(int size = 0) const;
    int Ascent(int size = 0) const;

    /// Whether this font itself (not its fallbacks) draws the character.
    bool HasCharacter(char32_t codepoint) const;
    /// Metrics of a character, from this font or its fallbacks; false when none has it. Rasterises on demand.
    bool GetCharacterInfo(char32_t codepoint, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal);
    /// Rasterises the glyphs of `text` at `size` and `style`; false when some character has no glyph anywhere.
    bool RequestCharactersInTexture(std::u32string_view text, int size = 0, FontStyle style = FontStyle::Normal);

    /// Fonts asked for a character this one lacks, in order.
    void SetFallbacks(std::vector<Font*> fallbacks) { fallbacks_ = std::move(fallbacks); }
    const std::vector<Font*>& Fallbacks() const { return fallbacks_; }

    const std::filesystem::path& File() const { return file_; }

    struct Impl;

private:
    Font();
    std::unique_ptr<Impl> impl_;
    std::filesystem::path file_;
    std::vector<Font*> fallbacks_;
};

}  // namespace Engine
