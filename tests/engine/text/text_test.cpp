// Glyph metrics, right-to-left text and layout in a box, without a picture.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/bidi.hpp"
#include "engine/text/font.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/text/utf.hpp"
#include "tests/support/mapped_files.hpp"

namespace Engine {
namespace {

std::u32string U(const char* utf8) {
    return Utf::ToUtf32(utf8);
}

TEST(Utf, RoundTripsAndReplacesBrokenBytes) {
    const std::string text = "Aж中😀";
    EXPECT_EQ(Utf::ToUtf32(text), (std::u32string{U'A', U'ж', U'中', U'😀'}));
    EXPECT_EQ(Utf::ToUtf8(Utf::ToUtf32(text)), text);
    EXPECT_EQ(Utf::FromUtf16(Utf::ToUtf16(text)), text);
    EXPECT_EQ(Utf::ToUtf32("a\xff"
                           "b\xe4\xb8"),
              (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
}

TEST(Bidi, ArabicIsShapedReorderedAndMirrored) {
    // Letters take the forms their neighbours call for, and the word is drawn from its end: in "سلام" the meem
    // stands alone (alef joins nothing after it), then lam and alef make one ligature joined to the seen before
    // them, which takes its initial form.
    EXPECT_EQ(U(Bidi::ToVisual("سلام").c_str()), U"\uFEE1\uFEFC\uFEB3");
    EXPECT_EQ(U(Bidi::ToVisual("لا").c_str()), U"\uFEFB");  // Alone, the ligature's isolated form.
    // The right-to-left run turns around, the Latin stays; brackets in it are mirrored.
    EXPECT_EQ(Bidi::ToVisual("abc אבג"), "abc גבא");
    EXPECT_EQ(Bidi::ToVisual("אב(ג)"), "(ג)בא");
    EXPECT_EQ(Bidi::ToVisual("LEVEL 3 (x) 😀"), "LEVEL 3 (x) 😀");
}

TEST(Bidi, VowelSignsStayMarksThatDrawOverTheirLetters) {
    // In drawing order a mark comes just before its letter, as the reversed run leaves it; the letters around it
    // keep the forms they join with, and no tatweel or spacing form is put in.
    EXPECT_EQ(U(Bidi::ToVisual("جرّب").c_str()), U"\uFE8F\u0651\uFEAE\uFE9F");
    EXPECT_EQ(U(Bidi::ToVisual("مُحَمَّد").c_str()), U"\uFEAA\u0651\u064E\uFEE4\u064E\uFEA4\u064F\uFEE3");
    EXPECT_EQ(U(Bidi::ToVisual("مرحباً").c_str()), U"\u064B\uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
    // So a word with its vowels written takes no more room than without them.
    TextSettings settings;
    settings.fontSize = 40;
    for (const auto& [withMarks, without] : {std::pair{"جرّب", "جرب"}, std::pair{"مُحَمَّد", "محمد"}}) {
        EXPECT_EQ(TextGenerator::PreferredWidth(U(Bidi::ToVisual(withMarks).c_str()), settings),
                  TextGenerator::PreferredWidth(U(Bidi::ToVisual(without).c_str()), settings))
            << withMarks;
    }
}

TEST(Bidi, ReordersEachParagraphOnItsOwnAndKeepsItsSeparators) {
    EXPECT_EQ(Bidi::ToVisual("אב\nגד"), "בא\nדג");
    EXPECT_EQ(Bidi::ToVisual("אב\r\nגד\u2029הו"), "בא\r\nדג\u2029וה");
    EXPECT_EQ(Bidi::ToVisual("\nאב\n"), "\nבא\n");
    EXPECT_EQ(Bidi::ToVisual(""), "");
}

TEST(Bidi, ComposesDecomposedLetters) {
    EXPECT_EQ(Bidi::ToVisual("e\u0301"), "\u00E9");
    EXPECT_EQ(Bidi::ToVisual("\u00E9"), "\u00E9");
}

TEST(Fonts, MetricsGrowWithSizeAndFallbackFontsFillGaps) {
    Font& font = Font::Default();
    CharacterInfo small;
    CharacterInfo large;
    ASSERT_TRUE(font.GetCharacterInfo(U'W', small, 20));
    ASSERT_TRUE(font.GetCharacterInfo(U'W', large, 40));
    EXPECT_NEAR(large.advance, 2 * small.advance, 2);
    EXPECT_GT(small.GlyphHeight(), 10);
    CharacterInfo bold;
    ASSERT_TRUE(font.GetCharacterInfo(U'W', bold, 40, FontStyle::Bold));
    EXPECT_GE(bold.advance, large.advance);
    EXPECT_GT(font.LineHeight(40), 40);
    // The main face lacks Chinese and Arabic presentation forms; its fallbacks have them.
    EXPECT_FALSE(font.HasCharacter(U'中'));
    CharacterInfo chinese;
    EXPECT_TRUE(font.GetCharacterInfo(U'中', chinese, 40));
    EXPECT_GT(chinese.GlyphWidth(), 20);
    EXPECT_TRUE(font.RequestCharactersInTexture(U("Play ﺳﻼﻡ 再玩"), 32));
    EXPECT_EQ(Font::Find("No Such Family At All"), nullptr);
}

/// The file fontconfig gives for the family at that weight, through a configuration of the test's own: the
/// library's default one is made once and never let go.
std::filesystem::path FontFile(const char* family, int weight) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    std::filesystem::path path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

/// A glyph's metrics and the atlas pixels under it, read as soon as it is placed (the atlas may start over later).
std::vector<int> Drawn(Font& font, char32_t codepoint, int size, FontStyle style) {
    CharacterInfo info;
    EXPECT_TRUE(font.GetCharacterInfo(codepoint, info, size, style));
    std::vector<int> drawn{info.advance, info.minX, info.maxX, info.minY, info.maxY};
    const GlyphAtlas& atlas = GlyphAtlas::Get();
    const int x = static_cast<int>(std::lround(info.uvMin.x * static_cast<float>(atlas.Size())));
    const int y = static_cast<int>(std::lround((1.0f - info.uvMax.y) * static_cast<float>(atlas.Size())));
    for (int row = 0; row < info.GlyphHeight(); ++row) {
        for (int column = 0; column < info.GlyphWidth(); ++column) {
            drawn.push_back(atlas.Coverage()[static_cast<size_t>(y + row) * atlas.Size() + x + column]);
        }
    }
    return drawn;
}

// A face keeps the pixel size it was last set to, the regular and the bold one each their own: every glyph must
// come out as it does from a face that was never set to another size, whatever sizes and styles came before it.
TEST(Fonts, AGlyphIsDrawnTheSameWhateverWasDrawnBeforeIt) {
    Font* font = Font::Find("Noto Sans");
    ASSERT_NE(font, nullptr);
    const std::filesystem::path boldFile = FontFile("Noto Sans", FC_WEIGHT_BOLD);
    ASSERT_NE(boldFile, font->File()) << "the family needs a bold face of its own";
    struct Glyph {
        char32_t codepoint;
        int size;
        FontStyle style;
    };
    const Glyph glyphs[] = {
        {U'g', 18, FontStyle::Normal}, {U'g', 18, FontStyle::Bold},   {U'W', 44, FontStyle::Bold},
        {U'W', 44, FontStyle::Normal}, {U'g', 31, FontStyle::Normal}, {U'a', 18, FontStyle::Bold},
        {U'a', 18, FontStyle::Italic}, {U'a', 31, FontStyle::BoldAndItalic}, {U'W', 18, FontStyle::Normal},
    };
    for (const Glyph& glyph : glyphs) {
        const bool bold = glyph.style == FontStyle::Bold || glyph.style == FontStyle::BoldAndItalic;
        const bool italic = glyph.style == FontStyle::Italic || glyph.style == FontStyle::BoldAndItalic;
        // A face of its own, asked once: the bold file drawn plain is what the family's bold face draws.
        const std::unique_ptr<Font> fresh = Font::Load(bold ? boldFile : font->File());
        ASSERT_NE(fresh, nullptr);
        const std::vector<int> expected =
            Drawn(*fresh, glyph.codepoint, glyph.size, italic ? FontStyle::Italic : FontStyle::Normal);
        EXPECT_EQ(Drawn(*font, glyph.codepoint, glyph.size, glyph.style), expected)
            << static_cast<char>(glyph.codepoint) << " at " << glyph.size << " in style " << static_cast<int>(glyph.style);
    }
}

// The atlas is a large picture that a run without drawing never shows: only the pages its glyphs were written
// into may be held, not the whole picture zeroed up front.
TEST(Fonts, TheAtlasHoldsOnlyThePagesItsGlyphsWereWrittenInto) {
    // The atlas is the process's: what earlier tests drew, or read, holds pages of its own.
    Engine::Testing::InAFreshProcess([&] {
        Font& font = Font::Default();
        ASSERT_TRUE(font.RequestCharactersInTexture(U"Drive far, fly higher! 0123456789", 40));
        const GlyphAtlas& atlas = GlyphAtlas::Get();
        const auto coverage = atlas.Coverage();
        ASSERT_EQ(coverage.size(), static_cast<size_t>(atlas.Size()) * atlas.Size());
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(coverage.data()) % page, 0U);
        std::vector<unsigned char> resident((coverage.size() + page - 1) / page);
        ASSERT_EQ(mincore(const_cast<uint8_t*>(coverage.data()), coverage.size(), resident.data()), 0);
        size_t held = 0;
        for (const unsigned char flags : resident) {
            held += flags & 1;
        }
        EXPECT_GT(held, 0U);
        // Some twenty glyphs 40 pixels high stand on one or two shelves: a tenth of the picture at most.
        EXPECT_LT(held, resident.size() / 10) << held << " of " << resident.size() << " pages held";
        // Read after counting: reading a page never written maps one in.
        bool drawn = false;
        for (const uint8_t alpha : coverage) {
            drawn = drawn || alpha != 0;
        }
        EXPECT_TRUE(drawn);
    });
}

/// Kilobytes of font files (.ttf, .ttc, .otf) resident in this process's mappings.
long ResidentFontFileKb() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool fontFile = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        const std::string first = line.substr(0, line.find(' '));
        if (!first.ends_with(':')) {
            // A mapping's first line: its range, its permissions and, last, its file.
            fontFile = line.ends_with(".ttf") || line.ends_with(".ttc") || line.ends_with(".otf");
        } else if (first == "Rss:" && fontFile) {
            kb += std::stol(line.substr(first.size()));
        }
    }
    return kb;
}

// The glyphs of a text in Chinese lie all over their 5 MB font file; drawn, they take their outlines from it as
// they are asked for, and none of the file stays resident.
TEST(Fonts, GlyphsAreReadFromTheirFileWithoutKeepingItResident) {
    Font& font = Font::Default();
    std::u32string ideographs;
    for (char32_t codepoint = 0x4E00; codepoint < 0x4E00 + 1500; ++codepoint) {
        ideographs += codepoint;
    }
    ASSERT_TRUE(font.RequestCharactersInTexture(ideographs, 24));
    ASSERT_TRUE(font.RequestCharactersInTexture(U("Drive far, fly higher! 0123456789"), 24, FontStyle::Bold));
    CharacterInfo info;
    ASSERT_TRUE(font.GetCharacterInfo(U'\u8F7F', info, 24));  // 轿, from the fallback face.
    EXPECT_GT(info.advance, 0);
    EXPECT_GT(info.GlyphWidth(), 0);
    EXPECT_EQ(ResidentFontFileKb(), 0) << "KB of font files resident";
}

// The desktop's locale orders the names fonts have in several languages; whichever it is, the default font and its
// fallbacks draw every language of the game. Each locale is a process of its own: the fonts are found once.
class SystemLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(SystemLocale, TheDefaultFontDrawsEveryLanguage) {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "FC_LANG"}) {
        unsetenv(variable);
    }
    setenv("LANG", GetParam(), 1);
    Font& font = Font::Default();
    const std::u32string texts[] = {U("Tap to play"), U("¡Más rápido!"), U("Скорость"), U("ﺳﻼﻡ سرعة"),
                                    U("轿车 跳过 速度")};
    for (const auto& text : texts) {
        EXPECT_TRUE(font.RequestCharactersInTexture(text, 32)) << Engine::Utf::ToUtf8(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, SystemLocale,
                         ::testing::Values("en_US.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8", "ar_SA.UTF-8", "zh_CN.UTF-8",
                                           "zh_TW.UTF-8"),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

class LayoutTest : public ::testing::Test {
protected:
    TextSettings settings;
    TextLayout layout;

    void SetUp() override {
        settings.fontSize = 20;
        settings.box = {400, 200};
    }
};

TEST_F(LayoutTest, RichTextTagsStyleWithoutShowing) {
    settings.richText = true;
    TextGenerator::Generate(U("<b>Go</b> <color=#FF0000>red</color> <size=40>big</size>"), settings, layout);
    ASSERT_EQ(layout.quads.size(), 2u + 3u + 3u);  // Only letters draw.
    EXPECT_EQ(layout.quads[2].color, Color::Red());
    const float small = layout.quads[0].max.y - layout.quads[0].min.y;
    const float big = layout.quads[7].max.y - layout.quads[7].min.y;
    EXPECT_GT(big, 1.5f * small);
    TextGenerator::Generate(U("<i>Go</i> <nope>"), settings, layout);
    EXPECT_EQ(layout.quads.size(), 2u + 6u);  // A tag it does not know is shown as written.
    settings.richText = false;
    TextGenerator::Generate(U("<b>Go</b>"), settings, layout);
    EXPECT_EQ(layout.quads.size(), 9u);  // Shown as written.
}

TEST_F(LayoutTest, WrapsAtSpacesAndBetweenIdeographs) {
    settings.box = {120, 400};
    TextGenerator::Generate(U("one two three four five"), settings, layout);
    EXPECT_GE(layout.lineCount, 3);
    EXPECT_LE(layout.size.x, 120.01f);
    TextGenerator::Generate(U("这是一个很长的中文句子没有空格"), settings, layout);
    EXPECT_GE(layout.lineCount, 2);
    EXPECT_LE(layout.size.x, 120.01f);
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextGenerator::Generate(U("one two three four five"), settings, layout);
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_EQ(TextGenerator::PreferredWidth(U("one two three four five"), settings), layout.size.x);
}

TEST_F(LayoutTest, ALineAfterALineFeedKeepsItsIndentWhetherOrNotTheTextWraps) {
    for (const auto mode : {HorizontalWrapMode::Wrap, HorizontalWrapMode::Overflow}) {
        settings.horizontalOverflow = mode;
        TextGenerator::Generate(U("    cd"), settings, layout);
        ASSERT_EQ(layout.quads.size(), 2u);
        const float indented = layout.quads[0].min.x;
        TextGenerator::Generate(U("ab\n    cd"), settings, layout);
        ASSERT_EQ(layout.quads.size(), 4u);
        EXPECT_EQ(layout.lineCount, 2);
        EXPECT_FLOAT_EQ(layout.quads[2].min.x, indented) << static_cast<int>(mode);
    }
}

TEST_F(LayoutTest, AlignmentPlacesTextInTheBox) {
    struct Case {
        TextAnchor anchor;
        float left;  ///< Where the first glyph starts, as a share of the room beside the text.
        float top;   ///< Where the text's top is, as a share of the room above it.
    };
    for (const Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                         Case{TextAnchor::LowerRight, 1, 1}}) {
        settings.alignment = c.anchor;
        TextGenerator::Generate(U("Hi"), settings, layout);
        ASSERT_FALSE(layout.quads.empty());
        const float room = settings.box.x - layout.size.x;
        EXPECT_NEAR(layout.quads[0].min.x, room * c.left, 3) << static_cast<int>(c.anchor);
        float top = 0;
        for (const auto& q : layout.quads) {
            top = std::max(top, q.max.y);
        }
        // The glyphs' tops sit below the line's top by less than a fifth of the size.
        const float lineTop = settings.box.y - (settings.box.y - layout.size.y) * c.top;
        EXPECT_LE(top, lineTop + 0.5f);
        EXPECT_GT(top, lineTop - settings.fontSize * 0.5f);
    }
}

TEST_F(LayoutTest, TruncateDropsLinesThatDoNotFitAndBestFitShrinks) {
    settings.box = {400, 50};
    TextGenerator::Generate(U("one\ntwo\nthree\nfour"), settings, layout);
    EXPECT_EQ(layout.lineCount, 1);
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator::Generate(U("one\ntwo\nthree\nfour"), settings, layout);
    EXPECT_EQ(layout.lineCount, 4);
    settings.bestFit = true;
    settings.minSize = 4;
    settings.maxSize = 60;
    TextGenerator::Generate(U("one\ntwo\nthree\nfour"), settings, layout);
    EXPECT_LE(layout.size.y, 50.01f);
    EXPECT_LT(layout.fontSizeUsed, 20);
    EXPECT_GE(layout.fontSizeUsed, 4);
}

}  // namespace
}  // namespace Engine
