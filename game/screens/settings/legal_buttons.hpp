#pragma once
// The settings screen's legal links: the privacy policy and the terms of service in the browser, and the consent
// screen of the consent service. An authored link wins over the one the framework's metadata gives.

#include <string>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

/// Opens the privacy policy.
class PrivacyPolicyButton : public Engine::Component {
public:
    std::string urlToOpen;  ///< Empty: the framework's link.

    void ButtonClick();

protected:
    void OnStart() override;
};

/// Opens the terms of service.
class TermsOfServiceButton : public Engine::Component {
public:
    std::string urlToOpen;  ///< Empty: the framework's link.

    void ButtonClick();

protected:
    void OnStart() override;
};

/// Lets the player review the consents given.
class UsercentricsButton : public Engine::Component {
public:
    void ButtonClick();

protected:
    void OnStart() override;
};

/// Both legal links, read from the framework once.
class SettingsPanel {
public:
    static inline bool isPrivacyPolicyReady = false;
    static inline std::string ppUrl;
    static inline std::string tosUrl;

    static const std::string& PrivacyPolicyUrl();
    static const std::string& TermsOfServiceUrl();

private:
    static void Fetch();
};
