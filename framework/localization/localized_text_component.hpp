#pragma once
// Components that keep a localized text current and hand its value on (to a call list authored in the scene),
// without drawing it themselves. Before the framework has started they wait, and pass the value on once it has.

#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/localization/localized_text.hpp"

namespace Vantorel::Localization {

class LocalizedTextComponent : public Engine::Component, public ILanguageChangeObserver {
public:
    LocalizedText localizedText;

    ~LocalizedTextComponent() override;

    bool RegisteredInLocalizationService() const { return registered_; }

    virtual void Initialize();
    virtual void Deinitialize();
    /// The value changed; hand it on.
    virtual void TextUpdated() = 0;

    void OnRegisteredToLanguageChanges() override { registered_ = true; }
    void OnUnregisteredFromLanguageChanges() override { registered_ = false; }
    void OnLanguageChanged(const ILanguage& language) override { LocaleOnLanguageChanged(language.Name()); }
    void OnLanguageChanged(std::string_view languageName) override {
        LocaleOnLanguageChanged(std::string(languageName));
    }
    void LocaleOnLanguageChanged(const std::string& languageName);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();
    void WaitForCore();

    ILocalizationService* service_ = nullptr;
    bool registered_ = false;
    bool initialized_ = false;
};

}  // namespace Vantorel::Localization

namespace Vantorel::Localization::Internal {

class LocalizedTextSetter : public LocalizedTextComponent {
public:
    using StringEvent = Engine::Event<const std::string&>;

    StringEvent textChanged;
    /// A single key from older scenes, moved into `localizedText` when that is still empty.
    std::string localizedStringKey;

    void Initialize() override;
    void TextUpdated() override;
};

/// The former name of the setter.
class LocaleTextSetter : public LocalizedTextSetter {};

}  // namespace Vantorel::Localization::Internal
