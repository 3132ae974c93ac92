// The label controller with a label of its own: it waits for the framework, rebuilds on every language change,
// draws right-to-left text in drawing order, fills parameters and shrinks to its box.

#include "framework/localization/localized_label_controller.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string_view>
#include <utility>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "engine/text/font.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/font_utility.hpp"

namespace Vantorel::Localization::Internal {
namespace {

/// Draws into a string, measured in the pixels of a real font at size 20.
class TextLabel : public ILocalizedLabel {
public:
    std::string drawn;
    float scale = 0;
    int updates = 0;
    bool active = true;
    bool resize = false;
    float maxWidth = 1000;
    float maxHeight = 100;
    Engine::Font* font = &Engine::Font::Default();

    Engine::Event<ILocalizedLabel&>& FontChanged() override { return fontChanged; }
    float MaximumWidth() const override { return maxWidth; }
    float MaximumHeight() const override { return maxHeight; }
    float LineSpacing() const override { return 1; }
    int32_t FontSize() const override { return 20; }
    bool Resize() const override { return resize; }
    bool IsActive() const override { return active; }
    bool SupportRichText() const override { return true; }
    bool AlwaysApplyBiDi() const override { return false; }
    void SetAlwaysApplyBiDi(bool) override {}
    Engine::Font* Font() const override { return font; }
    void SetFont(Engine::Font* value) override { font = value; }
    Engine::FontStyle FontStyle() const override { return Engine::FontStyle::Normal; }
    const Engine::Object* Context() const override { return nullptr; }
    float FontPixelScale() const override { return 1; }
    void ApplyScale(float value) override { scale = value; }
    void SetText(const std::string& text) override { drawn = text; }
    void Updated() override { ++updates; }

    /// The width of `text` in this label's pixels.
    float Advance(std::u32string_view text) const {
        int advance = 0;
        for (const char32_t c : text) {
            Engine::CharacterInfo info;
            advance += font->GetCharacterInfo(c, info, 20) ? info.advance : 0;
        }
        return static_cast<float>(advance);
    }

private:
    Engine::Event<ILocalizedLabel&> fontChanged;
};

void UseShippedContent(const char* deviceLanguage) {
    Engine::Device::SetSystemLanguage(deviceLanguage);
    Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content/common");
}

TEST(LocalizedLabelController, AnEarlyLabelWaitsForTheFrameworkAndFollowsEveryChange) {
    UseShippedContent("English");
    // Made before anything touched the framework: it cannot draw yet.
    TextLabel label;
    LocalizedLabelController controller;
    controller.localizedStringKey = "play";
    label.active = true;
    // Touching Core starts the framework from the shipped configuration; the label hears of it.
    controller.Initialize(label);
    ASSERT_TRUE(Core::IsInitialized());
    EXPECT_EQ(label.drawn, "PLAY");
    EXPECT_TRUE(controller.RegisteredInLocalizationService());

    auto* service = Core::Localization();
    service->SetActiveLanguage("Spanish");
    EXPECT_EQ(label.drawn, "JUGAR");
    service->SetActiveLanguage("Arabic");
    // Drawn right to left and joined: beh, ain, lam, alef from the left, after the direction mark.
    EXPECT_EQ(label.drawn, "\xEF\xBA\x90\xEF\xBB\x8C\xEF\xBB\x9F\xEF\xBA\x8D\xE2\x80\x8F");
    service->SetActiveLanguage("ChineseSimplified");
    EXPECT_EQ(label.drawn, "开始");

    // A restart of the framework: the label follows the new service.
    bool restarted = false;
    Core::Deinitialize([&] { Core::Initialize([&](bool ok) { restarted = ok; }); });
    ASSERT_TRUE(restarted);
    Core::Localization()->SetActiveLanguage("Russian");
    EXPECT_EQ(label.drawn, "ИГРАТЬ");
    // The older notice by identifier is a change like the other.
    label.drawn.clear();
    static_cast<ILanguageChangeObserver&>(controller).OnLanguageChanged(std::string_view("Russian"));
    EXPECT_EQ(label.drawn, "ИГРАТЬ");
}

TEST(LocalizedLabelController, ALabelEnabledBeforeTheFrameworkStartsIsDrawnOnceItHas) {
    // The shipped configuration, but started by hand.
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vantorel-label-" + std::to_string(getpid()));
    fs::create_directories(root / "Core");
    std::ifstream in(fs::path(VANTOREL_SOURCE_DIR) / "content/common/Core/config.json");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string automatic = "\"initializeCoreAutomatically\": true";
    config.replace(config.find(automatic), automatic.size(), "\"initializeCoreAutomatically\": false");
    std::ofstream(root / "Core/config.json") << config;
    Engine::Device::SetSystemLanguage("Spanish");
    Engine::Resources::SetRoot(root);

    TextLabel label;
    LocalizedLabelController controller;
    controller.localizedStringKey = "settings";
    controller.Initialize(label);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_EQ(label.updates, 0);  // Not blank text drawn early: nothing until the service exists.
    EXPECT_TRUE(controller.IsDirty());
    Core::Initialize();
    EXPECT_EQ(label.drawn, "Ajustes");
    fs::remove_all(root);
}

TEST(LocalizedLabelController, ParametersCaseAndFitting) {
    UseShippedContent("English");
    TextLabel label;
    LocalizedLabelController controller;
    controller.Initialize(label);
    controller.SetText("level_number", {"7"});
    EXPECT_EQ(label.drawn, "LEVEL 7");
    controller.SetParameterValue(0, "12");
    EXPECT_EQ(label.drawn, "LEVEL 12");
    controller.SetText("ok");  // The parameter stays but the translation has no placeholder.
    EXPECT_EQ(label.drawn, "Ok");
    controller.caseFormat = TextCaseFormat::UpperCase;
    controller.MarkDirty();
    EXPECT_EQ(label.drawn, "OK");
    controller.caseFormat = TextCaseFormat::Raw;

    controller.SetNonLocalizedText("<b>{0}</b> of {1}", {"3", "9"});
    EXPECT_EQ(label.drawn, "<b>3</b> of 9");
    EXPECT_FLOAT_EQ(controller.PreferredWidth(), label.Advance(U"3 of 9"));  // Tags are not measured.

    controller.SetNonLocalizedText("{0} and {1}", {"only one"});  // The format fails: the raw text is shown.
    controller.parameters = {"only one"};
    controller.MarkDirty();
    EXPECT_EQ(label.drawn, "{0} and {1}");

    label.resize = true;
    label.maxWidth = label.Advance(U"0123456789") / 2;
    controller.SetNonLocalizedText("0123456789");
    EXPECT_FLOAT_EQ(label.scale, 0.5f);

    label.active = false;
    controller.SetNonLocalizedText("hidden");
    EXPECT_TRUE(controller.IsDirty());  // Rebuilt when shown again.
    label.active = true;
    controller.UpdateIfDirty();
    EXPECT_EQ(label.drawn, "hidden");
}

TEST(LocalizedLabelController, ReordersEachLineOnItsOwn) {
    const std::string text = "\xD8\xA8\xD8\xA7\n\xD8\xAA\xD8\xA7";
    const std::string drawn = LocalizedLabelController::ApplyBidiToText(text);
    EXPECT_NE(drawn.find('\n'), std::string::npos);
    EXPECT_EQ(LocalizedLabelController::ApplyBidiToText("left\nto right"), "left\nto right");
}

TEST(LocalizedLabelController, DrawsRightToLeftTextAsTheServiceDoes) {
    // An alef with its hamza written as a combining mark is composed first, so it takes the same joined form as the
    // single letter; a Windows line end stays as it was written.
    EXPECT_EQ(LocalizedLabelController::ApplyBidiToText("\xD8\xA8\xD8\xA7\xD9\x94"),
              LocalizedLabelController::ApplyBidiToText("\xD8\xA8\xD8\xA3"));
    const std::string twoLines = LocalizedLabelController::ApplyBidiToText("\xD8\xA8\xD8\xA7\r\n\xD8\xAA\xD8\xA7");
    EXPECT_NE(twoLines.find("\r\n"), std::string::npos);
}

TEST(LocalizedLabelController, CutsTextIntoWordsAndLines) {
    UseShippedContent("English");
    TextLabel label;
    LocalizedLabelController controller;
    controller.Initialize(label);

    controller.SetNonLocalizedText("");
    EXPECT_EQ(label.drawn, "");
    EXPECT_FLOAT_EQ(controller.PreferredWidth(), 0);
    const float oneLine = controller.PreferredHeight();
    EXPECT_GT(oneLine, 0);  // An empty text is one line high.

    controller.SetNonLocalizedText("one  two");  // Runs of separators collapse.
    EXPECT_EQ(label.drawn, "one two");
    controller.SetNonLocalizedText("one\r\ntwo");
    EXPECT_EQ(label.drawn, "one\ntwo");
    EXPECT_FLOAT_EQ(controller.PreferredHeight(), 2 * oneLine);
    controller.SetNonLocalizedText("one\n\ntwo");
    EXPECT_EQ(label.drawn, "one\n\ntwo");
    EXPECT_FLOAT_EQ(controller.PreferredHeight(), 3 * oneLine);
    // The ideographic comma ends a word and keeps it; no space is put after it.
    controller.SetNonLocalizedText("これは、テスト");
    EXPECT_EQ(label.drawn, "これは、テスト");
    EXPECT_FLOAT_EQ(controller.PreferredWidth(), label.Advance(U"これは、 テスト"));  // Bounds space its words.
}

TEST(LocalizedLabelController, ShrinksOrRewrapsToFitItsBox) {
    UseShippedContent("English");
    TextLabel label;
    LocalizedLabelController controller;
    controller.Initialize(label);
    const std::string text = "tap the big red button to jump over the ramp";
    label.resize = true;
    label.maxWidth = label.Advance(U"tap the big red button to jump over the ramp") / 2;
    label.maxHeight = 200;

    controller.SetNonLocalizedText(text);  // Not allowed to wrap: one line at about half the size.
    EXPECT_EQ(label.drawn, text);
    EXPECT_NEAR(label.scale, 0.5f, 0.01f);
    const float shrunk = label.scale;

    controller.wrapMode = LocalizedLabelController::WrapMode::Allowed;
    controller.MarkDirty();
    EXPECT_NE(label.drawn.find('\n'), std::string::npos);
    EXPECT_GT(label.scale, shrunk);  // Wrapped lines allow a larger size.
    EXPECT_LE(controller.PreferredWidth() * label.scale, label.maxWidth + 0.01f);

    controller.maxWrapLines = 1;  // No wrap with two lines or more is accepted.
    controller.MarkDirty();
    EXPECT_EQ(label.drawn, text);
    EXPECT_FLOAT_EQ(label.scale, shrunk);
}

TEST(LocalizedLabelController, MarksEveryRightToLeftLineAndSwapsFontsForMissingGlyphs) {
    UseShippedContent("English");
    TextLabel label;
    LocalizedLabelController controller;
    controller.Initialize(label);
    controller.SetNonLocalizedText("\xD8\xA8\xD8\xA7\n\xD8\xAA\xD8\xA7");
    // Every line carries a right-to-left mark when the text starts with an Arabic letter.
    const auto lineFeed = label.drawn.find('\n');
    ASSERT_NE(lineFeed, std::string::npos);
    EXPECT_NE(label.drawn.substr(0, lineFeed).find("\xE2\x80\x8F"), std::string::npos);
    EXPECT_NE(label.drawn.substr(lineFeed).find("\xE2\x80\x8F"), std::string::npos);

    Engine::Font* arabicOnly = Engine::Font::Find("Noto Sans Arabic");
    if (!arabicOnly || arabicOnly->HasCharacter(U'a')) {
        GTEST_SKIP() << "no font with Arabic letters only";
    }
    controller.SetInitialFont(arabicOnly);
    label.font = arabicOnly;
    controller.SetNonLocalizedText("play");  // The font has no Latin letters: the default face draws it.
    EXPECT_EQ(label.font, Utility::FontUtility::DefaultFont());
    EXPECT_TRUE(controller.UsingReplacementFont());
    controller.SetNonLocalizedText("\xD8\xA8\xD8\xA7");  // It draws these: back to its own font.
    EXPECT_EQ(label.font, arabicOnly);
    EXPECT_FALSE(controller.UsingReplacementFont());
}

TEST(LocalizedLabelController, TakesOutTheRichTextTagsThePatternMatchesAndNothingElse) {
    using namespace std::literals;
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<b>Win</b>", "Win"},
        {"<color=#ff0000>red</color>", "red"},
        {"<color=\"#00ff00\">x</color>", "x"},
        {"<color=\"#00ff00>x", "x"},          // the quotes are each optional
        {"<color=#00ff00\">x", "x"},
        {"<size=20>big</size>", "big"},
        {"<size=2a>", "<size=2a>"},           // a number is digits only
        {"<size=>", "<size=>"},
        {"<color=#>", "<color=#>"},
        {"<color=\"\">", "<color=\"\">"},
        {"<>", "<>"},
        {"</>", "</>"},
        {"<//b>", "<//b>"},
        {"<b c>", "<b c>"},
        {"<b", "<b"},
        {"<color=#ff0000", "<color=#ff0000"},
        {"<<b>>", "<>"},
        {"a<b>c<i>d</i></b>e", "acde"},
        {"<snake_case9>", ""},
        {"<\xC3\xA9>", "<\xC3\xA9>"},       // letters outside ASCII are no word characters
        {"100 < 200 > 50", "100 < 200 > 50"},
        {"<b>\0</b>"sv, "\0"sv},
        {"<b\n>", "<b\n>"},
        {"<B2=007>", ""},
        {"</b=1>", "</b=1>"},                 // a closing tag has no value
        {"<size=20\">", "<size=20\">"},       // quotes go with a colour only
        {"<size=\"20\">", "<size=\"20\">"},
        {"<color=\"#ab\"\">", "<color=\"#ab\"\">"},
        {"<color=#\xC3\xA9>", "<color=#\xC3\xA9>"},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(LocalizedLabelController::WithoutRichTextTags(text), plain) << text;
    }
    // Random texts of the characters the pattern cares about, against the pattern itself.
    const std::string_view alphabet = "<>/=#\"b1_ x";
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int length = static_cast<int>(state % 14); length > 0; --length) {
            state = state * 1664525u + 1013904223u;
            text += alphabet[(state >> 16) % alphabet.size()];
        }
        state = state * 1664525u + 1013904223u;
        ASSERT_EQ(LocalizedLabelController::WithoutRichTextTags(text),
                  std::regex_replace(text, LocalizedLabelController::RichTextRegex(), ""))
            << text;
    }
}

}  // namespace
}  // namespace Vantorel::Localization::Internal
