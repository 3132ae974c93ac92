#pragma once
// The application's store identifier and the privacy-policy and terms-of-service links for the device's
// language; and the device's language and region, read once before the first scene.

#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"

namespace Vantorel::Metadata {

class IApplicationMetadataService : public virtual ICoreService {
public:
    virtual const std::string& StoreApplicationIdentifier() const = 0;
    virtual std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const = 0;
    virtual std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const = 0;
};

struct LocalizedPrivacyPolicyUrls {
    std::string isoLanguageCode;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
};

/// "core_applicationMetadata".
class ApplicationMetadataConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "core_applicationMetadata";

    int32_t companyIndex = 0;
    bool useCustomUrls = false;
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
    std::string advertisingAttributionReportEndpoint;
    std::string appStoreId;
};

/// The device's language and region, as the device reported them before the first scene.
class SystemLocaleProvider {
public:
    static const Engine::Culture& CultureInfo();
    /// Two letters, upper case; empty when unknown.
    static const std::string& RegionInfo();
    static void Initialize();
    /// Forgets what was read, so that the next question reads the device again; for tests that share one process,
    /// whose start reads it only once.
    static void ForgetForTesting();
};

class ApplicationMetadataService : public CoreService, public IApplicationMetadataService {
public:
    static constexpr const char* MobileViewUrlSuffix = "?layout=mobile";

    const std::string& StoreApplicationIdentifier() const override { return appIdentifier_; }
    std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const override;
    std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const override;

    /// The application's identifier as the engine reports it; set by the program.
    static void SetApplicationIdentifier(std::string identifier);

protected:
    void OnInitialize() override;
    void OnDeinitialize() override {}

private:
    std::string Pick(bool privacy, bool mobile) const;

    std::shared_ptr<ApplicationMetadataConfigNode> configNode_;
    std::string appIdentifier_;
};

}  // namespace Vantorel::Metadata
