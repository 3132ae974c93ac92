// Texts a font cannot draw fall back to the default face, with a warning told once for each font and character.

#include "framework/foundation/font_utility.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/text/font.hpp"
#include "framework/foundation/log.hpp"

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

TEST(FontUtility, AFallbackIsToldOnceForEachFontAndCharacterAndACharacterNoFontDrawsIsToldApart) {
    Engine::Font* font = FontUtility::DefaultFont();
    Engine::Font* other = Engine::Font::Find("DejaVu Sans");
    // A Chinese character: the default face draws it through its fallbacks, the plain sans does not.
    const char32_t chinese = U'\u4e2d';
    if (!other || other == font || other->HasCharacter(chinese) || !FontUtility::ChainHasCharacter(*font, chinese)) {
        GTEST_SKIP() << "no second font without Chinese, or no Chinese fallback, installed";
    }
    Log::Logger();  // Made first: making it reads the configuration, which may warn.
    std::vector<std::string> warnings;
    const auto subscription = Engine::Console::MessageLogged().Add(
        [&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Warning) {
                warnings.push_back(message);
            }
        });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FontUtility::ValidateText(other, "\xE4\xB8\xAD\xE6\x96\x87"), font);
        EXPECT_EQ(FontUtility::ValidateText(other, "ok \xEE\x80\x80"), font);
    }
    EXPECT_EQ(FontUtility::ValidateText(font, "ok \xEE\x80\x80"), font) << "the default face has nothing better";
    Engine::Console::MessageLogged().Remove(subscription);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("Unsupported character \xE4\xB8\xAD (20013)"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("No font draws character \xEE\x80\x80 (57344)"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("No font draws character"), std::string::npos) << "told for each font";
}

}  // namespace
}  // namespace Vantorel::Utility
