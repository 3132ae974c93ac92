#pragma once
// Conversions between UTF-8 (how the game keeps text), UTF-16 (what ICU works in) and code points (what fonts
// look up). Invalid bytes become U+FFFD.

#include <string>
#include <string_view>

namespace Engine::Utf {

std::u32string ToUtf32(std::string_view utf8);
/// Into a string the caller keeps, whose room is used again: a text that changes every frame allocates nothing.
void ToUtf32(std::string_view utf8, std::u32string& out);
std::string ToUtf8(std::u32string_view text);
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view text);
void Append(std::string& out, char32_t codepoint);

}  // namespace Engine::Utf
