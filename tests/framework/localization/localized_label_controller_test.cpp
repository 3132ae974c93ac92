// The label controller with a label of its own: it waits for the framework, rebuilds on every language change,
// draws right-to-left text in drawing order, fills parameters and shrinks to its box.

#include "framework/localization/localized_label_controller.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "framework/core/core.hpp"

namespace Vantorel::Localization::Internal {
namespace {

/// Draws into a string; every character is 10 units wide and lines are 20 high.
class TextLabel : public ILocalizedLabel {
public:
    std::string drawn;
    float scale = 0;
    int updates = 0;
    bool active = true;
    bool resize = false;
    float maxWidth = 1000;

    float MaximumWidth() const override { return maxWidth; }
    float MaximumHeight() const override { return 100; }
    bool Resize() const override { return resize; }
    bool IsActive() const override { return active; }
    bool SupportRichText() const override { return true; }
    float MeasureWidth(const std::string& text) const override { return 10.0f * static_cast<float>(icu_count(text)); }
    float MeasureHeight(const std::string&) const override { return 20; }
    const Engine::Object* Context() const override { return nullptr; }
    void ApplyScale(float value) override { scale = value; }
    void SetText(const std::string& text) override { drawn = text; }
    void Updated() override { ++updates; }

private:
    static size_t icu_count(const std::string& text) {
        size_t count = 0;
        for (const unsigned char c : text) {
            count += (c & 0xC0) != 0x80 ? 1 : 0;
        }
        return count;
    }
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
    EXPECT_FLOAT_EQ(controller.PreferredWidth(), 60);  // Tags are not measured.

    controller.SetNonLocalizedText("{0} and {1}", {"only one"});  // The format fails: the raw text is shown.
    controller.parameters = {"only one"};
    controller.MarkDirty();
    EXPECT_EQ(label.drawn, "{0} and {1}");

    label.resize = true;
    label.maxWidth = 50;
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

}  // namespace
}  // namespace Vantorel::Localization::Internal
