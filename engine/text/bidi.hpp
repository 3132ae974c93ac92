#pragma once
// Right-to-left text through ICU: the Unicode Bidirectional Algorithm (logical to visual order, with mirrored
// brackets), Arabic shaping into presentation forms, and canonical normalisation.

#include <string>
#include <string_view>

namespace Engine {

/// Bidirectional classes as UAX #9 names them.
enum class BidiClass {
    L,
    R,
    AL,
    EN,
    ES,
    ET,
    AN,
    CS,
    NSM,
    BN,
    B,
    S,
    WS,
    ON,
    LRE,
    LRO,
    RLE,
    RLO,
    PDF,
    LRI,
    RLI,
    FSI,
    PDI
};

class Bidi {
public:
    static BidiClass ClassOf(char32_t codepoint);
    /// Of class R or AL.
    static bool IsRightToLeft(char32_t codepoint);
    static bool HasRightToLeft(std::u32string_view text);
    /// The paired character of a bracket (")" for "("); the character itself when it has none.
    static char32_t Mirror(char32_t codepoint);

    /// Letters turned into the presentation forms that their neighbours call for; lam-alef becomes a ligature.
    static std::u32string ShapeArabic(std::u32string_view logical);
    /// Each line (split at line feeds) reordered from logical to visual order, mirroring brackets that run
    /// right to left. The paragraph direction comes from the first strong character.
    static std::u32string LogicalToVisual(std::u32string_view logical);
    /// Shaping, then reordering: what a left-to-right glyph run must draw.
    static std::u32string ToVisual(std::u32string_view logical);

    /// Canonical decomposition (NFD) and composition (NFC).
    static std::u32string Decompose(std::u32string_view text);
    static std::u32string Compose(std::u32string_view text);
};

}  // namespace Engine
