#pragma once
// Asks the player for consent through the configured consent views, in a fixed order (legal first, then the
// advertising identifier), keeps the answers for the running process and tells the framework when they change.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/config.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::Consent {

struct ConsentTypeViewConfiguration {
    ConsentType consentType = ConsentType::None;
    std::string consentViewTypeName;  ///< Empty: this kind has no view.
    bool askForConsentAutomatically = false;
};

class ConsentConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "consent";
    std::optional<std::vector<ConsentTypeViewConfiguration>> consentTypeViewConfigurations;
};

class ConsentService : public CoreService, public virtual IConsentService {
public:
    static constexpr ConsentType ConsentPriority[] = {ConsentType::Legal, ConsentType::AdvertisingIdentifier};

    Engine::Event<ConsentType>& ConsentChanged() override { return consentChanged_; }
    Engine::Event<ConsentType, const std::string&, ConsentStatus>& ConsentStatusChanged() override {
        return consentStatusChanged_;
    }
    Engine::Event<const std::string&>& AskForConsentFailed() override { return askForConsentFailed_; }
    std::vector<Consent> GetConsents(ConsentType type) override;
    ConsentStatus GetConsentStatus(const std::string& serviceIdentifier) override;
    bool DidAskForConsent(ConsentType types) override;
    Engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType types) override;
    Engine::Task<ConsentViewResult> OpenConsentManagementAsync() override;
    ConsentType SupportedConsentTypes() const { return supportedConsentTypes_; }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    struct ViewInfo {
        const Engine::TypeInfo* consentViewType = nullptr;
        ConsentType consentType = ConsentType::None;
    };
    void BuildViewList();
    Engine::Task<void> AskAutomatically();
    void Apply(const std::vector<Consent>& answers);
    std::unique_ptr<IConsentView> CreateView(const Engine::TypeInfo& type);

    std::shared_ptr<ConsentConfigNode> configNode_;
    std::vector<std::pair<std::string, Consent>> consents_;  ///< By service id, in the order first stored.
    std::vector<ViewInfo> consentViewInfos_;
    ConsentType supportedConsentTypes_ = ConsentType::None;
    std::map<ConsentType, bool> didAskForConsent_;
    Engine::Event<ConsentType> consentChanged_;
    Engine::Event<ConsentType, const std::string&, ConsentStatus> consentStatusChanged_;
    Engine::Event<const std::string&> askForConsentFailed_;
};

}  // namespace Vantorel::Consent
