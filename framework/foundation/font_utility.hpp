#pragma once
// Whether a font can draw a text, with the game's default face for texts it cannot. Main thread only.

#include <set>
#include <string_view>
#include <utility>

#include "engine/core/object.hpp"

namespace Engine {
class Font;
}

namespace Vantorel::Utility {

class FontUtility {
public:
    /// The game's default face until another is set.
    static Engine::Font* DefaultFont();
    static void SetDefaultFont(Engine::Font* font);
    /// Tabs, line breaks, delete, no-break spaces and the right single quotation mark count as drawable.
    static bool FontHasCharacter(const Engine::Font& font, char32_t character);
    /// Whether the font or one of its fallbacks draws the character.
    static bool ChainHasCharacter(const Engine::Font& font, char32_t character);
    /// `sourceFont` when it draws every character of `text` (characters past the basic plane are not checked),
    /// else the default font, with a warning naming the first one it lacks: once for each font and character.
    static Engine::Font* ValidateText(Engine::Font* sourceFont, std::string_view text);
    /// The default face unset and no warning told yet, as a process starts; for tests that share one process.
    static void ResetForTesting();

private:
    static void ReportMissing(const Engine::Font* sourceFont, char32_t character, std::string_view text);

    static inline Engine::Ref<Engine::Font> defaultFont_;
    static inline std::set<std::pair<const Engine::Font*, char32_t>> reported_;
};

}  // namespace Vantorel::Utility
