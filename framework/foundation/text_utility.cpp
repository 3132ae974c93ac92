/*
 * Changes letter case, trims and cuts text, detects right-to-left letters and makes digests and
 * identifiers. The case functions turn UTF-8 into ICU's UTF-16 strings, work there with a locale
 * and turn the result back. Right-to-left detection decodes the UTF-8 bytes directly instead, so
 * it can report malformed input that the conversion would replace. The identifiers count upward in
 * base 62, relying on the ascending order of the digits in Chars.
 */
#include "framework/foundation/text_utility.hpp"

#include <fmt/core.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <random>
#include <stdexcept>

#include "engine/core/format.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/foundation/md5.hpp"

namespace Vantorel {
namespace {

// ICU separates language and region by an underscore, so "en-US" becomes "en_US". An empty culture
// takes the engine's current one, and if that has no name either, the root locale serves.
icu::Locale LocaleOf(std::string_view culture) {
    std::string name(culture.empty() ? std::string_view(Engine::Culture::Current().Name()) : culture);
    std::ranges::replace(name, '-', '_');
    return name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
}

// Malformed UTF-8 does not fail here: ICU puts U+FFFD in its place.
icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Goes by the Unicode White_Space property, so the no-break space U+00A0 counts as well.
bool IsWhiteSpace(UChar32 c) {
    return u_isUWhiteSpace(c);
}

// The right-to-left letters the framework knows, as inclusive ranges.
constexpr std::array<std::pair<uint32_t, uint32_t>, 66> kRightToLeft{{
    {0x05BE, 0x05BE},   {0x05C0, 0x05C0},   {0x05C3, 0x05C3},   {0x05C6, 0x05C6},   {0x05D0, 0x05EA},
    {0x05F0, 0x05F4},   {0x0608, 0x0608},   {0x060B, 0x060B},   {0x060D, 0x060D},   {0x061B, 0x061B},
    {0x061E, 0x064A},   {0x066D, 0x066F},   {0x0671, 0x06D5},   {0x06E5, 0x06E6},   {0x06EE, 0x06EF},
    {0x06FA, 0x070D},   {0x0710, 0x0710},   {0x0712, 0x072F},   {0x074D, 0x07A5},   {0x07B1, 0x07B1},
    {0x07C0, 0x07EA},   {0x07F4, 0x07F5},   {0x07FA, 0x07FA},   {0x0800, 0x0815},   {0x081A, 0x081A},
    {0x0824, 0x0824},   {0x0828, 0x0828},   {0x0830, 0x083E},   {0x0840, 0x0858},   {0x085E, 0x085E},
    {0x200F, 0x200F},   {0xFB1D, 0xFB1D},   {0xFB1F, 0xFB28},   {0xFB2A, 0xFB36},   {0xFB38, 0xFB3C},
    {0xFB3E, 0xFB3E},   {0xFB40, 0xFB41},   {0xFB43, 0xFB44},   {0xFB46, 0xFBC1},   {0xFBD3, 0xFD3D},
    {0xFD50, 0xFD8F},   {0xFD92, 0xFDC7},   {0xFDF0, 0xFDFC},   {0xFE70, 0xFE74},   {0xFE76, 0xFEFC},
    {0x10800, 0x10805}, {0x10808, 0x10808}, {0x1080A, 0x10835}, {0x10837, 0x10838}, {0x1083C, 0x1083C},
    {0x1083F, 0x10855}, {0x10857, 0x1085F}, {0x10900, 0x1091B}, {0x10920, 0x10939}, {0x1093F, 0x1093F},
    {0x10A00, 0x10A00}, {0x10A10, 0x10A13}, {0x10A15, 0x10A17}, {0x10A19, 0x10A33}, {0x10A40, 0x10A47},
    {0x10A50, 0x10A58}, {0x10A60, 0x10A7F}, {0x10B00, 0x10B35}, {0x10B40, 0x10B55}, {0x10B58, 0x10B72},
    {0x10B78, 0x10B7F},
}};

/// The code point at `position` and the byte after it; malformed UTF-8 raises std::invalid_argument.
std::pair<UChar32, size_t> CodePointAt(std::string_view text, size_t position) {
    // `position` must lie below text.size(). U8_NEXT moves index past the character and sets c
    // negative on malformed bytes. U+05D0 takes two bytes, so reading it at 0 returns 2 as the
    // next position.
    int32_t index = static_cast<int32_t>(position);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(text.size()), c);
    if (c < 0) {
        throw std::invalid_argument(fmt::format("invalid UTF-8 at byte {}", position));
    }
    return {c, static_cast<size_t>(index)};
}

}  // namespace

std::string TextUtility::ToCase(std::string_view item, TextCaseFormat format, std::string_view culture) {
    switch (format) {
        // Returns the bytes as they are, without the trip through UTF-16, so even malformed ones
        // survive.
        case TextCaseFormat::Raw:
            return std::string(item);
        case TextCaseFormat::UpperCase:
            return Utf8(Unicode(item).toUpper(LocaleOf(culture)));
        case TextCaseFormat::LowerCase:
            return Utf8(Unicode(item).toLower(LocaleOf(culture)));
        case TextCaseFormat::SentenceCase:
            return ToSentenceCase(item, U'.', culture);
        case TextCaseFormat::TitleCase:
            return ToTitleCase(item, culture);
    }
    // Reached only by a number outside the enumerators that was cast to the type, such as 7.
    throw std::out_of_range(
        fmt::format("Unsupported TextCaseFormat (Parameter 'format') Actual value was {}.", static_cast<int>(format)));
}

// Trims the text, cuts it at the delimiter and cases each piece by itself. ' hello. wORLD' is
// trimmed to 'hello. wORLD' and cut into 'hello' and ' wORLD'; the second keeps its leading space,
// so the parts join to 'Hello. World'.
std::string TextUtility::ToSentenceCase(std::string_view item, char32_t delimiter, std::string_view culture) {
    if (item.empty()) {
        return std::string(item);
    }
    const icu::Locale locale = LocaleOf(culture);
    icu::UnicodeString text = Unicode(item);
    // Trim white space at both ends.
    int32_t from = 0;
    int32_t to = text.length();
    // Indexes move by whole code points, so a surrogate pair is never split.
    while (from < to && IsWhiteSpace(text.char32At(from))) {
        from = text.moveIndex32(from, 1);
    }
    while (to > from && IsWhiteSpace(text.char32At(text.moveIndex32(to, -1)))) {
        to = text.moveIndex32(to, -1);
    }
    const icu::UnicodeString trimmed(text, from, to - from);
    if (trimmed.isEmpty()) {
        return {};
    }
    const icu::UnicodeString delimiterText(static_cast<UChar32>(delimiter));
    const bool endsWithDelimiter = trimmed.endsWith(delimiterText);
    std::vector<icu::UnicodeString> pieces;
    int32_t start = 0;
    for (int32_t at = trimmed.indexOf(delimiterText); at >= 0; at = trimmed.indexOf(delimiterText, start)) {
        pieces.emplace_back(trimmed, start, at - start);
        start = at + delimiterText.length();
    }
    pieces.emplace_back(trimmed, start);
    // A delimiter at the end leaves an empty last piece. 'a.b.' gives 'a', 'b' and ''; the last is
    // dropped, and the loop below puts a delimiter after both others.
    if (endsWithDelimiter) {
        pieces.pop_back();
    }
    icu::UnicodeString result;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& piece = pieces[i];
        int32_t first = 0;
        while (first < piece.length() && IsWhiteSpace(piece.char32At(first))) {
            first = piece.moveIndex32(first, 1);
        }
        // A piece of nothing but white space adds no text, though its delimiter stays: 'a. .b'
        // becomes 'A..B'.
        if (first < piece.length()) {
            const int32_t afterFirst = piece.moveIndex32(first, 1);
            result += icu::UnicodeString(piece, 0, first);
            // Cased as a string because one character may become several: 'ß' gives 'SS'.
            result += icu::UnicodeString(piece, first, afterFirst - first).toUpper(locale);
            result += icu::UnicodeString(piece, afterFirst).toLower(locale);
        }
        if (endsWithDelimiter || i + 1 < pieces.size()) {
            result += delimiterText;
        }
    }
    return Utf8(result);
}

std::string TextUtility::ToTitleCase(std::string_view item, std::string_view culture) {
    icu::UnicodeString text = Unicode(item);
    // The title step below leaves the other letters alone, so they must be lower case already;
    // without this, 'hELLO' would end as 'HELLO'. The null iterator makes ICU use its own word
    // breaks.
    text.toLower(LocaleOf(culture));
    // Title casing by words, always by the current culture.
    text.toTitle(nullptr, LocaleOf({}), U_TITLECASE_NO_LOWERCASE);
    return Utf8(text);
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool /*rightToLeft*/,
                                                                TextCaseFormat caseFormat, std::string_view culture) {
    return ToCase(text, caseFormat, culture);
}

// Stops at the first right-to-left letter, so malformed bytes after it go unnoticed. Malformed
// bytes before one are reported with a dump of the text, and the answer is then false.
bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
    try {
        for (size_t position = 0; position < text.size();) {
            if (IsCharacterRAndAlCat(text, position)) {
                return true;
            }
            position = CodePointAt(text, position).second;
        }
        return false;
    } catch (const std::invalid_argument& error) {
        std::string dump;
        for (const char c : text) {
            // The cast gives the byte's unsigned value. Digits are not padded: 'a' and a line feed
            // give "61 A".
            dump += fmt::format("{}{:X}", dump.empty() ? "" : " ", static_cast<unsigned char>(c));
        }
        Exceptions::Throw(std::runtime_error("Exception in Right-To-Left text validation.\nOriginal string:\n" +
                                             std::string(text) + "\nHex string dump:\n" + dump +
                                             "\nInner exception:\n" + error.what()));
        return false;
    }
}

bool TextUtility::IsCharacterRAndAlCat(std::string_view text, size_t position) {
    if (text.empty()) {
        return false;
    }
    const auto c = static_cast<uint32_t>(CodePointAt(text, position).first);
    // The lowest and highest code points of kRightToLeft; they must change with the table. Plain
    // Latin text leaves here without a search.
    if (c < 0x05BE || c > 0x10B7F) {
        return false;
    }
    // Walks up the sorted ranges until one holds c or starts above it. U+0650 lies past 0x064A and
    // below 0x066D, so the search ends there with false.
    for (const auto& [low, high] : kRightToLeft) {
        if (c < low) {
            return false;  // The ranges ascend.
        }
        if (c <= high) {
            return true;
        }
    }
    return false;
}

std::string TextUtility::WithoutParts(std::string_view text, char opening,
                                      size_t (*partEnd)(std::string_view, size_t)) {
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // `partEnd` must return a place after `at`, or the loop would not advance. With '<' as the
        // opening and an end of 4 for the part at 1, "a<b>c" becomes "ac". Where no part begins,
        // the opening character is kept like any other.
        const size_t end = text[at] == opening ? partEnd(text, at) : std::string_view::npos;
        if (end == std::string_view::npos) {
            kept += text[at++];
        } else {
            at = end;
        }
    }
    return kept;
}

std::string TextUtility::RemoveWhitespaces(std::string_view input) {
    const icu::UnicodeString text = Unicode(input);
    icu::UnicodeString result;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (!IsWhiteSpace(c)) {
            result.append(c);
        }
    }
    return Utf8(result);
}

std::string TextUtility::Truncate(std::string_view input, int maxChars) {
    const icu::UnicodeString text = Unicode(input);
    // A negative limit means none. Text that fits is returned as its original bytes.
    if (maxChars < 0 || text.length() <= maxChars) {
        return std::string(input);
    }
    int32_t cut = maxChars;
    // 'a' followed by U+1F600 is three units long. A limit of 2 would end between the halves of
    // the pair, so the cut moves back to 1 and leaves 'a'.
    if (cut > 0 && U16_IS_LEAD(text.charAt(cut - 1))) {
        --cut;  // Half a pair is no character in UTF-8.
    }
    return Utf8(icu::UnicodeString(text, 0, cut));
}

std::string CryptographyUtility::MD5(std::string_view data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t byte : Md5Digest(data)) {
        // High half first, and always two digits: 0x0A gives "0a".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::string SimpleGuid::NewGuid(int length) {
    std::random_device seed;
    std::mt19937 generator(seed());
    // Both bounds are inclusive, hence the minus one: 0 to 61. A length of zero or less gives an
    // empty text.
    std::uniform_int_distribution<int> digit(0, static_cast<int>(Chars.size()) - 1);
    std::string guid;
    for (int i = 0; i < length; ++i) {
        guid += Chars[static_cast<size_t>(digit(generator))];
    }
    return guid;
}

std::string SimpleGuid::FirstGuid(int length) {
    return std::string(static_cast<size_t>(std::max(length, 0)), '0');
}

std::string SimpleGuid::NextGuid(std::string_view previousGuid, int maxLength) {
    if (previousGuid.empty()) {
        return "0";
    }
    // Works like a carry: the last digit that is not 'z' goes up by one and the ones after it
    // return to '0'. For "A9z" the '9' becomes 'A' and the 'z' becomes '0', giving "AA0".
    const size_t found = previousGuid.find_last_not_of('z');
    // All digits are 'z'. "zz" grows to "000", or throws if maxLength is 2; a maxLength below 1
    // sets no limit.
    if (found == std::string_view::npos) {
        if (maxLength >= 1 && static_cast<int>(previousGuid.size()) >= maxLength) {
            throw std::runtime_error("Unable to create next guid within provided length.");
        }
        return std::string(previousGuid.size() + 1, '0');
    }
    std::string next(previousGuid);
    const size_t digit = Chars.find(next[found]);
    // digit + 1 stays inside Chars because 'z', its last character, was ruled out above. A
    // character that is not in Chars becomes '0'.
    next[found] = digit == std::string_view::npos ? '0' : Chars[digit + 1];
    for (size_t i = found + 1; i < next.size(); ++i) {
        next[i] = '0';
    }
    return next;
}

std::string SimpleGuid::NextGuidOfLength(std::string_view previousGuid, int length) {
    // An identifier shorter than `length` is not counted on: the series starts again, so "A1" with
    // length 4 gives "0000".
    if (previousGuid.empty() || static_cast<int>(previousGuid.size()) < length) {
        return FirstGuid(length);
    }
    return NextGuid(previousGuid, length);
}

}  // namespace Vantorel
