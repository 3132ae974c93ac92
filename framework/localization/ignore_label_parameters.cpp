#include "framework/localization/ignore_label_parameters.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "framework/core/core.hpp"
#include "framework/localization/label.hpp"

ENGINE_TYPE(Utils::Localizations::IgnoreLabelParameters, Engine::Component, FIELDS(ignoreLanguages));

namespace Utils::Localizations {

void IgnoreLabelParameters::OnCreate() {
    label_ = GetComponent<Vantorel::UI::Label>();
    if (auto* label = label_.Get()) {
        defaultParameters_ = label->Parameters();
    }
    Subscribe();
}

void IgnoreLabelParameters::OnDestroy() {
    Unsubscribe();
    Core::InitializationSucceeded().RemoveAllOf(*this);
    Core::WillDeinitialize().RemoveAllOf(*this);
}

void IgnoreLabelParameters::Subscribe() {
    if (!Core::IsInitialized() || Core::IsDeinitializing() || !Core::Localization()) {
        WaitForCore();
        return;
    }
    service_ = Core::Localization();
    service_->LanguageChanged().Add(
        static_cast<const Engine::Tracked&>(*this),
        Engine::Event<const Vantorel::Localization::ILanguage*>::Callback(
            [this](const Vantorel::Localization::ILanguage* language) { Apply(language); }));
    // A restart makes a new service: let this one go and wait for the next.
    Core::WillDeinitialize().Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                     Core::WillDeinitialize().RemoveAllOf(*this);
                                     Unsubscribe();
                                     WaitForCore();
                                 }));
    Apply(service_->ActiveLanguage());
}

void IgnoreLabelParameters::WaitForCore() {
    // The service does not exist yet: subscribe once the framework has started.
    Core::InitializationSucceeded().RemoveAllOf(*this);
    Core::InitializationSucceeded().Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                            Core::InitializationSucceeded().RemoveAllOf(*this);
                                            Subscribe();
                                        }));
}

void IgnoreLabelParameters::Unsubscribe() {
    if (service_) {
        service_->LanguageChanged().RemoveAllOf(*this);
        service_ = nullptr;
    }
}

void IgnoreLabelParameters::Apply(const Vantorel::Localization::ILanguage* language) {
    auto* label = label_.Get();
    if (!label || !language) {
        return;
    }
    const bool ignored =
        std::find(ignoreLanguages.begin(), ignoreLanguages.end(), language->Name()) != ignoreLanguages.end();
    label->SetParameterList(ignored ? std::vector<std::string>{} : defaultParameters_);
}

}  // namespace Utils::Localizations
