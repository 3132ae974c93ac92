/*
 * Checks a text against a font and hands back either that font or the default face. ValidateText
 * stops at the first character the font lacks, and ReportMissing logs it once for each font and
 * character. The default face and the set of reported pairs are static and unlocked.
 */
#include "framework/foundation/font_utility.hpp"

#include <algorithm>

#include "engine/text/font.hpp"
#include "engine/text/utf.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Utility {

Engine::Font* FontUtility::DefaultFont() {
    // Looked up whenever the reference is empty, so setting a null default brings the engine's own
    // face back at the next call.
    if (!defaultFont_.Get()) {
        defaultFont_ = &Engine::Font::Default();
    }
    return defaultFont_.Get();
}

void FontUtility::SetDefaultFont(Engine::Font* font) {
    defaultFont_ = font;
}

void FontUtility::ResetForTesting() {
    defaultFont_ = nullptr;
    reported_.clear();
}

bool FontUtility::FontHasCharacter(const Engine::Font& font, char32_t character) {
    switch (character) {
        case 9:
        case 10:
        case 13:
        case 127:
        case 160:
        case 8217:
            return true;
        default:
            return font.HasCharacter(character);
    }
}

bool FontUtility::ChainHasCharacter(const Engine::Font& font, char32_t character) {
    if (FontHasCharacter(font, character)) {
        return true;
    }
    // Looks only at the fallbacks listed by this font, and skips null entries.
    return std::ranges::any_of(font.Fallbacks(),
                               [&](const Engine::Font* fallback) { return fallback && fallback->HasCharacter(character); });
}

// Empty text returns `sourceFont` unchanged, even when it is null. A null font with a character to
// check gives the default face.
Engine::Font* FontUtility::ValidateText(Engine::Font* sourceFont, std::string_view text) {
    for (const char32_t character : Engine::Utf::ToUtf32(text)) {
        if (character > 0xFFFF) {
            continue;  // Drawn from a surrogate pair, which is not checked.
        }
        if (!sourceFont || !FontHasCharacter(*sourceFont, character)) {
            ReportMissing(sourceFont, character, text);
            return DefaultFont();
        }
    }
    return sourceFont;
}

void FontUtility::ReportMissing(const Engine::Font* sourceFont, char32_t character, std::string_view text) {
    // A label re-checks its text at every change: a character that the default face draws in its place is told
    // once, and one that no face draws is told apart from it.
    if (!reported_.emplace(sourceFont, character).second) {
        return;
    }
    std::string shown;
    Engine::Utf::Append(shown, character);
    const Engine::Font* fallback = DefaultFont();
    if (fallback && ChainHasCharacter(*fallback, character)) {
        // The cast prints the character as a number: "é" is followed by (233).
        Log::WarningFormat("Unsupported character {0} ({1}) in text \"{2}\"", shown, static_cast<int64_t>(character),
                           text);
    } else {
        Log::WarningFormat("No font draws character {0} ({1}) in text \"{2}\"", shown,
                           static_cast<int64_t>(character), text);
    }
}

}  // namespace Vantorel::Utility
