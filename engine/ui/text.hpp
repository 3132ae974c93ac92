#pragma once
// Text in the UI: rich-text tags, wrapping, nine alignments, best fit, line spacing, a preferred size for
// layout, and glyphs from the fallback fonts where the font has none. It draws characters in the order given;
// right-to-left text is reordered by whoever sets it.

#include <string>

#include "engine/text/font.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {

class Text : public Graphic {
public:
    Text();

    std::string text;      ///< Shown as given; write it through SetText at run time.
    Font* font = nullptr;  ///< The default font when null.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& GetText() const { return text; }
    /// Setting the same text again dirties nothing.
    void SetText(std::string text);
    Font& GetFont() const { return font ? *font : Font::Default(); }
    void SetFont(Font* value);
    void SetFontSize(int size);

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    /// The size best fit chose in the last build (the font size without best fit).
    int FontSizeUsed() const { return layout_.fontSizeUsed; }
    int LineCount() const { return layout_.lineCount; }

    void Populate(std::vector<UiVertex>& out) const override;
    UiTexture GetTexture() const override { return {nullptr, true}; }
    TextSettings Settings() const;

private:
    const std::u32string& Codepoints() const;

    mutable std::string converted_;  ///< The text that `codepoints_` was made from.
    mutable std::u32string codepoints_;
    mutable TextLayout layout_;
};

}  // namespace Engine
