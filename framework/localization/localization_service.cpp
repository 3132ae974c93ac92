/*
 * Picks a language at startup, serves translated texts from the configuration tree and tells
 * listeners when the language changes. OnInitialize loads the configuration, settles on a language
 * name and hands the result to SetActiveLanguage. Lookups by key end in Lookup, which finds the
 * language's subtree and then the key. Language pointers lead into the configuration node, so
 * their identity matters as well as their name. The font checks scan the same translations for
 * characters a font lacks.
 */
#include "framework/localization/localization_service.hpp"

#include <algorithm>

#include "engine/content/resources.hpp"
#include "engine/core/format.hpp"
#include "engine/device/device.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"
#include "engine/text/font.hpp"
#include "engine/text/utf.hpp"
#include "framework/foundation/font_utility.hpp"
#include "framework/foundation/log.hpp"
#include "framework/localization/localized_label_controller.hpp"

namespace Vantorel::Localization {
namespace {

// Compares byte by byte without regard to case, so "English" matches "ENGLISH". Sizes come first
// because this form of std::equal knows only where `b` starts and would read past its end if `a`
// were longer.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // A plain char holding a UTF-8 byte such as 0xC3 can be negative, for which tolower
               // is undefined; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Lookup and GetAllStrings both find a language's subtree by this result, so the two have to
// convert names alike.
std::string Lower(std::string_view text) {
    return LanguageTranslationsCollection::ConvertLanguageToConfigString(text);
}

}  // namespace

// Takes the typed node and the raw translation tree from one configuration. An unsupported
// language stays in the node but is offered only on request: with A supported and B not, false
// caches {A} and true caches {A, B}.
void LocalizationConfigNodeController::Load(const std::shared_ptr<Config::Config>& config,
                                            bool useUnsupportedLanguages) {
    // Emptied before configNode is replaced, since the entries point into the node that may be
    // released there.
    languagesCache.clear();
    if (!config) {
        return;
    }
    if (const auto raw = config->GetPropertyTree(LocalizationConfigNode::Key)) {
        localizationPropertyTree = raw->GetPropertyTree("languageTranslationsCollection");
    }
    configNode = config->GetConfigNode<LocalizationConfigNode>(LocalizationConfigNode::Key);
    if (!configNode) {
        return;
    }
    // Has to iterate by reference: the cache keeps the address of each element, and a copy would
    // die with its loop pass.
    for (const auto& language : configNode->languages) {
        if (language.isSupported || useUnsupportedLanguages) {
            languagesCache.push_back(&language);
        }
    }
}

void LocalizationService::LoadBidiData() {
    const auto text = Engine::Resources::LoadText(kBidiResource);
    if (!text) {
        Log::Error("Could not find rtlshape asset under Localization/rtlshape!");
        return;
    }
    try {
        const auto tree = Json::GetPropertyTreeFromJson(*text);
        // ICU brings its own decomposition and composition data; the shipped maps are checked, not needed.
        if (const auto decompositions = tree->GetPropertyTree("decomMapping")) {
            for (const auto& [name, value] : decompositions->Properties()) {
                const auto code = Engine::ParseInt64(name, Engine::Culture::Invariant());
                // A key has to fit one 16-bit code unit: "1575" passes, while "65536" is one above
                // 0xFFFF and gets a warning, as does text that is no number. The loop goes on
                // either way.
                if (!code || *code < 0 || *code > 0xFFFF) {
                    Log::WarningFormat("Could not parse {0} to char", name);
                }
            }
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("Could not read rtlshape data.\n") + error.what());
    }
}

// Order matters: configuration, then the property holding the chosen name, then the fallback, then
// activation. `finished` receives true even when no language could be set, after which lookups
// answer with the key.
void LocalizationService::OnInitialize(std::function<void(bool)> finished) {
    LoadBidiData();
    (void)ApplyBiDi("\xD8\xA7");  // Builds the Unicode tables now rather than at the first Arabic text.
    localizationConfigNodeController.Load(Core::Config(), false);
    const auto& node = localizationConfigNodeController.configNode;
    if (!node || node->languages.empty()) {
        finished(true);
        return;
    }
    std::string initial = node->defaultLanguage;
    // The device language is used only if the default isn't forced, and an empty or "Unknown"
    // answer gives way to the default.
    if (!node->forceDefaultLanguage) {
        const std::string device = Engine::Device::SystemLanguage();
        initial = device.empty() || device == "Unknown" ? node->defaultLanguage : device;
    }
    Log::InfoFormat("Resolved initial language identifier: '{0}'.", initial);
    if (auto* data = Core::GetService<Data::IDataService>()) {
        dataContainerKey = data->DefaultLocalContainerKey();
        activeLanguageProperty = data->GetProperty<std::string>("localeLang", dataContainerKey, initial);
    } else {
        dataContainerKey.clear();
        activeLanguageProperty = std::make_shared<StringProperty>(initial);  // The choice lives for the process.
    }
    Log::InfoFormat("Language identifier after save: '{0}'.", activeLanguageProperty->Value());
    // GetLanguage is null for unsupported names as well as unknown ones, so both lead here. The
    // order is the configured default, the first offered language with "english" in its name, the
    // first offered, then an empty name. With an unsupported default of "German" and French and
    // English on offer, English is chosen even if French comes first.
    if (!GetLanguage(activeLanguageProperty->Value())) {
        std::string fallback;
        if (GetLanguage(node->defaultLanguage)) {
            fallback = node->defaultLanguage;
        } else {
            const auto& offered = localizationConfigNodeController.languagesCache;
            const auto english = std::ranges::find_if(offered, [](const ILanguage* language) {
                return Lower(language->Name()).find("english") != std::string::npos;
            });
            fallback = english != offered.end() ? (*english)->Name() : offered.empty() ? "" : offered.front()->Name();
        }
        activeLanguageProperty->SetValue(fallback);
        Log::InfoFormat("Language identifier after fallback: '{0}'.", fallback);
    }
    const std::string starting = activeLanguageProperty->Value();
    Log::InfoFormat("Starting localization with language identifier '{0}'.", starting);
    // Tested here because SetActiveLanguage treats null as an invalid argument; logging instead
    // lets startup reach `finished`.
    if (const auto* language = GetLanguage(starting)) {
        SetActiveLanguage(language);
    } else {
        Log::Error(
            "Language to set is null, or the used language identifier is incorrect and the language is not defined "
            "in Config");
    }
    finished(true);
}

// Removes the remaining observers by the normal path, so each is told before `finished` runs. The
// set is copied because unregistering erases from it, which would invalidate the iterator of a
// loop over the set itself.
void LocalizationService::OnDeinitialize(std::function<void()> finished) {
    std::vector<ILanguageChangeObserver*> copy;
    {
        std::lock_guard lock(observersLock);
        copy.assign(languageChangeObservers.begin(), languageChangeObservers.end());
    }
    for (auto* observer : copy) {
        UnregisterILanguageChangeObserver(*observer);
    }
    finished();
}

// Resolves a name, ignoring case, to the object inside the configuration node; the pointer lives
// no longer than that node. The first entry with the name decides: if it is unsupported, the
// search ends with null.
const ILanguage* LocalizationService::GetLanguage(std::string_view name) {
    const auto& node = localizationConfigNodeController.configNode;
    if (node) {
        for (const auto& language : node->languages) {
            if (SameName(language.name, name)) {
                if (language.isSupported) {
                    return &language;
                }
                Log::WarningFormat("Language `{0}` is in config, but is unsupported.", language.name);
                return nullptr;
            }
        }
    }
    Log::ErrorFormat("There's no language with identifier: '{0}' in the Localization Config Node.", name);
    return nullptr;
}

bool LocalizationService::DebugInfo() const {
    return localizationConfigNodeController.configNode && localizationConfigNodeController.configNode->returnDebugInfoInLocalizedStrings;
}

// Writes `value` on every path. After a failure it holds the key, or nothing for an empty key, so
// there is still something to show. With debug info on it names the cause: "ok" missing from
// English gives "key not found in lang English / ok". `nullMessage` lets the warning name the
// public method that was called.
bool LocalizationService::Lookup(std::string_view key, const ILanguage* language, std::string& value,
                                 const char* nullMessage) {
    if (key.empty()) {
        value = DebugInfo() ? "key is empty" : "";
        return false;
    }
    if (!language) {
        Log::Warning(nullMessage);
        value = DebugInfo() ? "language is null / " + std::string(key) : std::string(key);
        return false;
    }
    const auto& tree = localizationConfigNodeController.localizationPropertyTree;
    // No tree, no subtree for the language and no such property all leave `property` null and
    // share the not-found answer below.
    const auto translations = tree ? tree->PropertyTrees().Find(Lower(language->Name())) : nullptr;
    const auto property = translations ? (*translations)->GetProperty(key) : nullptr;
    if (property) {
        value = property->Value();
        return true;
    }
    Log::WarningFormat("Key '{0}' not found in localization data for '{1}'", key, language->Name());
    value = DebugInfo() ? "key not found in lang " + language->Name() + " / " + std::string(key) : std::string(key);
    return false;
}

bool LocalizationService::TryGetString(std::string_view key, const ILanguage* language, std::string& value) {
    return Lookup(key, language, value, "Language passed to 'TryGetString' is null.");
}

bool LocalizationService::TryGetString(std::string_view key, std::string& value) {
    return TryGetString(key, activeLanguage_, value);
}

// An unknown or unsupported name becomes a null language, so with a non-empty key both GetLanguage
// and Lookup log, and `value` ends up as the key.
bool LocalizationService::TryGetString(std::string_view key, std::string_view languageName, std::string& value) {
    return TryGetString(key, GetLanguage(languageName), value);
}

// The success flag is dropped, so a missing translation comes back as the key. LocalizeString
// detects a miss by that, which ties it to Lookup's failure values.
std::string LocalizationService::GetString(std::string_view key) {
    std::string value;
    TryGetString(key, value);
    return value;
}

std::string LocalizationService::GetString(std::string_view key, std::string_view languageName) {
    std::string value;
    TryGetString(key, languageName, value);
    return value;
}

std::string LocalizationService::GetString(std::string_view key, const ILanguage* language) {
    std::string value;
    TryGetString(key, language, value);
    return value;
}

// Fills the pattern only after a successful lookup: "Level {0}" with {"7"} becomes "Level 7". On
// failure `value` keeps Lookup's answer, unformatted.
bool LocalizationService::TryGetStringFormat(std::string_view key, std::string& value,
                                             const std::vector<std::string>& values) {
    if (!Lookup(key, activeLanguage_, value, "Language passed to 'TryGetStringFormat' is null.")) {
        return false;
    }
    std::vector<Engine::FormatArg> arguments(values.begin(), values.end());
    value = Engine::FormatList(value, arguments,
                               activeLanguage_ ? activeLanguage_->CultureInfo() : Engine::Culture::Current());
    return true;
}

std::string LocalizationService::GetStringFormat(std::string_view key, const std::vector<std::string>& values) {
    std::string value;
    TryGetStringFormat(key, value, values);
    return value;
}

std::string LocalizationService::ApplyBiDi(std::string_view text) {
    return Internal::LocalizedLabelController::ApplyBidiToText(text);
}

void LocalizationService::SetActiveLanguage(std::string_view languageName) {
    SetActiveLanguage(GetLanguage(languageName));
}

// Updates the field and the property before it notifies, so code called back already gets the new
// language from ActiveLanguage and GetString. Observers come first, then the event's handlers.
// `language` has to be a pointer from languagesCache; an equally named object from elsewhere is
// logged and refused.
void LocalizationService::SetActiveLanguage(const ILanguage* language) {
    if (!language) {
        Exceptions::Throw(std::invalid_argument(
            "Language to set is null, or the used language identifier is incorrect and the language is not defined "
            "in Config (Parameter 'language')"));
        return;
    }
    if (language == activeLanguage_) {
        return;
    }
    const auto& offered = localizationConfigNodeController.languagesCache;
    const bool configured = std::ranges::find(offered, language) != offered.end() && localizationConfigNodeController.configNode &&
                            std::ranges::any_of(localizationConfigNodeController.configNode->languages, [&](const Language& entry) {
                                return SameName(entry.name, language->Name());
                            });
    if (!configured) {
        Log::ErrorFormat("Attempting to set language '{0}' but it is not defined in Config", language->Name());
        return;
    }
    activeLanguage_ = language;
    if (activeLanguageProperty) {
        activeLanguageProperty->SetValue(language->Name());
    }
    {
        std::lock_guard lock(observersLock);
        // A callback may alter the set, so the loop runs over a snapshot and asks the set again
        // before each call. If A unregisters B, B is still in the snapshot but is skipped, which
        // matters because B may be destroyed by then. An observer added meanwhile isn't called by
        // this loop.
        const std::vector<ILanguageChangeObserver*> copy(languageChangeObservers.begin(), languageChangeObservers.end());
        for (auto* observer : copy) {
            if (languageChangeObservers.contains(observer)) {
                observer->OnLanguageChanged(*language);
            }
        }
    }
    languageChanged_.Raise(GetLanguage(language->Name()));
}

std::vector<std::string> LocalizationService::GetAllLanguageNames() const {
    std::vector<std::string> names;
    for (const auto* language : localizationConfigNodeController.languagesCache) {
        names.push_back(language->Name());
    }
    return names;
}

// Returns the texts without their keys. A null language, a missing tree or a language without
// translations gives an empty list and no log entry.
std::vector<std::string> LocalizationService::GetAllStrings(const ILanguage* language) {
    std::vector<std::string> texts;
    const auto& tree = localizationConfigNodeController.localizationPropertyTree;
    const auto translations = language && tree ? tree->PropertyTrees().Find(Lower(language->Name())) : nullptr;
    if (translations) {
        for (const auto& [key, property] : (*translations)->Properties()) {
            texts.push_back(property->Value());
        }
    }
    return texts;
}

std::vector<std::string> LocalizationService::GetAllStrings() {
    return GetAllStrings(activeLanguage_ ? GetLanguage(activeLanguage_->Name()) : nullptr);
}

// Returns the language's translated texts, as GetAllStrings does, and not a list of locales.
std::vector<std::string> LocalizationService::GetAllLocales(std::string_view languageName) {
    return GetAllStrings(GetLanguage(languageName));
}

bool LocalizationService::ValidateFont(const Engine::Font* font, std::string_view languageName) {
    return FontSupportsLanguage(font, GetLanguage(languageName));
}

// Needs an active language, since null counts as an invalid argument. The default font is returned
// without a check of its own.
Engine::Font* LocalizationService::ValidateFontForCurrentLanguage(Engine::Font* font) {
    return FontSupportsLanguage(font, activeLanguage_) ? font : Utility::FontUtility::DefaultFont();
}

// The configuration can rule a font out by name; that is read on each call and wins over the scan.
// Otherwise the glyphs are tested against the translations once per font and language, and the
// result is reused.
bool LocalizationService::FontSupportsLanguage(const Engine::Font* font, const ILanguage* language) {
    if (!language) {
        Exceptions::Throw(std::invalid_argument("Language cannot be null (Parameter 'language')"));
        return false;
    }
    if (!font) {
        Exceptions::Throw(std::invalid_argument("Font to validate cannot be null (Parameter 'font')"));
        return false;
    }
    const std::string& name = language->Name();
    if (const auto& node = ConfigNode()) {
        for (const auto& configured : node->fontsConfiguration) {
            if (configured.fontName == font->Name() && std::ranges::find(configured.unsupportedLanguages, name) !=
                                                           configured.unsupportedLanguages.end()) {
                return false;
            }
        }
    }
    // Two lists tell "not checked yet" from "checked and failed": with English and Arabic checked
    // but only English supported, Arabic is answered false without another scan.
    auto& validation = fontSupport[font];
    if (std::ranges::find(validation.checkedLanguages, name) == validation.checkedLanguages.end()) {
        validation.checkedLanguages.push_back(name);
        if (TranslationsFitFont(*font, *language)) {
            validation.supportedLanguage.push_back(name);
        }
    }
    return std::ranges::find(validation.supportedLanguage, name) != validation.supportedLanguage.end();
}

// Treats each text as a format pattern and stops at the first character the font lacks.
// Placeholders are skipped, since values take their place: in "Hi {0}!" the H, i, space and
// exclamation mark are tested, the braces and the 0 are not. A language without translations
// passes.
bool LocalizationService::TranslationsFitFont(const Engine::Font& font, const ILanguage& language) {
    for (const std::string& text : GetAllStrings(&language)) {
        const std::u32string characters = Engine::Utf::ToUtf32(text);
        bool insidePlaceholder = false;
        const auto warnBraces = [&] { Log::WarningFormat("Incorrect curly brackets sequence in phrase '{0}'", text); };
        for (size_t i = 0; i < characters.size(); ++i) {
            const char32_t character = characters[i];
            const bool doubled = i + 1 < characters.size() && characters[i + 1] == character;
            if (character == U'}') {
                // In "{0}}" the first closing brace arrives here and is reported; the second, no
                // longer doubled, closes the placeholder.
                if (doubled && insidePlaceholder) {
                    warnBraces();
                    continue;
                }
                if (!doubled) {
                    if (!insidePlaceholder) {
                        warnBraces();
                    }
                    insidePlaceholder = false;
                    continue;
                }
                ++i;  // An escaped brace, drawn as one.
            } else if (character == U'{') {
                if (insidePlaceholder) {
                    warnBraces();
                    continue;
                }
                if (!doubled) {
                    insidePlaceholder = true;
                    continue;
                }
                // Steps over the second brace of "{{", while `character` keeps the first for the
                // font test below.
                ++i;
            } else if (insidePlaceholder) {
                continue;
            }
            if (!Utility::FontUtility::FontHasCharacter(font, character)) {
                Log::WarningFormat("Unsupported character '{0}' ({1}) in text \"{2}\"",
                                   Engine::Utf::ToUtf8(std::u32string(1, character)),
                                   static_cast<uint32_t>(character), text);
                return false;
            }
        }
    }
    return true;
}

// Keeps only the address, so the observer must unregister before it is destroyed. Registering
// twice leaves one entry in the set, but the callback runs both times.
void LocalizationService::RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
    {
        std::lock_guard lock(observersLock);
        languageChangeObservers.insert(&observer);
    }
    observer.OnRegisteredToLanguageChanges();
}

// Erasing an observer that isn't registered changes nothing, yet its callback still runs.
void LocalizationService::UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
    {
        std::lock_guard lock(observersLock);
        languageChangeObservers.erase(&observer);
    }
    observer.OnUnregisteredFromLanguageChanges();
}

}  // namespace Vantorel::Localization

// The interfaces listed here match the bases of the class. ILocaleModule and Locale are described
// below as types, but LocalizationService doesn't implement them.
ENGINE_TYPE(Vantorel::Localization::LocalizationService, Vantorel::AsyncCoreService,
            INTERFACES(Vantorel::Localization::ILocaleService), INTERFACES(Vantorel::Localization::LocaleService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
ENGINE_TYPE(Vantorel::Localization::ILocaleService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Localization::ILocalizationService), ATTRIBUTES(Vantorel::ObsoleteAttribute()));
ENGINE_TYPE(Vantorel::Localization::ILocaleModule, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Localization::ILocalizationService), ATTRIBUTES(Vantorel::ObsoleteAttribute()));
ENGINE_TYPE(Vantorel::Localization::Locale, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Localization::ILocalizationService), ATTRIBUTES(Vantorel::ObsoleteAttribute()));
ENGINE_TYPE(Vantorel::Localization::LocaleService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::Localization::ILocalizationService), ATTRIBUTES(Vantorel::ObsoleteAttribute()));
