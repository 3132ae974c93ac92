#pragma once
// The "localization" section of the configuration: the languages in menu order, the switches that choose the
// first language, per-font settings, and the translations, one object per language (its identifier in lower
// case) of key to text.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/config.hpp"
#include "framework/core/json_serializer.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel::Localization {

/// One configured language.
class Language : public Engine::Object, public ILanguage {
public:
    std::string name;
    bool isSupported = true;
    std::string translatedName;
    bool rightToLeft = false;
    std::string cultureInfoName;

    const std::string& Name() const override { return name; }
    const std::string& TranslatedName() const override { return translatedName; }
    bool RightToLeft() const override { return rightToLeft; }
    /// `cultureInfoName`, or the process's current culture's name when none is configured.
    std::string CultureInfoName() const;
    /// By `CultureInfoName`, else by the table of language identifiers, else the invariant culture.
    const Engine::Culture& CultureInfo() const override;
    /// Language identifiers and the cultures of their texts.
    static const std::vector<std::pair<std::string, std::string>>& CultureInfos();

private:
    mutable const Engine::Culture* culture_ = nullptr;
};

struct FontConfiguration {
    std::string fontName;
    float lineHeightOffset = 1;  ///< Added to the font's line height, in its units.
    std::vector<std::string> unsupportedLanguages;
};

struct TranslationKeyValue {
    std::string key;
    std::string value;
};

struct LanguageTranslations {
    std::string languageName;
    std::vector<TranslationKeyValue> translationKeyValues;
};

/// Where translations came from when they were authored; not read while the game runs.
struct TranslationsGoogleSheetCache {
    std::string translationsSheetUrl;
    std::string translationsSheetName;
    std::vector<LanguageTranslations> languages;
};

/// Written as one object per language; read from the raw tree instead, so reading it fills nothing.
class LanguageTranslationsCollection : public Engine::Object, public ICustomJsonSerialization {
public:
    std::vector<LanguageTranslations> languageTranslations;

    std::shared_ptr<PropertyTree> Serialize() const override;
    void Deserialize(const PropertyTree&) override {}
    /// The identifier as the translations are keyed: lower case.
    static std::string ConvertLanguageToConfigString(std::string_view name);
    /// The older, misspelt name.
    static std::string ConverLanguageToConfigString(std::string_view name) {
        return ConvertLanguageToConfigString(name);
    }
};

class LocalizationConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "localization";

    LocalizationConfigNode();

    bool useSystemLanguageDetectionInEditor = false;
    std::string languagesSheetUrl;
    std::string languagesDocSheetName = "languages";
    std::vector<TranslationsGoogleSheetCache> translationsGoogleSheetCache;
    bool forceEditorLanguage = false;
    std::string activeEditorLanguage = "English";
    bool forceDefaultLanguage = false;
    std::string defaultLanguage = "English";
    bool returnDebugInfoInLocalizedStrings = false;
    std::vector<Language> languages;
    LanguageTranslationsCollection languageTranslationsCollection;
    std::vector<FontConfiguration> fontsConfiguration;

    bool WantsExternalUpdates() const override { return false; }
};

/// The types' older names, under which stored data may still know them ("Vantorel.Localization.Config.*").
namespace Legacy {
class LocaleConfigNode : public LocalizationConfigNode {};
struct LocaleDoc : TranslationsGoogleSheetCache {};
struct LocaleLanguageData : LanguageTranslations {};
struct LocaleRecord : TranslationKeyValue {};
}  // namespace Legacy

}  // namespace Vantorel::Localization
