// Label components in a real scene: canvas labels, world labels and text setters follow every language change
// (right to left for Arabic), wait for a framework that has not started yet, and survive a restart.

#include "framework/localization/label.hpp"

#include <gtest/gtest.h>

#include "engine/text/font.hpp"
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/font_utility.hpp"
#include "framework/localization/ignore_label_parameters.hpp"
#include "framework/localization/localized_mesh_label.hpp"
#include "framework/localization/localized_text_component.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace Vantorel::UI {
namespace {

namespace fs = std::filesystem;
using Localization::Internal::LocalizedTextSetter;

/// "PLAY" in Arabic as drawn: beh, ain, lam, alef from the left, joined, after the direction mark.
const char* const kArabicPlay = "\xEF\xBA\x90\xEF\xBB\x8C\xEF\xBB\x9F\xEF\xBA\x8D\xE2\x80\x8F";

/// Counts its rebuilds.
class CountingLabel : public Label {
public:
    int rebuilds = 0;

protected:
    void UpdatedInternal() override { ++rebuilds; }
};

class LabelTest : public Engine::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Engine::Device::SetSystemLanguage("English");
        Engine::Resources::SetRoot(fs::path(VANTOREL_SOURCE_DIR) / "content/common");
    }
    void TearDown() override {
        if (!manualRoot.empty()) {
            fs::remove_all(manualRoot);
        }
        UiTest::TearDown();
    }

    /// The shipped configuration, but the framework is started by hand.
    void UseManualStart() {
        manualRoot = fs::temp_directory_path() / ("vantorel-labels-" + std::to_string(getpid()));
        fs::create_directories(manualRoot / "Core");
        std::ifstream in(fs::path(VANTOREL_SOURCE_DIR) / "content/common/Core/config.json");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string automatic = "\"initializeCoreAutomatically\": true";
        config.replace(config.find(automatic), automatic.size(), "\"initializeCoreAutomatically\": false");
        std::ofstream(manualRoot / "Core/config.json") << config;
        fs::create_directories(manualRoot / "Localization");
        fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "content/common/Localization/rtlshape.json",
                      manualRoot / "Localization/rtlshape.json");
        Engine::Resources::SetRoot(manualRoot);
    }

    template <class T = Label>
    T& MakeLabel(const char* name, const char* key) {
        auto& label = Box(name, {0.5f, 0.5f}, {0, 0}, {800, 120}).object().AddComponent<T>();
        label.labelController.localizedStringKey = key;
        return label;
    }

    /// Every kind of label on one screen, each on "play" unless said otherwise.
    void BuildScreen() {
        StartCanvas([this] {
            play = &MakeLabel("Play", "play");
            level = &MakeLabel("Level", "level_number");
            level->labelController.parameters = {"7"};
            auto& sign = Engine::SceneObject::Create("Sign");
            sign.AddComponent<Engine::TextMesh>();
            mesh = &sign.AddComponent<Localization::LocalizedMeshLabel>();
            mesh->labelController.localizedStringKey = "settings";
            mesh->maximumWidth = 100;
            mesh->maximumHeight = 10;
            auto& setterObject = Engine::SceneObject::Create("Setter");
            setter = &setterObject.AddComponent<LocalizedTextSetter>();
            setter->localizedText.SetLocalizedStringKey("ok");
            setter->textChanged.Add([this](const std::string& value) { passedOn = value; });
        });
    }

    struct Shown {
        std::string play, level, sign, setter;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* out) {
            *out << '{' << s.play << " | " << s.level << " | " << s.sign << " | " << s.setter << '}';
        }
    };
    Shown Now() const { return {play->DisplayedText(), level->DisplayedText(), mesh->MeshText()->text, passedOn}; }

    fs::path manualRoot;
    Label* play = nullptr;
    Label* level = nullptr;
    Localization::LocalizedMeshLabel* mesh = nullptr;
    LocalizedTextSetter* setter = nullptr;
    std::string passedOn;
};

TEST_F(LabelTest, ALanguageChangeRedrawsEveryLabel) {
    BuildScreen();
    ASSERT_TRUE(Core::IsInitialized());
    EXPECT_EQ(Now(), (Shown{"PLAY", "LEVEL 7", "Settings", "Ok"}));

    const struct {
        const char* language;
        Shown shown;
    } cases[] = {
        {"Spanish", {"JUGAR", "NIVEL 7", "Ajustes", "Aceptar"}},
        {"Russian", {"ИГРАТЬ", "УРОВЕНЬ 7", "Настройки", "ОК"}},
    };
    for (const auto& c : cases) {
        Core::Localization()->SetActiveLanguage(c.language);
        RunFrames(1);
        EXPECT_EQ(Now(), c.shown) << c.language;
    }
    Core::Localization()->SetActiveLanguage("ChineseSimplified");
    EXPECT_EQ(play->DisplayedText(), "开始");

    Core::Localization()->SetActiveLanguage("Arabic");
    RunFrames(1);
    EXPECT_EQ(play->DisplayedText(), kArabicPlay);
    // Right to left: the number stands at the left end of the drawn line, the word after it.
    EXPECT_EQ(level->DisplayedText().rfind("7", 0), 0u) << level->DisplayedText();
    EXPECT_EQ(mesh->MeshText()->text, Localization::Internal::LocalizedLabelController::ApplyBidiToText(
                                          Core::Localization()->GetString("settings")));
    EXPECT_EQ(passedOn, "حسنًا");  // Handed on in reading order; whoever draws it reorders.
}

TEST_F(LabelTest, LabelsEnabledBeforeTheFrameworkStartsAreDrawnOnceItHasAndFollowARestart) {
    UseManualStart();
    Engine::Device::SetSystemLanguage("Spanish");
    BuildScreen();
    RunFrames(3);
    ASSERT_FALSE(Core::IsInitialized());
    EXPECT_EQ(play->DisplayedText(), "");  // Nothing drawn early, not even the key.

    bool started = false;
    Core::Initialize([&](bool ok) { started = ok; });
    ASSERT_TRUE(started);
    EXPECT_EQ(Now(), (Shown{"JUGAR", "NIVEL 7", "Ajustes", "Aceptar"}));

    bool restarted = false;
    Core::Deinitialize([&] { Core::Initialize([&](bool ok) { restarted = ok; }); });
    ASSERT_TRUE(restarted);
    Core::Localization()->SetActiveLanguage("Russian");
    EXPECT_EQ(Now(), (Shown{"ИГРАТЬ", "УРОВЕНЬ 7", "Настройки", "ОК"}));
}

TEST_F(LabelTest, SettingsRebuildOnlyWhenTheyChange) {
    CountingLabel* label = nullptr;
    StartCanvas([&] { label = &MakeLabel<CountingLabel>("Title", "play"); });
    ASSERT_EQ(label->DisplayedText(), "PLAY");
    const int before = label->rebuilds;
    label->SetCaseFormat(TextCaseFormat::Raw);
    label->SetWrapping(Label::WrapMode::NotAllowed);
    label->SetUseNonLocalizedTextInput(false);
    label->SetLocalizedStringKey("play");
    EXPECT_EQ(label->rebuilds, before);
    label->SetParameterList({});
    EXPECT_EQ(label->rebuilds, before + 1);  // A new list always rebuilds.

    label->SetCaseFormat(TextCaseFormat::LowerCase);
    EXPECT_EQ(label->DisplayedText(), "play");
    label->SetText("level_number", "3");
    EXPECT_EQ(label->DisplayedText(), "level 3");
    label->SetCaseFormat(TextCaseFormat::Raw);
    label->SetTextDirectly("{0} of {1}", "2", "5");
    EXPECT_EQ(label->DisplayedText(), "2 of 5");
    label->SetParameter(1, "9");
    EXPECT_EQ(label->DisplayedText(), "2 of 9");
    label->SetParameter(-1, "x");  // Refused; nothing changes.
    EXPECT_EQ(label->DisplayedText(), "2 of 9");
    EXPECT_TRUE(label->UseNonLocalizedTextInput());
}

// A gauge writes its value at every step: the text it shows already costs no rebuild, and anything else that
// shapes the label still brings the new text in.
TEST_F(LabelTest, TheTextItShowsWrittenAgainRebuildsNothing) {
    CountingLabel* label = nullptr;
    StartCanvas([&] { label = &MakeLabel<CountingLabel>("Height", "play"); });
    label->SetCaseFormat(TextCaseFormat::Raw);
    label->SetTextDirectly("120");
    int rebuilds = label->rebuilds;
    label->SetTextDirectly("120");
    EXPECT_EQ(label->rebuilds, rebuilds);
    label->SetTextDirectly("121");
    EXPECT_EQ(label->rebuilds, ++rebuilds);
    EXPECT_EQ(label->DisplayedText(), "121");

    // Written while switched off, it is shown when switched on, and only then counts as shown.
    label->object().SetActive(false);
    label->SetTextDirectly("122");
    label->object().SetActive(true);
    EXPECT_EQ(label->DisplayedText(), "122");
    rebuilds = label->rebuilds;
    label->SetTextDirectly("122");
    EXPECT_EQ(label->rebuilds, rebuilds);

    // After a translated key, the same direct text as before is shown again.
    label->SetText("level_number", "3");
    EXPECT_EQ(label->DisplayedText(), "LEVEL 3");
    label->SetTextDirectly("122");
    EXPECT_EQ(label->DisplayedText(), "122");
    label->SetCaseFormat(TextCaseFormat::UpperCase);
    label->SetTextDirectly("{0} m");
    label->SetParameter(0, "5");
    EXPECT_EQ(label->DisplayedText(), "5 M");
    label->SetTextDirectly("{0} m");
    EXPECT_EQ(label->DisplayedText(), "5 M");
}

// A text that the code puts together from translations (two sentences around a number) is put together again at
// every change of language, as a key is translated again; a text given after it stays as given.
TEST_F(LabelTest, AComposedTextFollowsALanguageChangeUntilAnotherTextReplacesIt) {
    Label* label = nullptr;
    StartCanvas([&] { label = &MakeLabel("Cover", "play"); });
    ASSERT_TRUE(Core::IsInitialized());
    label->SetTextComposed(
        [] { return Core::Localization()->GetString("play") + " 2 " + Core::Localization()->GetString("ok"); });
    EXPECT_EQ(label->DisplayedText(), "PLAY 2 Ok");
    Core::Localization()->SetActiveLanguage("Spanish");
    RunFrames(1);
    EXPECT_EQ(label->DisplayedText(), "JUGAR 2 Aceptar");

    label->SetTextDirectly("JUGAR 2 Aceptar");
    Core::Localization()->SetActiveLanguage("Russian");
    RunFrames(1);
    EXPECT_EQ(label->DisplayedText(), "JUGAR 2 Aceptar") << "ready text is not put together again";
    label->SetTextComposed([] { return Core::Localization()->GetString("ok"); });
    EXPECT_EQ(label->DisplayedText(), "ОК");
    label->SetText("play");
    Core::Localization()->SetActiveLanguage("English");
    RunFrames(1);
    EXPECT_EQ(label->DisplayedText(), "PLAY") << "a key replaces it too";
}

// A value written into a label's translated pattern takes the label back from raw text to its key: a composed text
// it showed before is then no longer what it shows, nor what it says it holds, in any language.
TEST_F(LabelTest, AValueWrittenIntoTheKeyEndsAComposedText) {
    Label* label = nullptr;
    StartCanvas([&] { label = &MakeLabel("Distance", "level_number"); });
    ASSERT_TRUE(Core::IsInitialized());
    label->SetTextComposed([] { return Core::Localization()->GetString("ok"); });
    ASSERT_EQ(label->DisplayedText(), "Ok");
    ASSERT_TRUE(label->labelController.HasComposedText());

    Utils::Localizations::SetTextParameter::SetValueTxt(label, 363);
    EXPECT_EQ(label->DisplayedText(), "LEVEL 363");
    EXPECT_FALSE(label->labelController.HasComposedText()) << "the label shows its key with the value";
    Core::Localization()->SetActiveLanguage("Spanish");
    RunFrames(1);
    EXPECT_EQ(label->DisplayedText(), "NIVEL 363");
    EXPECT_FALSE(label->labelController.HasComposedText());
}

TEST_F(LabelTest, ContentReadsWhatIsShownAndWritesReadyText) {
    Label* label = nullptr;
    StartCanvas([&] { label = &MakeLabel("Count", "play"); });
    const struct {
        const char* shown;
        int32_t asInt;
        float asFloat;
    } cases[] = {
        {"42", 42, 42.0f}, {"-7", -7, -7.0f}, {"1,234", 0, 1234.0f}, {"2.5", 0, 2.5f}, {"x3", 0, 0.0f}, {"", 0, 0.0f},
    };
    for (const auto& c : cases) {
        label->SetContentText(c.shown);
        EXPECT_EQ(label->ContentInt(), c.asInt) << c.shown;
        EXPECT_FLOAT_EQ(label->ContentFloat(), c.asFloat) << c.shown;
    }
    label->SetContentInt(-15);
    EXPECT_EQ(label->DisplayedText(), "-15");
    label->SetContentFloat(0.25f);
    EXPECT_EQ(label->DisplayedText(), "0.25");
}

TEST_F(LabelTest, ALongTextShrinksToItsBox) {
    Label* label = nullptr;
    StartCanvas([&] { label = &MakeLabel("Long", "play"); });
    const int full = label->fontSize;
    EXPECT_EQ(full, label->defaultFontSize);
    label->SetTextDirectly(std::string(200, 'W'));
    RunFrames(1);
    EXPECT_LT(label->fontSize, full);
    EXPECT_LE(label->PreferredWidth() * static_cast<float>(label->fontSize) / static_cast<float>(full),
              label->Rect().Size().x + 1);
}

TEST_F(LabelTest, AFontSetOnTheLabelBecomesItsOwn) {
    Engine::Font* latin = Engine::Font::Find("DejaVu Sans");
    if (!latin || latin == &Engine::Font::Default() || Utility::FontUtility::ValidateText(latin, "PLAY") != latin) {
        GTEST_SKIP() << "no second font installed";
    }
    Label* label = nullptr;
    StartCanvas([&] { label = &MakeLabel("Play", "play"); });
    label->SetLabelFont(latin);
    RunFrames(1);
    EXPECT_EQ(label->GetLabelFont(), latin);  // Kept through the rebuild: it draws the text.
    EXPECT_FALSE(label->labelController.UsingReplacementFont());
    EXPECT_EQ(label->labelController.InitialFont(), latin);
}

TEST_F(LabelTest, NumbersKeepTheTranslatedPattern) {
    Label* label = nullptr;
    Engine::Text* plain = nullptr;
    StartCanvas([&] {
        label = &MakeLabel("Coins", "level_number");
        plain = &Box("Plain", {0.5f, 0.5f}, {0, 0}, {400, 100}).object().AddComponent<Engine::Text>();
    });
    Utils::Localizations::SetTextParameter::SetValueTxt(label, 1234567);
    EXPECT_EQ(label->DisplayedText(), "LEVEL 1,234,567");
    Utils::Localizations::SetTextParameter::SetValueTxt(plain, 1234567, "x");
    EXPECT_EQ(plain->GetText(), "x1234567");
    Utils::Localizations::SetTextParameter::ClearValueTxt(label);
    EXPECT_EQ(label->DisplayedText(), "");
    Utils::Localizations::SetTextParameter::SetValueTxt(nullptr, 1);  // Nothing to set: nothing happens.
}

TEST_F(LabelTest, SomeLanguagesDropTheParameters) {
    UseManualStart();
    Label* label = nullptr;
    Utils::Localizations::IgnoreLabelParameters* ignore = nullptr;
    StartCanvas([&] {
        label = &MakeLabel("Level", "level_number");
        label->labelController.parameters = {"4"};
        ignore = &label->object().AddComponent<Utils::Localizations::IgnoreLabelParameters>();
        ignore->ignoreLanguages = {"Spanish"};
    });
    Core::Initialize();  // Made before the service existed: it waits for it.
    EXPECT_EQ(label->DisplayedText(), "LEVEL 4");
    Core::Localization()->SetActiveLanguage("Spanish");
    EXPECT_EQ(label->DisplayedText(), "NIVEL {0}");
    Core::Localization()->SetActiveLanguage("English");
    EXPECT_EQ(label->DisplayedText(), "LEVEL 4");
    EXPECT_EQ(label->Parameters(), ignore->DefaultParameters());
}

TEST_F(LabelTest, ParametersSetAfterTheIgnoringComponentSurviveLanguageChanges) {
    Label* label = nullptr;
    StartCanvas([&] {
        label = &MakeLabel("Level", "level_number");
        label->labelController.parameters = {"4"};
        label->object().AddComponent<Utils::Localizations::IgnoreLabelParameters>().ignoreLanguages = {"Spanish"};
    });
    Core::Localization()->SetActiveLanguage("English");
    label->SetParameter(0, "9");  // The game writes the level long after the scene was built.
    Core::Localization()->SetActiveLanguage("Russian");
    EXPECT_EQ(label->DisplayedText(), "\xD0\xA3\xD0\xA0\xD0\x9E\xD0\x92\xD0\x95\xD0\x9D\xD0\xAC 9");
    Core::Localization()->SetActiveLanguage("Spanish");
    EXPECT_EQ(label->DisplayedText(), "NIVEL {0}");
    Core::Localization()->SetActiveLanguage("English");
    EXPECT_EQ(label->DisplayedText(), "LEVEL 9");
}

}  // namespace
}  // namespace Vantorel::UI
