/*
 * Drives the attribution SDK through static Java calls and feeds its conversion callbacks back
 * into the service. OnInitialize sets up the SDK, and the actual start follows at once, after a
 * custom user id is set, or when consent changes, depending on the configuration and
 * HasRequiredConsents. The listener, the conversion data and the started flag belong to the
 * process, not to the service, so a restarted framework neither starts the SDK again nor loses the
 * data. Incoming conversion data is parsed, stored, mirrored into analytics properties and then
 * announced by event.
 */
#include "framework/services/attribution/apps_flyer_service.hpp"

#include "engine/content/resources.hpp"
#include "framework/ads/event_subscription.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "framework/services/plugins/firebase_messaging.hpp"

namespace Vantorel::Attribution {

namespace {
constexpr const char* kService = "AppsFlyerService";

// State that must outlive a service instance, since the SDK keeps running when the framework
// restarts. Flags kept in the service itself begin anew with each instance.
struct ProcessState {
    std::shared_ptr<Engine::BridgeProxy> listener;
    std::optional<ConversionData> conversionData;
    bool appsFlyerStarted = false;
};
ProcessState& Process() {
    static ProcessState state;
    return state;
}
Engine::BridgeClass Sdk() {
    return Engine::BridgeClass(AppsFlyerService::SdkClass);
}
// An argument that is not a string becomes an empty string, which the conversion handlers then
// treat like any other text.
std::string Text(const Engine::Variant& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}
}  // namespace

// Both key and value are escaped and written as strings, so numbers arrive quoted: {a: 1, b: 2}
// gives {"a":"1","b":"2"}. Keys come out in the map's sorted order, and an empty map gives {}.
std::string ToJson(const EventParameters& parameters) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        text += (first ? "\"" : ",\"") + Json::Escape(key) + "\":\"" + Json::Escape(value) + "\"";
        first = false;
    }
    return text + "}";
}

// Flattens one level of JSON: {"campaign":null,"af_status":"Organic"} yields only af_status. Parse
// errors thrown as std::exception become an empty result, so none of them escapes into the bridge
// callback.
std::optional<ConversionData> CallbackStringToDictionary(const std::string& text) {
    try {
        const auto tree = Json::GetPropertyTreeFromJson(text);
        // A tree laid out as a sequence has no keys to map, so it is refused like unreadable text.
        if (!tree || tree->HasSequentialLayout()) {
            return std::nullopt;
        }
        ConversionData data;
        for (const auto& [key, property] : tree->Properties()) {
            const auto* json = dynamic_cast<const JsonProperty*>(property.get());
            if (json && json->ObjectType() == JsonObjectType::Null) {
                continue;  // Null values are absent.
            }
            data[key] = property->Value();
        }
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void AppsFlyerService::ResetForTesting() {
    // Also drops the listener, so the next OnInitialize creates a new one.
    Process() = {};
}

void AppsFlyerService::OnInitialize() {
    auto config = Core::Config();
    // Without a configuration the node's defaults apply: automatic start, no custom user id
    // needed, and an empty devKey.
    configNode_ = config ? config->GetConfigNode<AppsFlyerConfigNode>(AppsFlyerConfigNode::Key)
                         : std::make_shared<AppsFlyerConfigNode>();
    auto& process = Process();
    // Created once per process. The callback finds the current service each time it fires, so the
    // same listener serves a later instance, and calls that arrive while there is no service are
    // ignored.
    if (!process.listener) {
        process.listener = std::make_shared<Engine::BridgeProxy>(
            ListenerInterface, [](const std::string& method, std::span<const Engine::Variant> arguments) {
                auto* service = Core::GetService<AppsFlyerService>();
                const std::string text = arguments.empty() ? std::string() : Text(arguments[0]);
                if (!service) {
                    return;
                }
                if (method == "onConversionDataSuccess") {
                    service->OnConversionDataSuccess(text);
                } else if (method == "onConversionDataFail") {
                    service->OnConversionDataFail(text);
                }
            });
    }
    const std::string package = "com.vantorel." + Engine::Resources::Variant();
    // Must come before the start below. It also hands over the listener, so conversion results
    // have a receiver from the beginning.
    Sdk().CallStatic("initSDK", configNode_->devKey, package, process.listener);
    Sdk().CallStatic("setIsDebug", configNode_->debugMode);
    Sdk().CallStatic("enableTCFDataCollection", true);
    // When a custom user id is required, the start is left to SetCustomUserId. With
    // startAutomatically off, a caller has to invoke StartAttributionProvider.
    if (configNode_->startAutomatically && !configNode_->startRequiresCustomUserId) {
        StartAttributionProvider();
    }
}

// Leaves the process state alone: appsFlyerStarted stays set, so the next instance does not start
// the SDK a second time.
void AppsFlyerService::OnDeinitialize() {
    if (auto* consent = Core::GetService<Consent::IConsentService>()) {
        consent->ConsentChanged().Remove(*this, &AppsFlyerService::OnConsentChanged);
    }
    waitingForConsent_ = false;
}

// The test is whether the player has answered, not whether the answer was yes: a denied
// advertising id reaches the default branch and returns true. Without a consent service the result
// is false, so the SDK does not start.
bool AppsFlyerService::HasRequiredConsents() {
    auto* consent = Core::GetService<Consent::IConsentService>();
    if (!consent || !consent->DidAskForConsent(Consent::ConsentType::All)) {
        return false;
    }
    switch (Consent::AdvertisingIdStatus(consent)) {
        case Consent::ConsentStatus::Unknown:
            return false;
        // An unavailable status will not turn into an answer by waiting, so the start goes ahead
        // with a warning.
        case Consent::ConsentStatus::Unavailable:
            Log::WarningFormat(
                "{0} :: {1} :: Advertising ID Consent Status Unavailable. Check Consent Service configuration "
                "AppsFlyer "
                "required Advertising Id consent for proper working.",
                kService, "HasRequiredConsents");
            return true;
        default:
            return true;
    }
}

// Can be called repeatedly. It returns if the process has already started the SDK, and without the
// needed consents it subscribes once and lets OnConsentChanged call it again.
void AppsFlyerService::StartAttributionProvider() {
    if (Process().appsFlyerStarted) {
        return;
    }
    if (!HasRequiredConsents()) {
        // waitingForConsent_ prevents a second subscription when several callers ask for a start
        // before the player has answered.
        if (auto* consent = Core::GetService<Consent::IConsentService>(); consent && !waitingForConsent_) {
            waitingForConsent_ = true;
            consent->ConsentChanged().Add(*this, &AppsFlyerService::OnConsentChanged);
        }
        return;
    }
    Log::InfoFormat("{0} :: {1}", kService, "StartAttributionProvider");
    // Set before the SDK calls and the event, so a handler that calls this method again returns at
    // once.
    Process().appsFlyerStarted = true;
    auto* analytics = Core::GetService<Firebase::IFirebaseService>();
    // The analytics app-instance id serves as the user id only if no custom one was set or is
    // required. It arrives asynchronously, so it may still be empty, and then no id is sent.
    if (!hasCustomUserId_ && !configNode_->startRequiresCustomUserId && analytics &&
        !analytics->AppInstanceId().empty()) {
        Sdk().CallStatic("setCustomerUserId", analytics->AppInstanceId());
    }
    isAttributionProviderStarted_ = true;
    // Comes after the user id, so the SDK already knows it when it starts.
    Sdk().CallStatic("startSDK");
    if (auto* messaging = Core::GetService<Firebase::IFirebaseMessagingService>()) {
        // A token already known is passed on now. Otherwise the handler forwards it as soon as
        // messaging reports one.
        if (!messaging->PushToken().empty()) {
            Sdk().CallStatic("updateServerUninstallToken", messaging->PushToken());
        } else {
            Subscribe(messaging->TokenReceived(), *this,
                      [](const std::string& token) { Sdk().CallStatic("updateServerUninstallToken", token); });
        }
    }
    if (!configNode_->useAdRevenueConnector) {
        Log::WarningFormat(
            "{0} :: {1} :: Ad Revenue Connector will not be initialized, because Ad Revenue Connector is turned off in "
            "Config Node.",
            kService, "InitAppsFlyerAdRevenueConnector");
    } else {
        Sdk().CallStatic("startAdRevenue", configNode_->adRevenueConnectorSandbox);
    }
    // Raised last, so listeners find the SDK running and IsAttributionProviderStarted() true.
    attributionProviderStarted_.Raise();
}

// The kind of change is ignored, because HasRequiredConsents reads the whole state afresh. While
// an answer is still missing, the subscription stays for the next change.
void AppsFlyerService::OnConsentChanged(Consent::ConsentType) {
    if (HasRequiredConsents()) {
        if (auto* consent = Core::GetService<Consent::IConsentService>()) {
            consent->ConsentChanged().Remove(*this, &AppsFlyerService::OnConsentChanged);
        }
        // Cleared together with the subscription, so the flag keeps matching whether the handler
        // is attached.
        waitingForConsent_ = false;
        StartAttributionProvider();
    }
}

void AppsFlyerService::SetCustomUserId(const std::string& id) {
    // Remembered so that a later start does not overwrite this id with the analytics one.
    hasCustomUserId_ = true;
    Sdk().CallStatic("setCustomerUserId", id);
    // configNode_ is null until OnInitialize has run. An id set before that still reaches the SDK
    // but starts nothing.
    if (configNode_ && configNode_->startAutomatically && configNode_->startRequiresCustomUserId) {
        StartAttributionProvider();
    }
}

std::string AppsFlyerService::UniqueDeviceId() {
    return Sdk().CallStatic<std::string>("getAppsFlyerId");
}

// Points into the process state, so data received before a framework restart is still returned.
// Newer conversion data replaces the contents behind the pointer, so copy what must stay
// unchanged.
const ConversionData* AppsFlyerService::GetConversionData() const {
    return Process().conversionData ? &*Process().conversionData : nullptr;
}

void AppsFlyerService::SendEvent(const std::string& name) {
    // The Java call takes two arguments, and the empty Variant fills the place where the other
    // overload passes JSON text.
    Sdk().CallStatic("sendEvent", name, Engine::Variant());
}

void AppsFlyerService::SendEvent(const std::string& name, const EventParameters& parameters) {
    Sdk().CallStatic("sendEvent", name, ToJson(parameters));
}

void AppsFlyerService::LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation,
                                    double revenue, const std::string& currency, const EventParameters& parameters) {
    if (configNode_ && !configNode_->useAdRevenueConnector) {
        Log::WarningFormat(
            "{0} :: {1} :: AppsFlyer will not log ad revenue, because Ad Revenue Connector is turned off in Config "
            "Node.",
            kService, "LogAdRevenue");
        return;
    }
    // The SDK's numbers differ from the enum's own, so a plain cast would be wrong: LevelPlay is 0
    // in AdRevenueMediation but is sent as 2.
    int64_t sdkMediation = 0;
    switch (mediation) {
        case AdRevenueMediation::LevelPlay:
            sdkMediation = 2;
            break;
        case AdRevenueMediation::AppLovinMax:
            sdkMediation = 3;
            break;
        case AdRevenueMediation::Custom:
            sdkMediation = 12;
            break;
        case AdRevenueMediation::Direct:
            sdkMediation = 13;
            break;
        // Other, and any value added to the enum without a case here, is logged and not sent.
        default:
            Log::WarningFormat("{0} :: {1} :: AppsFlyer will not log ad revenue for mediation type other.", kService,
                               "LogAdRevenue");
            return;
    }
    Sdk().CallStatic("logAdRevenue", monetizationNetwork, sdkMediation, revenue, currency, ToJson(parameters));
}

void AppsFlyerService::SetAdditionalData(const EventParameters& data) {
    Sdk().CallStatic("setAdditionalData", ToJson(data));
}

// Without an analytics service the property is dropped and nothing is queued for later.
void AppsFlyerService::SetAnalyticsProperty(const std::string& name, const std::string& value) {
    if (auto* analytics = Core::GetService<Firebase::IFirebaseService>()) {
        analytics->SetUserPropertyString(name, value);
    }
}

void AppsFlyerService::OnConversionDataSuccess(const std::string& text) {
    Log::InfoFormat("{0} :: {1} :: conversionData={2}", kService, "OnConversionDataSuccess", text);
    auto parsed = CallbackStringToDictionary(text);
    if (!parsed) {
        Log::WarningFormat("{0} :: {1} :: Exception while parsing conversion data={2}", kService,
                           "OnConversionDataSuccess", "not a JSON object");
        // Unreadable text counts as a failure only if nothing was received before. Otherwise the
        // earlier data stays, the status becomes Received and the event is raised with that data.
        if (!Process().conversionData) {
            conversionDataStatus_ = ConversionStatus::Failed;
            conversionDataFailed_.Raise("not a JSON object");
            return;
        }
    } else {
        Process().conversionData = *parsed;
        // With af_status "Non-organic" and media_source "net_a", ad_network becomes "net_a". Any
        // other status, or a missing media_source, gives "organic", and without af_status the
        // property is not touched.
        if (auto status = parsed->find("af_status"); status != parsed->end()) {
            const auto source = parsed->find("media_source");
            SetAnalyticsProperty("ad_network", status->second == "Non-organic" && source != parsed->end()
                                                   ? source->second
                                                   : std::string("organic"));
        }
        if (auto campaign = parsed->find("campaign"); campaign != parsed->end()) {
            SetAnalyticsProperty("campaign", campaign->second);
        }
    }
    conversionDataStatus_ = ConversionStatus::Received;
    // The optional is filled here in every case: it was either assigned just above or found set by
    // the check that would have returned. The status is updated first, so handlers see both in
    // agreement.
    conversionDataReceived_.Raise(*Process().conversionData);
}

// Conversion data from an earlier success is kept, so GetConversionData can still return it while
// the status says Failed.
void AppsFlyerService::OnConversionDataFail(const std::string& error) {
    Log::InfoFormat("{0} :: {1} :: error={2}", kService, "OnConversionDataFail", error);
    SetAnalyticsProperty("ad_network", "unknown");
    conversionDataStatus_ = ConversionStatus::Failed;
    conversionDataFailed_.Raise(error);
}

}  // namespace Vantorel::Attribution

ENGINE_TYPE(Vantorel::Attribution::IAttributionService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute(),
                       Vantorel::ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::Attribution::AppsFlyerConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(devKey, startAutomatically, startRequiresCustomUserId, useAdRevenueConnector, debugMode,
                   adRevenueConnectorSandbox));
// The order matters because OnInitialize may start the SDK directly, and that reads consent, the
// analytics id and the push token. None of the three is required, so each lookup is checked for
// null.
ENGINE_TYPE(Vantorel::Attribution::AppsFlyerService, Vantorel::CoreService,
            INTERFACES(Vantorel::Attribution::IAttributionService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Consent.IConsentService",
                                                                   "Vantorel.Firebase.IFirebaseService",
                                                                   "Vantorel.Firebase.IFirebaseMessagingService"})));
