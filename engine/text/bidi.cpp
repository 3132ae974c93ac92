#include "engine/text/bidi.hpp"

#include <unicode/normalizer2.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>

#include <memory>
#include <vector>

#include "engine/core/console.hpp"

namespace Engine {

namespace {

std::u16string ToUnits(std::u32string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (const char32_t cp : text) {
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

std::u32string FromUnits(const char16_t* units, int32_t length) {
    std::u32string text;
    text.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        text.push_back(cp);
    }
    return text;
}

/// One line through the algorithm.
std::u32string ReorderLine(std::u32string_view line) {
    if (line.empty()) {
        return {};
    }
    const std::u16string units = ToUnits(line);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_openSized(static_cast<int32_t>(units.size()), 0, &status),
                                                  ubidi_close);
    if (U_FAILURE(status)) {
        return std::u32string(line);
    }
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                  UBIDI_DEFAULT_LTR, nullptr, &status);
    if (U_FAILURE(status)) {
        Console::Warning("Text could not be reordered: {}", u_errorName(status));
        return std::u32string(line);
    }
    std::vector<char16_t> out(units.size() * 2 + 8);
    const int32_t length = ubidi_writeReordered(bidi.get(), reinterpret_cast<UChar*>(out.data()),
                                                static_cast<int32_t>(out.size()), UBIDI_DO_MIRRORING, &status);
    if (U_FAILURE(status)) {
        return std::u32string(line);
    }
    return FromUnits(out.data(), length);
}

const icu::Normalizer2* Normalizer(bool compose) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer =
        compose ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

std::u32string Normalize(std::u32string_view text, bool compose) {
    const icu::Normalizer2* normalizer = Normalizer(compose);
    if (!normalizer) {
        return std::u32string(text);
    }
    const std::u16string units = ToUnits(text);
    const icu::UnicodeString source(reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()));
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = normalizer->normalize(source, status);
    if (U_FAILURE(status)) {
        return std::u32string(text);
    }
    return FromUnits(reinterpret_cast<const char16_t*>(result.getBuffer()), result.length());
}

}  // namespace

BidiClass Bidi::ClassOf(char32_t codepoint) {
    switch (u_charDirection(static_cast<UChar32>(codepoint))) {
        case U_LEFT_TO_RIGHT:
            return BidiClass::L;
        case U_RIGHT_TO_LEFT:
            return BidiClass::R;
        case U_RIGHT_TO_LEFT_ARABIC:
            return BidiClass::AL;
        case U_EUROPEAN_NUMBER:
            return BidiClass::EN;
        case U_EUROPEAN_NUMBER_SEPARATOR:
            return BidiClass::ES;
        case U_EUROPEAN_NUMBER_TERMINATOR:
            return BidiClass::ET;
        case U_ARABIC_NUMBER:
            return BidiClass::AN;
        case U_COMMON_NUMBER_SEPARATOR:
            return BidiClass::CS;
        case U_DIR_NON_SPACING_MARK:
            return BidiClass::NSM;
        case U_BOUNDARY_NEUTRAL:
            return BidiClass::BN;
        case U_BLOCK_SEPARATOR:
            return BidiClass::B;
        case U_SEGMENT_SEPARATOR:
            return BidiClass::S;
        case U_WHITE_SPACE_NEUTRAL:
            return BidiClass::WS;
        case U_LEFT_TO_RIGHT_EMBEDDING:
            return BidiClass::LRE;
        case U_LEFT_TO_RIGHT_OVERRIDE:
            return BidiClass::LRO;
        case U_RIGHT_TO_LEFT_EMBEDDING:
            return BidiClass::RLE;
        case U_RIGHT_TO_LEFT_OVERRIDE:
            return BidiClass::RLO;
        case U_POP_DIRECTIONAL_FORMAT:
            return BidiClass::PDF;
        case U_LEFT_TO_RIGHT_ISOLATE:
            return BidiClass::LRI;
        case U_RIGHT_TO_LEFT_ISOLATE:
            return BidiClass::RLI;
        case U_FIRST_STRONG_ISOLATE:
            return BidiClass::FSI;
        case U_POP_DIRECTIONAL_ISOLATE:
            return BidiClass::PDI;
        default:
            return BidiClass::ON;
    }
}

bool Bidi::IsRightToLeft(char32_t codepoint) {
    const BidiClass c = ClassOf(codepoint);
    return c == BidiClass::R || c == BidiClass::AL;
}

bool Bidi::HasRightToLeft(std::u32string_view text) {
    for (const char32_t cp : text) {
        if (IsRightToLeft(cp)) {
            return true;
        }
    }
    return false;
}

char32_t Bidi::Mirror(char32_t codepoint) {
    return static_cast<char32_t>(u_charMirror(static_cast<UChar32>(codepoint)));
}

std::u32string Bidi::ShapeArabic(std::u32string_view logical) {
    if (logical.empty()) {
        return {};
    }
    const std::u16string units = ToUnits(logical);
    std::vector<char16_t> out(units.size() * 2 + 8);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_shapeArabic(reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                      reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                      U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL, &status);
    if (U_FAILURE(status)) {
        Console::Warning("Arabic text could not be shaped: {}", u_errorName(status));
        return std::u32string(logical);
    }
    return FromUnits(out.data(), length);
}

std::u32string Bidi::LogicalToVisual(std::u32string_view logical) {
    std::u32string visual;
    size_t start = 0;
    while (true) {
        const size_t end = logical.find(U'\n', start);
        visual += ReorderLine(logical.substr(start, end == std::u32string_view::npos ? end : end - start));
        if (end == std::u32string_view::npos) {
            break;
        }
        visual.push_back(U'\n');
        start = end + 1;
    }
    return visual;
}

std::u32string Bidi::ToVisual(std::u32string_view logical) {
    return LogicalToVisual(ShapeArabic(logical));
}

std::u32string Bidi::Decompose(std::u32string_view text) {
    return Normalize(text, false);
}
std::u32string Bidi::Compose(std::u32string_view text) {
    return Normalize(text, true);
}

}  // namespace Engine
