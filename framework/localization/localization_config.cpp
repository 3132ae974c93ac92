/*
 * Supplies the defaults of the localization settings, finds the culture of each language and
 * writes translations out as a property tree. A language's culture is looked up on first use and
 * then kept. Language identifiers tie the parts together: they are matched exactly in the culture
 * table but lowered to form the keys of the translations. The registrations at the end list the
 * fields of each type and give the older type names.
 */
#include "framework/localization/localization_config.hpp"

#include "framework/localization/localization_commands.hpp"

#include <algorithm>

namespace Vantorel::Localization {

const std::vector<std::pair<std::string, std::string>>& Language::CultureInfos() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, std::string>> table{
        {"English", "en-US"},
        {"Arabic", "ar-SA"},
        {"ChineseSimplified", "zh-CN"},
        {"ChineseTraditional", "zh-HK"},
        {"Danish", "da-DK"},
        {"Dutch", "nl-NL"},
        {"Finnish", "fi-FI"},
        {"French", "fr-FR"},
        {"German", "de-DE"},
        {"Hindi", "hi-IN"},
        {"Indonesian", "id-ID"},
        {"Turkish", "tr-TR"},
        {"Italian", "it-IT"},
        {"Japanese", "ja-JP"},
        {"Korean", "ko-KR"},
        {"Malay", "ms-MY"},
        {"Norwegian", "nb-NO"},
        {"Polish", "pl-PL"},
        {"Portuguese", "pt-PT"},
        {"Russian", "ru-RU"},
        {"Spanish", "es-ES"},
        {"Swedish", "sv-SE"},
        {"Thai", "th-TH"},
        {"Vietnamese", "vi-VN"},
    };
    return table;
}

std::string Language::CultureInfoName() const {
    return cultureInfoName.empty() ? Engine::Culture::Current().Name() : cultureInfoName;
}

// The result is cached, so name and cultureInfoName must be set before the first call. With
// "es-ES" configured, that culture is looked up directly. The table is consulted only when neither
// the configuration nor the process gives a name: "Spanish" then leads to "es-ES". A name that
// Find does not know goes straight to the invariant culture without trying the table, so the
// returned reference is valid in every case.
const Engine::Culture& Language::CultureInfo() const {
    if (culture_) {
        return *culture_;
    }
    std::string cultureName = CultureInfoName();
    if (cultureName.empty()) {
        const auto& table = CultureInfos();
        const auto found = std::ranges::find_if(table, [&](const auto& entry) { return entry.first == name; });
        if (found != table.end()) {
            cultureName = found->second;
        }
    }
    const Engine::Culture* culture = cultureName.empty() ? nullptr : Engine::Culture::Find(cultureName);
    culture_ = culture ? culture : &Engine::Culture::Invariant();
    return *culture_;
}

std::string LanguageTranslationsCollection::ConvertLanguageToConfigString(std::string_view name) {
    std::string lower(name);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes beyond ASCII can have where char is signed. "ChineseSimplified" becomes
    // "chinesesimplified".
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Spanish with the key "ok" and the value "Vale" is written as an object "spanish" that holds
// "ok": "Vale". Languages without a name and entries without a key are left out, since neither
// could be addressed. A language with no entries still gets its own empty object.
std::shared_ptr<PropertyTree> LanguageTranslationsCollection::Serialize() const {
    auto tree = std::make_shared<PropertyTree>();
    for (const auto& language : languageTranslations) {
        if (language.languageName.empty()) {
            continue;
        }
        auto translations = std::make_shared<PropertyTree>();
        for (const auto& entry : language.translationKeyValues) {
            if (!entry.key.empty()) {
                translations->AddProperty(entry.key, entry.value);
            }
        }
        tree->AddPropertyTree(ConvertLanguageToConfigString(language.languageName), translations);
    }
    return tree;
}

// A new node already holds one language, whose name matches the initial defaultLanguage and
// activeEditorLanguage, so both refer to an entry that exists. Its culture is given outright and
// does not depend on the process.
LocalizationConfigNode::LocalizationConfigNode() {
    Language english;
    english.name = "English";
    english.translatedName = "English";
    english.cultureInfoName = "en-US";
    languages.push_back(english);
    fontsConfiguration.push_back({"Arial", 0.94873f, {}});
}

}  // namespace Vantorel::Localization

ENGINE_TYPE(Vantorel::Localization::Language, Engine::Object,
            FIELDS(name, isSupported, translatedName, rightToLeft, cultureInfoName));
ENGINE_TYPE(Vantorel::Localization::FontConfiguration, Engine::NoBase,
            FIELDS(fontName, lineHeightOffset, unsupportedLanguages));
ENGINE_TYPE(Vantorel::Localization::TranslationKeyValue, Engine::NoBase, FIELDS(key, value));
ENGINE_TYPE(Vantorel::Localization::LanguageTranslations, Engine::NoBase, FIELDS(languageName, translationKeyValues));
ENGINE_TYPE(Vantorel::Localization::TranslationsGoogleSheetCache, Engine::NoBase,
            FIELDS(translationsSheetUrl, translationsSheetName, languages));
ENGINE_TYPE(Vantorel::Localization::LanguageTranslationsCollection, Engine::Object, FIELDS(languageTranslations));
// Both fields with attributes hold a language identifier as a plain string; the selector attribute
// marks them as such. Their text has to equal the name of a configured language.
ENGINE_TYPE(Vantorel::Localization::LocalizationConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(useSystemLanguageDetectionInEditor, languagesSheetUrl, languagesDocSheetName,
                   translationsGoogleSheetCache, forceEditorLanguage, activeEditorLanguage, forceDefaultLanguage,
                   defaultLanguage, returnDebugInfoInLocalizedStrings, languages, languageTranslationsCollection,
                   fontsConfiguration),
            FIELD_ATTRIBUTES(activeEditorLanguage, Vantorel::Localization::LanguageSelectorAttribute()),
            FIELD_ATTRIBUTES(defaultLanguage, Vantorel::Localization::LanguageSelectorAttribute()));
// Each legacy type takes its fields from the present type it derives from, so no field list is
// needed. NAME registers it under the dotted name instead of its C++ one, and that string must
// stay as it is for stored data to match.
ENGINE_TYPE(Vantorel::Localization::Legacy::LocaleConfigNode, Vantorel::Localization::LocalizationConfigNode,
            NAME("Vantorel.Localization.Config.LocaleConfigNode"));
ENGINE_TYPE(Vantorel::Localization::Legacy::LocaleDoc, Vantorel::Localization::TranslationsGoogleSheetCache,
            NAME("Vantorel.Localization.Config.LocaleDoc"));
ENGINE_TYPE(Vantorel::Localization::Legacy::LocaleLanguageData, Vantorel::Localization::LanguageTranslations,
            NAME("Vantorel.Localization.Config.LocaleLanguageData"));
ENGINE_TYPE(Vantorel::Localization::Legacy::LocaleRecord, Vantorel::Localization::TranslationKeyValue,
            NAME("Vantorel.Localization.Config.LocaleRecord"));
