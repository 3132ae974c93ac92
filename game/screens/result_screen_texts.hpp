#pragma once
// Writing numbers and words into the result page's texts: a localized label keeps its translated pattern and gets
// the value as its first parameter, a plain text gets the words as they are.

#include <string>
#include <string_view>

namespace Engine {
class Text;
}

namespace ResultTexts {

/// The words as they stand: raw on a label, the text of a plain text. Nothing for an absent text.
void SetPlain(Engine::Text* text, std::string_view words);
/// A label's translation key, or the fallback words on a plain text.
void SetKey(Engine::Text* text, std::string_view key, std::string_view plainFallback);
/// The value as "N0": parameter 0 of a label with at least one parameter, else the text itself.
void SetAmount(Engine::Text* text, int value);
/// The translation of `key`; empty while the framework is not running or when the key has none.
std::string Translation(std::string_view key);
/// The translation of `key` filled with `value`; `fallbackPattern` filled with it while there is none.
std::string Formatted(std::string_view key, std::string_view fallbackPattern, const std::string& value);
std::string Upper(std::string_view text);
/// "N0" of the device's culture.
std::string Grouped(int value);

}  // namespace ResultTexts
