#pragma once
// Right-to-left text through ICU: canonical normalisation, Arabic shaping into presentation forms and the Unicode
// Bidirectional Algorithm (logical to visual order, with mirrored brackets).

#include <string>
#include <string_view>

namespace Engine {

/// Turns text as it is read (Arabic, Hebrew, mixed with Latin and numbers) into the order in which a
/// left-to-right glyph run must draw it.
class Bidi {
public:
    /// Each paragraph (split at paragraph separators such as line feeds, which stay in the text) is normalised
    /// (decomposed, then composed), its Arabic letters take the forms their neighbours call for (lam-alef becomes a
    /// ligature), and it is reordered from logical to visual order with brackets mirrored in right-to-left runs.
    /// A paragraph's direction comes from its first strong character. UTF-8 in and out.
    static std::string ToVisual(std::string_view logical);
};

}  // namespace Engine
