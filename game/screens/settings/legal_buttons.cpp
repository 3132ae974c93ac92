/*
 * Connects the legal buttons to their links and to the consent service. Each component subscribes
 * its ButtonClick to the Button on its own object at start; the two link buttons settle their
 * address at the click, not before. SettingsPanel offers the same two links as shared static
 * strings, filled by whichever getter is called first.
 */
#include "game/screens/settings/legal_buttons.hpp"

#include "engine/core/task.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core.hpp"
#include "framework/services/consent/consent_contracts.hpp"
#include "game/screens/link_opener.hpp"

ENGINE_TYPE(PrivacyPolicyButton, Engine::Component, FIELDS(urlToOpen), METHODS(ButtonClick));
ENGINE_TYPE(TermsOfServiceButton, Engine::Component, FIELDS(urlToOpen), METHODS(ButtonClick));
ENGINE_TYPE(UsercentricsButton, Engine::Component, METHODS(ButtonClick));

namespace {
using Vantorel::Metadata::IApplicationMetadataService;

// Null while the framework is not running, so a click at that time finds no link instead of asking
// for a service.
IApplicationMetadataService* Metadata() {
    return Core::IsInitialized() ? Core::GetService<IApplicationMetadataService>() : nullptr;
}

// A template because the handler is a pointer to a member of the concrete button class. An object
// without a Button is left unsubscribed.
template <class Owner>
void ListenToOwnButton(Owner& owner) {
    if (auto* button = owner.template GetComponent<Engine::Button>()) {
        button->onClick.Handlers().Add(owner, &Owner::ButtonClick);
    }
}
}  // namespace

void PrivacyPolicyButton::OnStart() {
    ListenToOwnButton(*this);
}

void PrivacyPolicyButton::ButtonClick() {
    // The framework's link is stored in the field, so later clicks reuse it and an authored link
    // is never replaced. If none is found the field stays empty, nothing opens, and the next click
    // asks again.
    if (urlToOpen.empty()) {
        if (const auto* metadata = Metadata()) {
            urlToOpen = metadata->GetPrivacyPolicyUrl(false);
        }
    }
    if (!urlToOpen.empty()) {
        LinkOpener::Open(urlToOpen);
    }
}

void TermsOfServiceButton::OnStart() {
    ListenToOwnButton(*this);
}

void TermsOfServiceButton::ButtonClick() {
    if (urlToOpen.empty()) {
        if (const auto* metadata = Metadata()) {
            urlToOpen = metadata->GetTermsOfServiceUrl(false);
        }
    }
    if (!urlToOpen.empty()) {
        LinkOpener::Open(urlToOpen);
    }
}

void UsercentricsButton::OnStart() {
    ListenToOwnButton(*this);
}

void UsercentricsButton::ButtonClick() {
    auto* consent = Core::GetService<Vantorel::Consent::IConsentService>();
    if (!consent) {
        return;
    }
    // The answer is applied by the service itself; nobody waits for it here.
    static_cast<void>(consent->OpenConsentManagementAsync());
}

void SettingsPanel::Fetch() {
    if (isPrivacyPolicyReady) {
        return;
    }
    isPrivacyPolicyReady = true;
    if (const auto* metadata = Core::GetService<IApplicationMetadataService>()) {
        tosUrl = metadata->GetTermsOfServiceUrl(false);
        ppUrl = metadata->GetPrivacyPolicyUrl(false);
    }
}

const std::string& SettingsPanel::PrivacyPolicyUrl() {
    // Must come before the return: the reference is to a static string that the first call fills.
    Fetch();
    return ppUrl;
}

const std::string& SettingsPanel::TermsOfServiceUrl() {
    Fetch();
    return tosUrl;
}
