// Texts a font cannot draw fall back to the default face.

#include "framework/foundation/font_utility.hpp"

#include <gtest/gtest.h>

#include "engine/text/font.hpp"

namespace Vantorel::Utility {
namespace {

TEST(FontUtility, ATextWithACharacterTheFontLacksTakesTheDefaultFont) {
    Engine::Font* font = FontUtility::DefaultFont();
    ASSERT_NE(font, nullptr);
    // Controls and typographic spaces never count as missing, whatever the font has.
    for (const char32_t character : {U'\t', U'\n', U'\r', U'\x7f', U'\xa0', U'\u2019'}) {
        EXPECT_TRUE(FontUtility::FontHasCharacter(*font, character)) << static_cast<int>(character);
    }
    EXPECT_EQ(FontUtility::ValidateText(font, "Play\tnow"), font);

    // A private-use character no font draws.
    Engine::Font* other = Engine::Font::Find("DejaVu Sans");
    if (!other || other == font) {
        GTEST_SKIP() << "no second font installed";
    }
    EXPECT_EQ(FontUtility::ValidateText(other, "ok \xEE\x80\x80"), font);
    EXPECT_EQ(FontUtility::ValidateText(other, "ok"), other);
    EXPECT_EQ(FontUtility::ValidateText(other, "\xF0\x9F\x98\x80"), other);  // Past the basic plane: not checked.
}

}  // namespace
}  // namespace Vantorel::Utility
