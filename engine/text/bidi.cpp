#include "engine/text/bidi.hpp"

#include <unicode/normalizer2.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>

#include <memory>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/text/utf.hpp"

namespace Engine {

namespace {

std::u16string Normalize(std::u16string_view paragraph) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return std::u16string(paragraph);
    }
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(paragraph.data()),
                                    static_cast<int32_t>(paragraph.size()));
    const icu::UnicodeString composed = nfc->normalize(source, status);
    if (U_FAILURE(status)) {
        return std::u16string(paragraph);
    }
    return std::u16string(reinterpret_cast<const char16_t*>(composed.getBuffer()),
                          static_cast<size_t>(composed.length()));
}

/// The combining mark that a spacing presentation form of a vowel sign stands for (U+FE70 to U+FE7F, beside
/// its form on a tatweel); 0 for any other character.
char16_t MarkOfPresentationForm(char16_t unit) {
    static constexpr char16_t kMarks[16] = {0x064B, 0x064B, 0x064C, 0,      0x064D, 0,      0x064E, 0x064E,
                                            0x064F, 0x064F, 0x0650, 0x0650, 0x0651, 0x0651, 0x0652, 0x0652};
    return unit >= 0xFE70 && unit <= 0xFE7F ? kMarks[unit - 0xFE70] : char16_t{0};
}

/// Shaping works on logical order: letters take their forms from their neighbours in reading order. Vowel signs
/// and the shadda stay combining marks, which draw over their letter: the shaper would give them spacing forms of
/// their own (alone, or on a tatweel), which stand in the word as a gap with the mark floating in it.
std::u16string Shape(std::u16string_view paragraph) {
    std::vector<char16_t> out(paragraph.size() * 2 + 8);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_shapeArabic(reinterpret_cast<const UChar*>(paragraph.data()), static_cast<int32_t>(paragraph.size()),
                      reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                      U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL, &status);
    if (U_FAILURE(status)) {
        Console::Warning("Arabic text could not be shaped: {}", u_errorName(status));
        return std::u16string(paragraph);
    }
    std::u16string shaped(out.data(), static_cast<size_t>(length));
    for (char16_t& unit : shaped) {
        if (const char16_t mark = MarkOfPresentationForm(unit)) {
            unit = mark;
        }
    }
    return shaped;
}

std::u16string Reorder(std::u16string_view paragraph) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_openSized(static_cast<int32_t>(paragraph.size()), 0, &status),
                                                  ubidi_close);
    if (U_FAILURE(status)) {
        return std::u16string(paragraph);
    }
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(paragraph.data()), static_cast<int32_t>(paragraph.size()),
                  UBIDI_DEFAULT_LTR, nullptr, &status);
    std::vector<char16_t> out(paragraph.size() * 2 + 8);
    const int32_t length = U_SUCCESS(status)
                               ? ubidi_writeReordered(bidi.get(), reinterpret_cast<UChar*>(out.data()),
                                                      static_cast<int32_t>(out.size()), UBIDI_DO_MIRRORING, &status)
                               : 0;
    if (U_FAILURE(status)) {
        Console::Warning("Text could not be reordered: {}", u_errorName(status));
        return std::u16string(paragraph);
    }
    return std::u16string(out.data(), static_cast<size_t>(length));
}

std::u16string ParagraphToVisual(std::u16string_view paragraph) {
    if (paragraph.empty()) {
        return {};
    }
    return Reorder(Shape(Normalize(paragraph)));
}

bool IsParagraphSeparator(char16_t unit) {
    return u_charDirection(static_cast<UChar32>(unit)) == U_BLOCK_SEPARATOR;
}

}  // namespace

std::string Bidi::ToVisual(std::string_view logical) {
    const std::u16string units = Utf::ToUtf16(logical);
    const std::u16string_view text(units);
    std::u16string visual;
    visual.reserve(units.size());
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsParagraphSeparator(text[i])) {
            visual += ParagraphToVisual(text.substr(start, i - start));
            visual.push_back(text[i]);
            start = i + 1;
        }
    }
    visual += ParagraphToVisual(text.substr(start));
    return Utf::FromUtf16(visual);
}

}  // namespace Engine
