#pragma once
// Turns translation keys into text in the player's language: chooses the language when the framework starts,
// answers lookups with and without format values, tells observers and handlers of a change, and reorders
// right-to-left text for drawing.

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
    void Load(const std::shared_ptr<Config::Config>& config, bool useUnsupportedLanguages);

    std::shared_ptr<LocalizationConfigNode> configNode;
    std::vector<const ILanguage*> languagesCache;
    std::shared_ptr<PropertyTree> localizationPropertyTree;
};

class LocalizationService : public AsyncCoreService, public ILocalizationService {
public:
    static constexpr const char* kBidiResource = "Localization/rtlshape.json";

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
    void SetActiveLanguage(std::string_view languageName) override;
    void SetActiveLanguage(const ILanguage* language) override;
    std::vector<std::string> GetAllLanguageNames() const override;
    const std::vector<const ILanguage*>& GetAllLanguages() const override { return controller_.languagesCache; }
    std::vector<std::string> GetAllStrings(const ILanguage* language) override;
    std::vector<std::string> GetAllStrings() override;
    void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;
    void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;
    Engine::Event<const ILanguage*>& LanguageChanged() override { return languageChanged_; }

    const std::shared_ptr<LocalizationConfigNode>& ConfigNode() const { return controller_.configNode; }

protected:
    void OnInitialize(std::function<void(bool)> finished) override;
    void OnDeinitialize(std::function<void()> finished) override;

private:
    void LoadBidiData();
    bool Lookup(std::string_view key, const ILanguage* language, std::string& value, const char* nullMessage);
    bool DebugInfo() const;

    LocalizationConfigNodeController controller_;
    std::shared_ptr<StringProperty> activeLanguageProperty_;
    const ILanguage* activeLanguage_ = nullptr;
    std::recursive_mutex observersLock_;
    std::set<ILanguageChangeObserver*> observers_;
    Engine::Event<const ILanguage*> languageChanged_;
};

}  // namespace Vantorel::Localization
