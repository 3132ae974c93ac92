#pragma once
// The attribution service: starts the attribution SDK once the player has been asked for consent (legal and
// advertising identifier), sets the user id, forwards events and ad revenue, and hands out the install's conversion
// data, whose source also becomes two analytics user properties.

#include <memory>
#include <string>

#include "engine/sdk/bridge.hpp"
#include "framework/core/config.hpp"
#include "framework/services/attribution/attribution_contracts.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::Attribution {

class AppsFlyerConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* Key = "appsFlyer";
    std::string devKey;
    bool startAutomatically = true;
    bool startRequiresCustomUserId = false;
    bool useAdRevenueConnector = true;
    bool debugMode = false;
    bool adRevenueConnectorSandbox = false;
};

/// Text keys and values as the SDK's JSON text; for the bridge, which carries no maps.
std::string ToJson(const EventParameters& parameters);
/// The SDK's conversion text as a map; nothing when it is no JSON object.
std::optional<ConversionData> CallbackStringToDictionary(const std::string& text);

class AppsFlyerService : public CoreService, public virtual IAttributionService {
public:
    static constexpr const char* SdkClass = "com.vantorel.appsflyer.AppsFlyerAgent";
    static constexpr const char* ListenerInterface = "com.vantorel.appsflyer.ConversionListener";

    Engine::Event<const ConversionData&>& ConversionDataReceived() override { return conversionDataReceived_; }
    Engine::Event<const std::string&>& ConversionDataFailed() override { return conversionDataFailed_; }
    Engine::Event<>& AttributionProviderStarted() override { return attributionProviderStarted_; }
    ConversionStatus ConversionDataStatus() const override { return conversionDataStatus_; }
    bool IsAttributionProviderStarted() const override { return isAttributionProviderStarted_; }
    std::string UniqueDeviceId() override;
    const ConversionData* GetConversionData() const override;
    void StartAttributionProvider() override;
    void SetCustomUserId(const std::string& id) override;
    void SendEvent(const std::string& name) override;
    void SendEvent(const std::string& name, const EventParameters& parameters) override;
    void LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation, double revenue,
                      const std::string& currency, const EventParameters& parameters) override;
    void SetAdditionalData(const EventParameters& data) override;

    void OnConversionDataSuccess(const std::string& text);
    void OnConversionDataFail(const std::string& error);
    /// Forgets the process-wide start, as a fresh process would; for tests.
    static void ResetForTesting();

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    bool HasRequiredConsents();
    void OnConsentChanged(Consent::ConsentType type);
    void SetAnalyticsProperty(const std::string& name, const std::string& value);

    std::shared_ptr<AppsFlyerConfigNode> configNode_;
    bool hasCustomUserId_ = false;
    bool isAttributionProviderStarted_ = false;
    bool waitingForConsent_ = false;
    ConversionStatus conversionDataStatus_ = ConversionStatus::Unspecified;
    Engine::Event<const ConversionData&> conversionDataReceived_;
    Engine::Event<const std::string&> conversionDataFailed_;
    Engine::Event<> attributionProviderStarted_;
};

}  // namespace Vantorel::Attribution
