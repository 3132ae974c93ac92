// The localization service on the shipped configuration: the first language, lookups, changes and their
// observers, and right-to-left text.

#include "framework/localization/localization_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/content/resources.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/console.hpp"
#include "engine/device/device.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "engine/text/font.hpp"
#include "framework/foundation/font_utility.hpp"
#include "framework/localization/localization_commands.hpp"

namespace Vantorel::Localization {

/// A data service whose stored texts outlive its instances, as a device's storage would.
class FakeDataService : public AsyncCoreService, public Data::IDataService {
public:
    // Static, so every instance sees the same properties. A case can put a value in before the
    // framework starts, and read what the service wrote afterwards.
    static inline std::map<std::string, std::shared_ptr<StringProperty>> stored;  ///< By "container/key".

    std::string DefaultLocalContainerKey() const override { return "local"; }

protected:
    std::shared_ptr<SmartProperty<std::string>> GetStringProperty(std::string_view key, std::string_view container,
                                                                  std::string defaultValue) override {
        // Indexing inserts a null pointer for a new key, which is filled at once. The default
        // therefore counts only on the first request: with "local/localeLang" already holding
        // "Arabic", a default passed here is ignored.
        auto& property = stored[std::string(container) + "/" + std::string(key)];
        if (!property) {
            property = std::make_shared<StringProperty>(std::move(defaultValue));
        }
        // The caller shares ownership of the stored property, so a value set through this pointer
        // shows up in the map with no separate save step.
        return property;
    }
    std::shared_ptr<SmartProperty<bool>> GetBoolProperty(std::string_view, std::string_view, bool) override {
        return nullptr;
    }
    // Reports success before returning, so starting the framework never has to wait for this
    // service. Stopping works the same way.
    void OnInitialize(std::function<void(bool)> finished) override { finished(true); }
    void OnDeinitialize(std::function<void()> finished) override { finished(); }
};

}  // namespace Vantorel::Localization

// The configuration written by OwnConfiguration names this service as a string, so the type has to
// be registered under its full name to be created from it. The empty list states that it requires
// no other service.
ENGINE_TYPE(Vantorel::Localization::FakeDataService, Vantorel::AsyncCoreService,
            INTERFACES(Vantorel::Data::IDataService), ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));

namespace Vantorel::Localization {
namespace {

/// Starts the framework from the shipped configuration, with the device in `deviceLanguage`.
ILocalizationService& Start(const std::string& deviceLanguage) {
    // The language and the content root must be set before Core is touched, because that touch
    // starts the framework, which reads both.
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
    // Spanish is offered and taken as it is. "Unknown" and "French" match none of the configured
    // languages, so both end in the default, English.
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
        // The flag is checked right after the call, so the callback must run before Deinitialize
        // returns. The reset that follows then acts on a framework that has fully stopped.
        Core::Deinitialize([&] { stopped = true; });
        EXPECT_TRUE(stopped);
        // Without the reset the next round would not start afresh, and the new device language
        // would go unread.
        Core::ResetForTesting();
    }
}

TEST(LocalizationService, LooksKeysUpInTheActiveLanguage) {
    auto& service = Start("Russian");
    EXPECT_EQ(service.GetString("ok"), "ОК");
    // A language given by name replaces the active one for this lookup only; Russian stays active
    // for the calls below.
    EXPECT_EQ(service.GetString("ok", "SPANISH"), "Aceptar");  // Identifiers ignore case.
    EXPECT_EQ(service.GetString("no_such_key"), "no_such_key");
    EXPECT_EQ(service.GetString(""), "");
    EXPECT_EQ(service.GetStringFormat("level_number", {"12"}), "УРОВЕНЬ 12");
    // A key without a translation comes back unchanged, and the parameters are dropped without an
    // error.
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
    // Both notices, by object and by identifier, append here. A change announced through both
    // would appear twice, so the expected lists also prove one notice per change.
    std::vector<std::string> seen;
    int registered = 0;
    int unregistered = 0;
    void OnRegisteredToLanguageChanges() override { ++registered; }
    void OnUnregisteredFromLanguageChanges() override { ++unregistered; }
    void OnLanguageChanged(const ILanguage& language) override { seen.push_back(language.Name()); }
    void OnLanguageChanged(std::string_view languageName) override { seen.push_back(std::string(languageName)); }
};

TEST(LocalizationService, AChangeTellsObserversThenHandlers) {
    auto& service = Start("English");
    // The service is handed a reference, so the recorder has to outlive the registration. Stopping
    // the framework at the end of the case releases it before it goes out of scope.
    Recorder recorder;
    service.RegisterILanguageChangeObserver(recorder);
    EXPECT_EQ(recorder.registered, 1);
    std::vector<std::string> order;
    // Each entry records how many notices the observer had received by then. "event Arabic after
    // 1" means the observer was told first; had the handler run first, it would read "after 0".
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
    EXPECT_EQ(service.ApplyBiDi(play, service.GetLanguage("English")), drawn);  // The language plays no part.
    EXPECT_EQ(service.ApplyBiDi("LEVEL 3 (x)"), "LEVEL 3 (x)");
    // Numbers keep their order inside right-to-left text, and brackets are mirrored.
    const std::string mixed = service.ApplyBiDi("\xD8\xA8 (12)");
    // Reordering alone would turn the run "(", "12", ")" into ")12(". Mirroring each bracket
    // restores "(12)", while the digits stay in reading order rather than becoming "21".
    EXPECT_NE(mixed.find("(12)"), std::string::npos);
}

TEST(LocalizationService, AnswersToItsOlderNamesAndTakesCommands) {
    auto& service = Start("English");
    // The older interface and the older class both resolve to the one running service, not to a
    // second instance. The other two older names below resolve to nothing.
    EXPECT_EQ(Core::GetService<ILocaleService>(), &service);
    EXPECT_EQ(Core::GetService<LocaleService>(), &service);
    EXPECT_EQ(Core::GetService<ILocaleModule>(), nullptr);
    EXPECT_EQ(Core::GetService<Locale>(), nullptr);
    // The older call takes a language identifier, in any case, where the newer one takes the
    // language object. Without an argument both use the same default.
    EXPECT_EQ(service.GetAllLocales("spanish"), service.GetAllStrings(service.GetLanguage("Spanish")));
    EXPECT_EQ(service.GetAllLocales(), service.GetAllStrings());

    LanguageParam param;  // Wired to a button, as a scene file writes it.
    param.language = "Spanish";
    Engine::AuthoredEvent<> clicked;
    // The handler is bound by its name as text, so a renamed command would not be caught by the
    // compiler, only by the check after Invoke.
    clicked.AddCall(param, "SetActiveLanguage");
    clicked.Invoke();
    EXPECT_EQ(service.ActiveLanguage()->Name(), "Spanish");
    param.language = "Russian";
    LocaleCommands::SetActiveLanguage(param);
    EXPECT_EQ(service.ActiveLanguage()->Name(), "Russian");
}

/// A framework on a configuration of its own: English, Arabic and Urdu, and a data service.
class OwnConfiguration : public ::testing::Test {
protected:
    void TearDown() override {
        std::filesystem::remove_all(root);
        FakeDataService::stored.clear();  // What a case stored is not the next case's.
    }

    // The two arguments are spliced into the JSON differently: fontsConfiguration is a whole array
    // with its brackets, while languages is only the list of elements, as the brackets around it
    // are written below.
    ILocalizationService& Start(const std::string& fontsConfiguration = "[]",
                                const std::string& languages =
                                    R"({"name":"English"},{"name":"Arabic"},{"name":"Urdu"})") {
        Engine::Device::SetSystemLanguage("English");
        std::filesystem::create_directories(root / "Core");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the framework reads it.
        std::ofstream(root / "Core/config.json") << R"({"servicesFacade":{"remoteConfigHandlerTypeName":"",)"
                                                 << R"("servicesConfig":{"dataServiceType":)"
                                                 << R"("Vantorel.Localization.FakeDataService"}},)"
                                                 << R"("localization":{"defaultLanguage":"English","languages":[)"
                                                 << languages << "],"
                                                 << R"("languageTranslationsCollection":{)"
                                                 << R"("english":{"coins":"{0} coins"},)"
                                                 << R"("arabic":{"coins":"{0} عملة"},)"
                                                 << R"("urdu":{"braces":"{{عملة}}"}},)"
                                                 << R"("fontsConfiguration":)" << fontsConfiguration << "}}";
        Engine::Resources::SetRoot(root);
        // Every case in a process writes to the same path, so a cached copy of the configuration
        // could otherwise stand in for the one just written.
        Engine::Resources::ClearCache();
        Core::ResetForTesting();  // Each case starts the framework afresh from its own configuration.
        EXPECT_TRUE(Core::IsInitialized());
        EXPECT_NE(Core::GetService<FakeDataService>(), nullptr);
        return *Core::Localization();
    }

    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vantorel-localization-" + std::to_string(getpid()));
};

TEST_F(OwnConfiguration, TheChoiceOfLanguageIsKeptByTheDataService) {
    // Has to be stored before Start, since the service picks its first language while starting.
    FakeDataService::stored["local/localeLang"] = std::make_shared<StringProperty>("Arabic");
    auto& service = Start();
    ASSERT_NE(service.ActiveLanguage(), nullptr);
    EXPECT_EQ(service.ActiveLanguage()->Name(), "Arabic");  // The stored choice wins over the device's language.
    service.SetActiveLanguage("Urdu");
    EXPECT_EQ(FakeDataService::stored["local/localeLang"]->Value(), "Urdu");
}

TEST_F(OwnConfiguration, AFontIsCheckedAgainstTheTextsOfALanguage) {
    // The checks below need a font that has the Arabic letter ain but lacks "{" and "c". With any
    // other font they would prove nothing, so the case is skipped.
    Engine::Font* arabicOnly = Engine::Font::Find("Noto Sans Arabic");
    if (!arabicOnly || arabicOnly->HasCharacter(U'{') || arabicOnly->HasCharacter(U'c') ||
        !arabicOnly->HasCharacter(U'\u0639')) {
        GTEST_SKIP() << "no font with Arabic letters and without braces or Latin letters";
    }
    auto& service = Start();
    // Refused through the diagnostics, which throw by default.
    EXPECT_THROW(service.FontSupportsLanguage(nullptr, service.GetLanguage("English")), std::invalid_argument);
    EXPECT_THROW(service.FontSupportsLanguage(arabicOnly, nullptr), std::invalid_argument);
    // The Arabic text is "{0} عملة". With the placeholder left out, only Arabic letters and a
    // space remain to be drawn.
    EXPECT_TRUE(service.ValidateFont(arabicOnly, "Arabic"));  // The placeholder "{0}" needs no glyph.
    // The Urdu text is "{{عملة}}", where doubled braces stand for literal ones that are really
    // drawn, and this font has no glyph for them.
    EXPECT_FALSE(service.ValidateFont(arabicOnly, "Urdu"));   // An escaped brace does.
    EXPECT_FALSE(service.ValidateFont(arabicOnly, "English"));
    // The active language is English, whose "coins" the font cannot draw, so the default font is
    // returned in its place. Once Arabic is active, the same call returns the font itself.
    EXPECT_EQ(service.ValidateFontForCurrentLanguage(arabicOnly), Utility::FontUtility::DefaultFont());
    service.SetActiveLanguage("Arabic");
    EXPECT_EQ(service.ValidateFontForCurrentLanguage(arabicOnly), arabicOnly);
}

TEST_F(OwnConfiguration, WithNoLanguageOfferedNoneBecomesActiveAndBothMissesAreReported) {
    std::vector<std::string> errors;
    // Subscribed before Start, because the errors are logged while the framework is starting.
    const auto subscription = Engine::Console::MessageLogged().Add(
        [&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Error) {
                errors.push_back(message);
            }
        });
    // English is still the default language here, but being marked unsupported it is not offered,
    // so even the fallback finds nothing.
    auto& service = Start("[]", R"({"name":"English","isSupported":false})");
    // The handler writes to a local vector by reference, so it must be removed before this case
    // ends.
    Engine::Console::MessageLogged().Remove(subscription);
    EXPECT_EQ(service.ActiveLanguage(), nullptr);
    const auto logged = [&](std::string_view text) {
        return std::ranges::any_of(errors, [&](const std::string& m) { return m.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("There's no language with identifier: '' in the Localization Config Node."));
    EXPECT_TRUE(logged("Language to set is null, or the used language identifier is incorrect"));
}

TEST_F(OwnConfiguration, AFontConfiguredAsUnableToDrawALanguageIsRefusedIt) {
    Engine::Font& font = Engine::Font::Default();
    // The entry is matched by font name, so the name is taken from the very font that is checked
    // below. Only Arabic is listed, which leaves English to the usual check of its texts.
    auto& service = Start(R"([{"fontName":")" + font.Name() + R"(","unsupportedLanguages":["Arabic"]}])");
    EXPECT_TRUE(service.ValidateFont(&font, "English"));
    EXPECT_FALSE(service.ValidateFont(&font, "Arabic"));
}

}  // namespace
}  // namespace Vantorel::Localization
