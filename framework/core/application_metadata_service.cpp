/*
 * Answers the store identifier and the privacy and terms links, choosing a link by the system's
 * language. The language and region are process-wide state, read once at code load, or by the
 * first question after they were forgotten. A service copies the identifier and fetches its config
 * node while it initializes, and builds each link afresh when asked.
 */
#include "framework/core/application_metadata_service.hpp"

#include <algorithm>

#include "engine/device/device.hpp"
#include "engine/scene/loop.hpp"
#include "framework/core/core.hpp"

namespace Vantorel::Metadata {
namespace {

// Null stands for an unknown or invariant language; `CultureInfo` then answers with the invariant
// culture.
const Engine::Culture* culture = nullptr;
std::string region;
bool localeRead = false;  // Set by Initialize, which the program's start runs before anything asks.
std::string applicationIdentifier = "com.vantorel.game";

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

const Engine::Culture& SystemLocaleProvider::CultureInfo() {
    if (!localeRead) {
        Initialize();
    }
    return culture ? *culture : Engine::Culture::Invariant();
}

const std::string& SystemLocaleProvider::RegionInfo() {
    if (!localeRead) {
        Initialize();
    }
    return region;
}

void SystemLocaleProvider::Initialize() {
    // Marked as read even when the engine knows neither language nor region, so an unknown locale
    // is not looked up again with each question.
    localeRead = true;
    // The desktop's locale stands in for the phone's: its language and region, when the engine knows them.
    const Engine::Culture& system = Engine::Culture::System();
    if (!system.IsInvariant()) {
        culture = &system;
    }
    const std::string country = Engine::Device::Region();
    if (!country.empty()) {
        region = country;
    }
}

void SystemLocaleProvider::ForgetForTesting() {
    culture = nullptr;
    region.clear();
    localeRead = false;
}

// Must run before the service initializes: `OnInitialize` takes a copy, and a later call does not
// reach a service that already has one.
void ApplicationMetadataService::SetApplicationIdentifier(std::string identifier) {
    applicationIdentifier = std::move(identifier);
}

void ApplicationMetadataService::OnInitialize() {
    appIdentifier_ = applicationIdentifier;
    if (const auto config = Core::Config()) {
        configNode_ = config->GetConfigNode<ApplicationMetadataConfigNode>(ApplicationMetadataConfigNode::ConfigKey);
    }
}

// The general link is the fallback, and the first localized entry for the language replaces it.
// Both codes are lowered, so an entry "DE" serves the language "de". Without a config node the
// base link is empty.
std::string ApplicationMetadataService::Pick(bool privacy, bool mobile) const {
    std::string link;
    if (configNode_) {
        link = privacy ? configNode_->privacyPolicyUrl : configNode_->termsOfServiceUrl;
        if (!configNode_->localizedUrls.empty()) {
            const std::string code = Lower(SystemLocaleProvider::CultureInfo().Language());
            const auto found = std::ranges::find_if(
                configNode_->localizedUrls, [&](const auto& entry) { return Lower(entry.isoLanguageCode) == code; });
            if (found != configNode_->localizedUrls.end()) {
                // The matching entry wins as a whole: a link it leaves empty comes back empty, not
                // as the general one.
                link = privacy ? found->privacyPolicyUrl : found->termsOfServiceUrl;
            }
        }
    }
    return mobile ? link + MobileViewUrlSuffix : link;
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl(bool shouldGetMobileView) const {
    return Pick(true, shouldGetMobileView);
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl(bool shouldGetMobileView) const {
    return Pick(false, shouldGetMobileView);
}

}  // namespace Vantorel::Metadata

// Reading here leaves the lazy reads above with work only after `ForgetForTesting`.
ENGINE_ON_LOAD(Engine::LoadStage::CodeLoaded) {
    Vantorel::Metadata::SystemLocaleProvider::Initialize();
}

ENGINE_TYPE(Vantorel::Metadata::IApplicationMetadataService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService), ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute{}));
ENGINE_TYPE(Vantorel::Metadata::LocalizedPrivacyPolicyUrls, Engine::NoBase,
            FIELDS(isoLanguageCode, privacyPolicyUrl, termsOfServiceUrl));
ENGINE_TYPE(Vantorel::Metadata::ApplicationMetadataConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(companyIndex, useCustomUrls, termsOfServiceUrl, privacyPolicyUrl, localizedUrls,
                   advertisingAttributionReportEndpoint, appStoreId));
ENGINE_TYPE(Vantorel::Metadata::ApplicationMetadataService, Vantorel::CoreService,
            INTERFACES(Vantorel::Metadata::IApplicationMetadataService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
