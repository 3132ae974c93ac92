#include "framework/localization/ignore_label_parameters.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "framework/core/core.hpp"
#include "framework/localization/label.hpp"

ENGINE_TYPE(Utils::Localizations::IgnoreLabelParameters, Engine::Component, FIELDS(ignoreLanguages));

namespace Utils::Localizations {

void IgnoreLabelParameters::OnCreate() {
    label_ = GetComponent<Vantorel::UI::Label>();
    Subscribe();
}

std::vector<std::string> IgnoreLabelParameters::DefaultParameters() const {
    const auto* label = label_.Get();
    return ignoring_ || !label ? defaultParameters_ : label->labelController.parameters;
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
    // The label's own list stays the one the game writes into: it is put aside only while a language ignores it,
    // so that a value set after the scene was built is still there when the language changes.
    if (ignored) {
        if (!ignoring_) {
            defaultParameters_ = std::move(label->Parameters());
            ignoring_ = true;
        }
        label->SetParameterList({});
    } else if (ignoring_) {
        ignoring_ = false;
        label->SetParameterList(std::move(defaultParameters_));
        defaultParameters_.clear();
    } else {
        label->SetParameterList(label->Parameters());  // Rebuilt with its own list, as after any other change.
    }
}

}  // namespace Utils::Localizations
