#pragma once
// Letter case and right-to-left detection for localized labels. Texts are UTF-8; cultures are locale names such
// as "en-US" or "tr" (empty: the engine's current culture).

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantorel {

enum class TextCaseFormat : int32_t { Raw = 0, UpperCase = 1, LowerCase = 2, SentenceCase = 3, TitleCase = 4 };

class TextUtility {
public:
    /// An unknown format raises std::out_of_range "Unsupported TextCaseFormat".
    static std::string ToCase(std::string_view item, TextCaseFormat format, std::string_view culture = {});
    /// ' hello. wORLD' gives 'Hello. World': the first letter of each piece upper case, the rest lower case.
    static std::string ToSentenceCase(std::string_view item, char32_t delimiter = U'.', std::string_view culture = {});
    /// Lower case by `culture`, then the first letter of each word upper case by the current culture.
    static std::string ToTitleCase(std::string_view item, std::string_view culture = {});
    /// The text in its case; reordering for right-to-left happens where it is drawn.
    static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                              TextCaseFormat caseFormat, std::string_view culture = {});

    static bool IsAnyCharacterRightToLeft(std::string_view text);
    /// Whether the character that starts at byte `position` is one of the right-to-left letters we know.
    /// Malformed UTF-8 there raises std::invalid_argument.
    static bool IsCharacterRAndAlCat(std::string_view text, size_t position);

    static std::string RemoveWhitespaces(std::string_view input);
    /// A word character of a regular expression's \w in the C locale: an ASCII letter or digit, or '_'.
    static bool IsAsciiWordCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '_';
    }
    static bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
    /// The first place from `at` where `accepts` fails; `at` itself when it fails there.
    static size_t RunEnd(std::string_view text, size_t at, bool (*accepts)(char)) {
        while (at < text.size() && accepts(text[at])) {
            ++at;
        }
        return at;
    }
    /// The text with the parts that `partEnd` finds taken out, as a regular expression's replace by nothing takes
    /// out its matches: at each `opening` character from the start, `partEnd(text, at)` gives the end of the part
    /// that begins there, or npos where none does; the search goes on after each part taken out.
    static std::string WithoutParts(std::string_view text, char opening, size_t (*partEnd)(std::string_view, size_t));
    /// The first `maxChars` UTF-16 units (a pair is not split).
    static std::string Truncate(std::string_view input, int maxChars);
};

class CryptographyUtility {
public:
    /// 32 lower-case hexadecimal digits of the MD5 of the bytes.
    static std::string MD5(std::string_view data);
};

/// Short base-62 identifiers.
class SimpleGuid {
public:
    static constexpr std::string_view Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    static std::string NewGuid(int length);
    static std::string FirstGuid(int length);
    /// The next identifier in base 62; past "zz…z" it grows by one digit, unless `maxLength` (1 or more)
    /// forbids that, which raises std::runtime_error.
    static std::string NextGuid(std::string_view previousGuid, int maxLength = -1);
    static std::string NextGuidOfLength(std::string_view previousGuid, int length);
};

}  // namespace Vantorel
