/*
 * Connects the game to the Facebook SDK through a Java bridge class. OnInitialize subscribes to
 * consent changes and may start the SDK, and a later consent answer can start it too. The SDK
 * reports back through a listener proxy, and OnInitComplete then forwards consent, activates the
 * app and empties the event queue before it announces readiness. App events that arrive earlier
 * wait in that queue, while purchases, login, sharing and other calls are refused with a warning.
 * Calls that expect an answer go through Request, whose raw JSON is turned by Fill into a typed
 * result.
 */
#include "framework/services/facebook/facebook_service.hpp"

#include "engine/core/format.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"
#include "framework/services/attribution/apps_flyer_service.hpp"

namespace Vantorel::Facebook {

namespace {
constexpr const char* kService = "FacebookService";
Engine::BridgeClass Sdk() {
    return Engine::BridgeClass(FacebookService::SdkClass);
}
// A variant that holds anything other than a string reads as an empty string instead of throwing,
// so an answer of an unexpected type still reaches the handler.
std::string Text(const Engine::Variant& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}
// Widens the float to double for the bridge; a missing value becomes a default-constructed
// Variant, which keeps "no value" distinct from 0.
Engine::Variant Value(std::optional<float> value) {
    return value ? Engine::Variant(static_cast<double>(*value)) : Engine::Variant();
}
// A null pointer gives an empty string, not a JSON object, so "no parameters" and "an empty map"
// take different paths.
std::string Json(const EventParameters* parameters) {
    return parameters ? Attribution::ToJson(*parameters) : std::string();
}
// Copies the top-level properties of the answer into ResultDictionary, then derives the common
// fields from them. For {"cancelled":"true","postId":"7"} it sets Cancelled to true, leaves Error
// empty and keeps postId for the caller to pick out.
void Fill(Result& result, const std::string& raw) {
    // Stored before parsing, so the text is still available for logging when it turns out not to
    // be JSON. The exception is swallowed below and the fields are then derived from whatever was
    // read up to that point.
    result.RawResult = raw;
    try {
        const auto tree = Vantorel::Json::GetPropertyTreeFromJson(raw);
        for (const auto& [key, property] : tree->Properties()) {
            result.ResultDictionary[key] = property->Value();
        }
    } catch (const std::exception&) {
    }
    result.Error = result.ResultDictionary.contains("error") ? result.ResultDictionary["error"] : "";
    // The comparison is exact, so "True" or "1" would not count as cancelled. Indexing the map
    // also adds an empty "cancelled" entry when the answer had none, so the dictionary may hold
    // keys that the SDK never sent.
    result.Cancelled = result.ResultDictionary["cancelled"] == "true";
}
}  // namespace

std::string Result::ToString() const {
    return Engine::Format("{0} :: Error={1}, Cancelled={2}\nRawResult:\n{3}\n", "Result", Error, Cancelled, RawResult);
}
std::string LoginResult::ToString() const {
    return Engine::Format("LoginResult :: IsLoggedIn={0}, UserId={1}, ExpirationDate={2}, Error={3}, Cancelled={4}",
                          IsLoggedIn, UserId, ExpirationTime, Error, Cancelled);
}
std::string GraphApiResult::ToString() const {
    return Engine::Format("{0} :: HasTexture={1}\n{2}", "GraphApiResult", HasTexture, Result::ToString());
}
std::string ShareResult::ToString() const {
    return "ShareResult :: PostId=" + PostId + "\n" + Result::ToString();
}
std::string InviteResult::ToString() const {
    std::string recipients;
    for (const auto& r : Recipients) {
        // The separator goes in front of an entry once the text is non-empty, so "a" and "b" give
        // "a,b" with no trailing comma.
        recipients += (recipients.empty() ? "" : ",") + r;
    }
    return Engine::Format("{0} :: RequestId={1}, Recipients={2}\n{3}", "InviteResult", RequestId, recipients,
                          Result::ToString());
}

void FacebookService::OnInitialize() {
    auto config = Core::Config();
    // With no configuration at all a default node is used, because InitializeSdk and
    // OnConsentChanged read configNode_ without a null check.
    configNode_ = config ? config->GetConfigNode<FacebookConfigNode>(FacebookConfigNode::Key)
                         : std::make_shared<FacebookConfigNode>();
    // Subscribing comes before the start check below, so when consent is still unknown the later
    // answer reaches OnConsentChanged and can start the SDK from there.
    if (auto* consent = Core::GetService<Consent::IConsentService>()) {
        consent->AskForConsentFailed().Add(*this, &FacebookService::OnConsentFailed);
        consent->ConsentChanged().Add(*this, &FacebookService::OnConsentChanged);
    }
    if (!IsSdkInitialized() && configNode_->initializeAutomatically && HasAdvertisingIdConsents()) {
        InitializeSdk();
    }
}

void FacebookService::OnDeinitialize() {
    if (auto* consent = Core::GetService<Consent::IConsentService>()) {
        consent->AskForConsentFailed().Remove(*this, &FacebookService::OnConsentFailed);
        consent->ConsentChanged().Remove(*this, &FacebookService::OnConsentChanged);
    }
}

// Tells whether the advertising-identifier question is settled, not whether it was granted.
// Unknown holds the start back; Denied lets the SDK start, and ForwardAdvertisingIdConsent then
// passes the refusal on.
bool FacebookService::HasAdvertisingIdConsents() {
    switch (Consent::AdvertisingIdStatus(Core::GetService<Consent::IConsentService>())) {
        case Consent::ConsentStatus::Unknown:
            return false;
        case Consent::ConsentStatus::Unavailable:
            Log::WarningFormat(
                "{0} :: {1} :: Advertising ID Consent Status Unavailable. Check Consent Service configuration, "
                "Facebook "
                "required Advertising Id consent for proper working.",
                kService, "HasAdvertisingIdConsents");
            return true;
        default:
            return true;
    }
}

bool FacebookService::IsSdkInitialized() {
    // The class check comes first and short-circuits, so no static call is made on a class that is
    // absent from the build. The state is asked from the SDK each time, not kept in a field.
    return Engine::Bridge::HasClass(SdkClass) && Sdk().CallStatic<bool>("IsInitialized");
}

bool FacebookService::IsLoggedIn() {
    return IsSdkInitialized() && Sdk().CallStatic<bool>("IsLoggedIn");
}

void FacebookService::InitializeSdk() {
    // Init answers through the listener, so there is a span in which the SDK is not yet
    // initialised but has been asked to start. initStarted_ covers that span and stops a second
    // Init, for example from a consent change.
    if (IsSdkInitialized() || initStarted_) {
        return;
    }
    initStarted_ = true;
    // The lambda holds a raw this, and the proxy may be called after the service is gone. The
    // shared life token outlives the service, so it is checked before any member is touched.
    auto life = Life();
    listener_ = std::make_shared<Engine::BridgeProxy>(
        ListenerInterface, [this, life](const std::string& method, std::span<const Engine::Variant> arguments) {
            if (!life->alive) {
                return;
            }
            if (method == "OnInitComplete") {
                OnInitComplete();
            } else if (method == "OnHideUnity" && !arguments.empty()) {
                // An argument that is not a bool counts as false. True means the game is being
                // covered and raises viewWillShow_; false raises viewClosed_.
                const bool hidden = std::get_if<bool>(&arguments[0]) && std::get<bool>(arguments[0]);
                Log::InfoFormat("{0} :: {1}", kService, hidden);
                (hidden ? viewWillShow_ : viewClosed_).Raise();
            }
        });
    // The arguments are positional and must keep the order that the Java Init method expects, with
    // the listener last.
    Sdk().CallStatic("Init", configNode_->appId, configNode_->clientToken, configNode_->cookie,
                     Log::CanDisplayLog(Log::Severity::Info), configNode_->status, configNode_->xfbml, true,
                     std::string("en_US"), listener_);
}

// The order matters: consent settings reach the SDK before ActivateApp and before the first queued
// event, and subscribers of sdkInitialized_ run last, when the backlog has already been handed
// over.
void FacebookService::OnInitComplete() {
    Log::InfoFormat("{0} :: {1}", kService, "OnInitComplete");
    initStarted_ = false;
    ForwardLegalConsent();
    ForwardAdvertisingIdConsent();
    Sdk().CallStatic("ActivateApp");
    while (!eventsQueue_.empty()) {
        // The event is moved out and popped before it is sent, so the queue never holds an event
        // that is already on its way. Events leave in the order they were logged.
        auto event = std::move(eventsQueue_.front());
        eventsQueue_.pop_front();
        Sdk().CallStatic("LogAppEvent", event.eventName, Value(event.eventValue),
                         Json(event.parameters ? &*event.parameters : nullptr));
    }
    sdkInitialized_.Raise();
}

void FacebookService::ForwardLegalConsent() {
    const auto status = Consent::LegalStatus(Core::GetService<Consent::IConsentService>(), UsercentricsServiceId);
    Log::InfoFormat("{0} :: {1} :: {2}", kService, "SetLegalConsent", Consent::ToString(status));
    // Anything but Granted, including Unknown and Unavailable, turns automatic event logging off.
    // OnConsentChanged runs this again when the legal answer changes later.
    if (status == Consent::ConsentStatus::Granted) {
        Sdk().CallStatic("SetDataProcessingOptions", std::string());
        Sdk().CallStatic("SetAutoLogAppEventsEnabled", true);
    } else {
        Sdk().CallStatic("SetAutoLogAppEventsEnabled", false);
    }
}

void FacebookService::ForwardAdvertisingIdConsent() {
    const auto status = Consent::AdvertisingIdStatus(Core::GetService<Consent::IConsentService>());
    Log::InfoFormat("{0} :: {1} :: {2}", kService, "SetAdvertisingIdConsent", Consent::ToString(status));
    // Unlike the legal consent, an undecided status sends nothing here, so the SDK keeps its own
    // tracking setting until there is a clear yes or no.
    if (status == Consent::ConsentStatus::Granted) {
        Sdk().CallStatic("SetAdvertiserTrackingEnabled", true);
    } else if (status == Consent::ConsentStatus::Denied) {
        Sdk().CallStatic("SetAdvertiserTrackingEnabled", false);
    }
}

void FacebookService::OnConsentChanged(Consent::ConsentType type) {
    // With the SDK running, a legal change is passed on at once. Before that it needs no handling,
    // since OnInitComplete reads the current status itself.
    if (IsSdkInitialized()) {
        if (type == Consent::ConsentType::Legal) {
            ForwardLegalConsent();
        }
        return;
    }
    if (type == Consent::ConsentType::AdvertisingIdentifier && configNode_->initializeAutomatically &&
        HasAdvertisingIdConsents()) {
        InitializeSdk();
    }
}

void FacebookService::OnConsentFailed(const std::string& error) {
    Log::InfoFormat("{0} :: {1} :: {2}", kService, "ConsentFailed", error);
}

// Sends the event now or keeps it for OnInitComplete. The operation name appears only in the
// warning. The queue lives in memory and has no size limit, so events still waiting when the
// process ends are lost.
void FacebookService::SendOrQueue(const char* operation, FbEvent event) {
    if (IsSdkInitialized()) {
        Sdk().CallStatic("LogAppEvent", event.eventName, Value(event.eventValue),
                         Json(event.parameters ? &*event.parameters : nullptr));
        return;
    }
    Log::WarningFormat("{0} :: {1} :: {2}", kService, operation, FacebookNotInitializedMessage);
    eventsQueue_.push_back(std::move(event));
}

// Guard for calls that are not worth replaying later. When it returns false the caller drops the
// request, and the user's callback is not invoked.
bool FacebookService::RequireInitialized(const char* operation) {
    if (IsSdkInitialized()) {
        return true;
    }
    Log::WarningFormat("{0} :: {1} :: {2}", kService, operation, FacebookNotInitializedMessage);
    return false;
}

void FacebookService::LogEvent(const std::string& name, std::optional<float> valueToSum,
                               const EventParameters* parameters) {
    // The parameters are copied into the event, because it may sit in the queue long after the
    // caller's map has gone. The value comes last in FbEvent although it is the second argument
    // here.
    SendOrQueue("LogEvent", {name, parameters ? std::optional(*parameters) : std::nullopt, valueToSum});
}

void FacebookService::LogPurchase(float amount, const std::string& currency, const EventParameters* parameters) {
    if (RequireInitialized("LogPurchase")) {
        Sdk().CallStatic("LogPurchase", static_cast<double>(amount), currency, Json(parameters));
    }
}

void FacebookService::LogLevelEvent(int level) {
    // Level 12 is sent as the parameter fb_level="12"; the empty braces leave the event without a
    // value.
    SendOrQueue("LogLevelEvent",
                {"fb_mobile_level_achieved", EventParameters{{"fb_level", std::to_string(level)}}, {}});
}

void FacebookService::LogCompletedTutorial(const std::string& contentId, bool success) {
    SendOrQueue("LogCompletedTutorial",
                {"fb_mobile_tutorial_completion",
                 EventParameters{{"fb_content_id", contentId}, {"fb_success", success ? "1" : "0"}},
                 {}});
}

void FacebookService::LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType, float total) {
    // The total travels as the event's value, not as one of its parameters.
    SendOrQueue("LogSpentCreditsEvent",
                {"fb_mobile_spent_credits",
                 EventParameters{{"fb_content_id", contentId}, {"fb_content_type", contentType}}, total});
}

void FacebookService::Request(const char* method, std::vector<Engine::Variant> arguments,
                              std::function<void(const std::string&)> handle) {
    auto proxy = std::make_shared<Engine::BridgeProxy>(
        ListenerInterface, [handle](const std::string& name, std::span<const Engine::Variant> answer) {
            // Other listener methods are ignored, since this proxy shares its interface with the
            // start-up listener. An answer without arguments is handed on as an empty string.
            if (name == "OnResult" && handle) {
                handle(answer.empty() ? std::string() : Text(answer[0]));
            }
        });
    // The listener is appended after the caller's arguments, so a Java method called this way must
    // take it as its last parameter.
    arguments.push_back(Engine::Variant(Engine::Ref<Engine::Object>(proxy.get())));
    Engine::Bridge::CallStatic(SdkClass, method, arguments);
}

void FacebookService::FacebookLogin(const std::vector<std::string>& permissions,
                                    std::function<void(const LoginResult&)> callback, bool readPermission) {
    if (!RequireInitialized("FacebookLogin")) {
        return;
    }
    std::string list;
    for (const auto& p : permissions) {
        list += (list.empty() ? "" : ",") + p;
    }
    // The permissions cross the bridge as one comma-separated string: "email" and "user_friends"
    // become "email,user_friends".
    Request(readPermission ? "LogInWithReadPermissions" : "LogInWithPublishPermissions", {list},
            [this, callback](const std::string& raw) {
                LoginResult result;
                Fill(result, raw);
                // Asked from the SDK and not read from the answer, so the flag shows the session's
                // real state even when the login was cancelled or failed.
                result.IsLoggedIn = IsLoggedIn();
                result.UserId = result.ResultDictionary["user_id"];
                if (callback) {
                    callback(result);
                }
            });
}

void FacebookService::FacebookLogout() {
    if (RequireInitialized("FacebookLogout")) {
        Sdk().CallStatic("LogOut");
    }
}

void FacebookService::GraphApiCall(const std::string& query, HttpMethod method, const EventParameters& formData,
                                   std::function<void(const GraphApiResult&)> callback) {
    if (!RequireInitialized("GraphApiCall")) {
        return;
    }
    // The HTTP method is sent as its number, so Post arrives as 1.
    Request("API", {query, static_cast<int64_t>(method), Attribution::ToJson(formData)},
            [callback](const std::string& raw) {
                GraphApiResult result;
                Fill(result, raw);
                if (callback) {
                    callback(result);
                }
            });
}

void FacebookService::ShareLink(const std::string& link, std::function<void(const ShareResult&)> callback) {
    if (!RequireInitialized("ShareLink")) {
        return;
    }
    Request("ShareLink", {link}, [callback](const std::string& raw) {
        ShareResult result;
        Fill(result, raw);
        result.PostId = result.ResultDictionary["postId"];
        if (callback) {
            callback(result);
        }
    });
}

void FacebookService::Invite(const std::string& message, std::function<void(const InviteResult&)> callback) {
    if (!RequireInitialized("Invite")) {
        return;
    }
    Request("AppRequest", {message}, [callback](const std::string& raw) {
        InviteResult result;
        Fill(result, raw);
        result.RequestId = result.ResultDictionary["request"];
        if (callback) {
            callback(result);
        }
    });
}

}  // namespace Vantorel::Facebook

// The fields are listed by name, so a renamed or added configuration member has to be changed here
// as well.
ENGINE_TYPE(Vantorel::Facebook::FacebookConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(appId, displayName, clientToken, initializeAutomatically, cookie, status, xfbml,
                   enableContentProvider));
ENGINE_TYPE(Vantorel::Facebook::IFacebookService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute()));
// The consent service is ordered before this one but is not required, which matches the null
// checks in OnInitialize. It is named by a string, so the compiler will not catch a rename.
ENGINE_TYPE(Vantorel::Facebook::FacebookService, Vantorel::CoreService,
            INTERFACES(Vantorel::Facebook::IFacebookService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Consent.IConsentService"})));
