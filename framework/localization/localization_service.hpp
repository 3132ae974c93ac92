/*
 * Declares the service together with the holder of its configuration, which owns what the rest
 * points to. Load fills the holder during OnInitialize; from then on languages travel as raw
 * pointers into its node, and activeLanguage_ is one of them. The mutex covers the set of
 * observers, not the lookups or the active language. Font results gather in a map as fonts are
 * asked about.
 */
#pragma once
// Turns translation keys into text in the player's language: chooses the language when the framework starts,
// answers lookups with and without format values, tells observers and handlers of a change, and reorders
// right-to-left text for drawing.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/core/smart_property.hpp"
#include "framework/localization/localization_config.hpp"

namespace Vantorel::Localization {

/// Looks translations up in the raw "languageTranslationsCollection" tree.
class LocalizationConfigNodeController {
public:
    // Call it before reading the members: it rebuilds the cache to match the node it has just
    // taken.
    void Load(const std::shared_ptr<Config::Config>& config, bool useUnsupportedLanguages);

    // Owns the Language objects; it has to stay alive, with its list unchanged, for as long as a
    // pointer from languagesCache is in use.
    std::shared_ptr<LocalizationConfigNode> configNode;
    // Not owning. Holds the languages on offer, which can be fewer than the node lists.
    std::vector<const ILanguage*> languagesCache;
    // Holds one subtree of keys and texts per language, found by the converted language name. Null
    // if the configuration had none, in which case lookups fail softly.
    std::shared_ptr<PropertyTree> localizationPropertyTree;
};

/// Older names of the contract. The service answers to the first two; nothing is installed under the others.
class ILocaleService : public virtual ILocalizationService {};
// The inheritance is virtual so that a class deriving from several of these names has a single
// ILocalizationService base; otherwise converting it to that interface would be ambiguous.
class ILocaleModule : public virtual ILocalizationService {};
class Locale : public virtual ILocalizationService {};
class LocaleService : public virtual ILocalizationService {};

class LocalizationService : public AsyncCoreService, public ILocaleService, public LocaleService {
public:
    static constexpr const char* kBidiResource = "Localization/rtlshape.json";

    /// Which of a font's languages were checked, and which it can draw.
    struct FontValidationData {
        // A subset of checkedLanguages: a name found there but missing here was scanned and
        // failed.
        std::vector<std::string> supportedLanguage;
        std::vector<std::string> checkedLanguages;
    };

    // Null until OnInitialize has activated a language, and still null afterwards if none could be
    // resolved.
    const ILanguage* ActiveLanguage() const override { return activeLanguage_; }
    const ILanguage* GetLanguage(std::string_view name) override;
    std::string GetString(std::string_view key) override;
    std::string GetString(std::string_view key, std::string_view languageName) override;
    std::string GetString(std::string_view key, const ILanguage* language) override;
    std::string GetStringFormat(std::string_view key, const std::vector<std::string>& values) override;
    bool TryGetString(std::string_view key, std::string& value) override;
    bool TryGetString(std::string_view key, std::string_view languageName, std::string& value) override;
    bool TryGetString(std::string_view key, const ILanguage* language, std::string& value) override;
    bool TryGetStringFormat(std::string_view key, std::string& value, const std::vector<std::string>& values) override;
    std::string ApplyBiDi(std::string_view text) override;
    // The language is ignored; both overloads give the same result for the same text.
    std::string ApplyBiDi(std::string_view text, const ILanguage*) override { return ApplyBiDi(text); }
    void SetActiveLanguage(std::string_view languageName) override;
    void SetActiveLanguage(const ILanguage* language) override;
    std::vector<std::string> GetAllLanguageNames() const override;
    // Refers to the live list rather than a copy, so a later Load changes what the caller sees.
    const std::vector<const ILanguage*>& GetAllLanguages() const override {
        return localizationConfigNodeController.languagesCache;
    }
    std::vector<std::string> GetAllStrings(const ILanguage* language) override;
    std::vector<std::string> GetAllStrings() override;
    std::vector<std::string> GetAllLocales(std::string_view languageName) override;
    std::vector<std::string> GetAllLocales() override { return GetAllStrings(); }
    bool ValidateFont(const Engine::Font* font, std::string_view languageName) override;
    bool FontSupportsLanguage(const Engine::Font* font, const ILanguage* language) override;
    Engine::Font* ValidateFontForCurrentLanguage(Engine::Font* font) override;
    void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;
    void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;
    // Handlers run after the observers of the same change, when ActiveLanguage already gives the
    // new one.
    Engine::Event<const ILanguage*>& LanguageChanged() override { return languageChanged_; }

    const std::shared_ptr<LocalizationConfigNode>& ConfigNode() const {
        return localizationConfigNodeController.configNode;
    }

protected:
    void OnInitialize(std::function<void(bool)> finished) override;
    void OnDeinitialize(std::function<void()> finished) override;

private:
    void LoadBidiData();
    bool Lookup(std::string_view key, const ILanguage* language, std::string& value, const char* nullMessage);
    bool DebugInfo() const;

    bool TranslationsFitFont(const Engine::Font& font, const ILanguage& language);

    // Keyed by font address, and entries are kept for the life of the service.
    std::map<const Engine::Font*, FontValidationData> fontSupport;
    // Not owning. Being ordered by address, it notifies in no meaningful order, so observers can't
    // rely on registration order.
    std::set<ILanguageChangeObserver*> languageChangeObservers;
    LocalizationConfigNodeController localizationConfigNodeController;
    // Null until OnInitialize gets past the check for configured languages, hence the test before
    // SetActiveLanguage writes to it.
    std::shared_ptr<StringProperty> activeLanguageProperty;
    std::string dataContainerKey;  ///< Empty without a data service.
    // Recursive because observers are called while it is held and may register, unregister or
    // switch language from the callback; a plain mutex would deadlock there.
    std::recursive_mutex observersLock;
    const ILanguage* activeLanguage_ = nullptr;
    Engine::Event<const ILanguage*> languageChanged_;
};

}  // namespace Vantorel::Localization
