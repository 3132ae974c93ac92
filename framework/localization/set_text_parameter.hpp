#pragma once
// Numbers on screen: a label keeps its translated pattern (say "x{0}") and only its first parameter changes; a
// plain text gets the prefix and suffix the code gives.

#include <cstdint>
#include <string_view>

namespace Engine {
class Text;
}

namespace Utils::Localizations {

class SetTextParameter {
public:
    /// Empties the text; nothing happens to an absent one.
    static void ClearValueTxt(Engine::Text* text);
    /// A label gets the value grouped by the culture's separator ("N0") as parameter 0.
    static void SetValueTxt(Engine::Text* text, int32_t value, std::string_view defaultPrefix = {},
                            std::string_view defaultSuffix = {});
    static void SetValueTxt(Engine::Text* text, std::string_view value, std::string_view defaultPrefix = {},
                            std::string_view defaultSuffix = {});
};

}  // namespace Utils::Localizations
