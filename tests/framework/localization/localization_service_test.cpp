// The localization service on the shipped configuration: the first language, lookups, changes and their
// observers, and right-to-left text.

#include "framework/localization/localization_service.hpp"

#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"

namespace Vantorel::Localization {
namespace {

/// Starts the framework from the shipped configuration, with the device in `deviceLanguage`.
ILocalizationService& Start(const std::string& deviceLanguage) {
    Engine::Device::SetSystemLanguage(deviceLanguage);
    Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content/common");
    // The shipped configuration starts the framework on its first touch.
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_TRUE(Config::ConfigTools::IsConfigFileUnchanged());  // The shipped file matches its build digest.
    EXPECT_NE(Core::RemoteConfigHandler(), nullptr);            // Named by the shipped configuration.
    auto* service = Core::Localization();
    EXPECT_NE(service, nullptr);
    return *service;
}

TEST(LocalizationService, StartsInTheDeviceLanguageOrFallsBackToTheDefault) {
    struct Case {
        const char* device;
        const char* active;
    };
    // Each case needs a fresh framework, as a fresh process would have.
    for (const Case& c : {Case{"Spanish", "Spanish"}, Case{"Unknown", "English"}, Case{"French", "English"}}) {
        auto& service = Start(c.device);
        ASSERT_NE(service.ActiveLanguage(), nullptr) << c.device;
        EXPECT_EQ(service.ActiveLanguage()->Name(), c.active) << c.device;
        bool stopped = false;
        Core::Deinitialize([&] { stopped = true; });
        EXPECT_TRUE(stopped);
        Core::ResetForTesting();
    }
}

TEST(LocalizationService, LooksKeysUpInTheActiveLanguage) {
    auto& service = Start("Russian");
    EXPECT_EQ(service.GetString("ok"), "ОК");
    EXPECT_EQ(service.GetString("ok", "SPANISH"), "Aceptar");  // Identifiers ignore case.
    EXPECT_EQ(service.GetString("no_such_key"), "no_such_key");
    EXPECT_EQ(service.GetString(""), "");
    EXPECT_EQ(service.GetStringFormat("level_number", {"12"}), "УРОВЕНЬ 12");
    EXPECT_EQ(service.GetStringFormat("missing", {"12"}), "missing");
    EXPECT_EQ(service.GetAllLanguageNames(),
              (std::vector<std::string>{"English", "Spanish", "Russian", "Arabic", "ChineseSimplified"}));
    EXPECT_EQ(service.GetLanguage("Klingon"), nullptr);
    EXPECT_EQ(service.GetLanguage("arabic")->CultureInfo().Name(), "ar-SA");
    EXPECT_FALSE(service.GetAllStrings().empty());
}

/// Remembers the languages it is told about.
class Recorder : public ILanguageChangeObserver {
public:
    std::vector<std::string> seen;
    int registered = 0;
    int unregistered = 0;
    void OnRegisteredToLanguageChanges() override { ++registered; }
    void OnUnregisteredFromLanguageChanges() override { ++unregistered; }
    void OnLanguageChanged(const ILanguage& language) override { seen.push_back(language.Name()); }
};

TEST(LocalizationService, AChangeTellsObserversThenHandlers) {
    auto& service = Start("English");
    Recorder recorder;
    service.RegisterILanguageChangeObserver(recorder);
    EXPECT_EQ(recorder.registered, 1);
    std::vector<std::string> order;
    service.LanguageChanged().Add([&](const ILanguage* language) {
        order.push_back("event " + language->Name() + " after " + std::to_string(recorder.seen.size()));
    });
    service.SetActiveLanguage("Arabic");
    service.SetActiveLanguage("arabic");  // The same language: nothing.
    service.SetActiveLanguage("ChineseSimplified");
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"Arabic", "ChineseSimplified"}));
    EXPECT_EQ(order, (std::vector<std::string>{"event Arabic after 1", "event ChineseSimplified after 2"}));
    EXPECT_EQ(service.GetString("ok"), "确定");
    service.SetActiveLanguage("Klingon");  // Unknown: refused, the language stays.
    EXPECT_EQ(service.ActiveLanguage()->Name(), "ChineseSimplified");
    Core::Deinitialize();
    EXPECT_EQ(recorder.unregistered, 1);  // Observers are let go when the service stops.
}

TEST(LocalizationService, ReordersAndShapesRightToLeftText) {
    auto& service = Start("Arabic");
    const std::string play = service.GetString("play");  // "العب": alef, lam, ain, beh.
    ASSERT_EQ(play, "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA8");
    const std::string drawn = service.ApplyBiDi(play);
    // Drawn from the left: final beh, medial ain, the initial lam, then the isolated alef, after a mark.
    EXPECT_EQ(drawn, "\xEF\xBA\x90\xEF\xBB\x8C\xEF\xBB\x9F\xEF\xBA\x8D\xE2\x80\x8F");
    EXPECT_EQ(service.ApplyBiDi("LEVEL 3 (x)"), "LEVEL 3 (x)");
    // Numbers keep their order inside right-to-left text, and brackets are mirrored.
    const std::string mixed = service.ApplyBiDi("\xD8\xA8 (12)");
    EXPECT_NE(mixed.find("(12)"), std::string::npos);
}

}  // namespace
}  // namespace Vantorel::Localization
