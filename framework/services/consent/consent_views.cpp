/*
 * Connects the consent views and the advertising id service to Android plug-ins through bridge
 * proxies. Each request creates a completion source, passes a listener to the plug-in and awaits
 * the task until a callback completes it. The legal view parses a JSON answer into one consent per
 * service. The advertising identifier view draws nothing and turns the device setting, fetched by
 * AdvertisingIdService, into a single consent. That service also shares one request between
 * overlapping callers and caches the status for later reads.
 */
#include "framework/services/consent/consent_views.hpp"

#include <stdexcept>

#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Consent {

namespace {
// A value of another type gives an empty string instead of an exception, so an odd callback
// argument cannot throw here.
std::string Text(const Engine::Variant& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}
// Anything but a true bool counts as false.
bool Flag(const Engine::Variant& value) {
    const auto* flag = std::get_if<bool>(&value);
    return flag && *flag;
}
}  // namespace

// Builds one legal consent per list entry. A status of "true" becomes Granted and any other value
// Denied. One entry without an id or status throws, so a partly readable answer is not used at
// all.
std::vector<Consent> ParseUsercentricsAnswer(const std::string& json, bool* shouldCollectConsent) {
    // The reader is lenient with text that stops early; a cut-off answer must not pass for an empty one.
    const auto end = json.find_last_not_of(" \t\r\n");
    // Trailing white space is ignored, and empty or blank text gives npos. Text cut off as
    // {"consents":[ ends in '[' and throws, while {} passes and yields no consents.
    if (end == std::string::npos || json[end] != '}') {
        throw InvalidJsonFormatException("The consent answer is not a complete object");
    }
    const auto tree = Json::GetPropertyTreeFromJson(json);
    if (!tree) {
        throw InvalidJsonFormatException("No answer");
    }
    std::vector<Consent> consents;
    // Optional output, written only when the caller passes a pointer; a missing property counts as
    // false.
    if (shouldCollectConsent) {
        const auto flag = tree->GetProperty("shouldCollectConsent");
        *shouldCollectConsent = flag && flag->Value() == "true";
    }
    // An answer without a consent list has no answers.
    if (const auto list = tree->GetPropertyTree("consents")) {
        for (const auto& [index, entry] : list->PropertyTrees()) {
            const auto id = entry->GetProperty("templateId");
            const auto status = entry->GetProperty("status");
            if (!id || !status) {
                throw InvalidJsonFormatException("A consent without its service id or status");
            }
            consents.emplace_back(ConsentType::Legal, id->Value(),
                                  status && status->Value() == "true" ? ConsentStatus::Granted : ConsentStatus::Denied);
        }
    }
    return consents;
}

Engine::Task<ConsentViewResult> UsercentricsConsentView::Show() {
    Log::InfoFormat("{0}::Show", std::string(Type().ShortName()));
    return ShowLayer(false);
}

Engine::Task<ConsentViewResult> UsercentricsConsentView::ShowLegalConsentManagement() {
    Log::InfoFormat("{0}::ShowConsentManagement", std::string(Type().ShortName()));
    return ShowLayer(true);
}

// Both layers share this path: it registers a listener, calls the plug-in and suspends until the
// listener completes the source. The engaged member marks the view as busy, so each way out after
// it is set has to reset it.
Engine::Task<ConsentViewResult> UsercentricsConsentView::ShowLayer(bool secondLayer) {
    // A second request on a busy view does not wait for the first; it returns at once as a success
    // with no answers, so the caller has nothing to apply.
    if (taskCompletionSource_) {
        Log::Error(secondLayer ? "UsercentricsConsentView is unable to show consent management view, this instance is "
                                 "already busy showing another view."
                               : "UsercentricsConsentView is unable to show consent view, this instance is already "
                                 "busy showing another view.");
        co_return ConsentViewResult::Success({});
    }
    taskCompletionSource_.emplace();
    // The listener captures this copy rather than the view, so a late callback does not touch a
    // view that has been destroyed. The copy completes the same task that is awaited below.
    auto source = *taskCompletionSource_;
    const std::string proxyName = "AndroidUsercentricsNativeProxy";
    auto proxy = std::make_shared<Engine::BridgeProxy>(
        ListenerInterface, [source, proxyName](const std::string& method, std::span<const Engine::Variant> arguments) {
            // Both callbacks carry their text in the first argument: the JSON answer or the error
            // message. A call without arguments is read as empty text.
            const std::string text = arguments.empty() ? std::string() : Text(arguments[0]);
            if (method == "ResponseReceived") {
                Log::InfoFormat("{0}::{1}", proxyName, "OnResponseReceived");
                Log::Info(text);
                try {
                    bool collect = false;
                    auto consents = ParseUsercentricsAnswer(text, &collect);
                    Log::InfoFormat("shouldCollectConsent: {0} count: {1}", collect ? "True" : "False",
                                    static_cast<int>(consents.size()));
                    source.TrySetResult(ConsentViewResult::Success(std::move(consents)));
                } catch (const std::exception& error) {
                    // An answer that cannot be read still ends the question, as a failure.
                    Log::ErrorFormat("{0}::{1} Error message: {2}", proxyName, "OnResponseReceived", error.what());
                    source.TrySetResult(ConsentViewResult::Failure(error.what()));
                }
            } else if (method == "ResponseFailed") {
                Log::ErrorFormat("{0}::{1} Error message: {2}", proxyName, "OnResponseFailed", text);
                // A plug-in failure becomes a normal result with an error, so AskForConsentAsync
                // records it and goes on to its next view. Other method names are ignored.
                source.TrySetResult(ConsentViewResult::Failure(text));
            }
        });
    try {
        // Without a config the defaults of the node apply: the game is paused, the layout is
        // Default and the popup is not forced.
        auto config = Core::Config();
        auto node = config ? config->GetConfigNode<UsercentricsConfigNode>(UsercentricsConfigNode::Key)
                           : std::make_shared<UsercentricsConfigNode>();
        Engine::BridgeClass plugin(PluginClass);
        auto instance = plugin.CallStatic<Engine::BridgeObject>("getInstance");
        if (secondLayer) {
            Log::InfoFormat("{0}::{1}", proxyName, "ShowSecondLayer");
            instance.Call("showSecondLayer", proxy, node->shouldPauseGame);
        } else {
            Log::InfoFormat("{0}::{1}", proxyName, "ShowFirstLayerIfNeeded");
            // The layout crosses the bridge as an integer, so the plug-in sees the numeric value
            // of the enum.
            instance.Call("showFirstLayerIfNeeded", proxy, node->shouldPauseGame, static_cast<int>(node->popupLayout),
                          node->forcePopupDisplay);
        }
    } catch (const std::exception& error) {
        // No callback is awaited after a failed call, so the busy mark is removed before the
        // exception goes to the awaiting caller.
        taskCompletionSource_.reset();
        throw;
    }
    auto result = co_await source.GetTask();
    // Reset only after the answer arrived, which lets the same instance show another layer.
    taskCompletionSource_.reset();
    co_return result;
}

// ---------------------------------------------------------------------------------------------------------------

Engine::Task<AdvertisingIdInfo> AdvertisingIdService::GetAdvertisingIdInfoAsync() {
    Log::InfoFormat("{0}::GetAdvertisingIdInfo", std::string(Type().ShortName()));
    // Callers that arrive while a request is open wait for its answer instead of starting a second
    // one. Once it is answered, the next call asks the platform again; the cache is not used here.
    if (awaitingNativeResponse_ && taskCompletionSource_) {
        co_return co_await taskCompletionSource_->GetTask();
    }
    awaitingNativeResponse_ = true;
    taskCompletionSource_.emplace();
    // Taken before the fetch, so this caller holds the right task even if the answer arrives
    // during the call.
    auto pending = taskCompletionSource_->GetTask();
    try {
        FetchAdvertisingIdInfo();
    } catch (...) {
        // The platform cannot be asked: every waiting caller learns it.
        awaitingNativeResponse_ = false;
        // This caller sees the exception as well, because it awaits the same task below.
        taskCompletionSource_->TrySetException(std::current_exception());
    }
    co_return co_await pending;
}

// Expects three callback arguments: the limit-ad-tracking flag, the id and an error text. Calls
// with fewer arguments or another method name are ignored.
void AdvertisingIdService::FetchAdvertisingIdInfo() {
    Log::InfoFormat("{0}::FetchAdvertisingIdInfo", std::string(Type().ShortName()));
    auto proxy = std::make_shared<Engine::BridgeProxy>(
        ListenerInterface, [](const std::string& method, std::span<const Engine::Variant> arguments) {
            if (method != "AdvertisingIdInfoReceived" || arguments.size() < 3) {
                return;
            }
            const bool limited = Flag(arguments[0]);
            Log::InfoFormat("{0}::AdvertisingIdInfoReceived isLimitAdTrackingEnabled: {1} id: {2} errorMessage: {3}",
                            "AndroidAdvertisingIdNativeProxy", limited ? "True" : "False", Text(arguments[1]),
                            Text(arguments[2]));
            // Looked up when the answer arrives instead of capturing this, so an answer that comes
            // after the service is gone finds nothing and is dropped.
            auto* service = Core::GetService<AdvertisingIdService>();
            if (!service) {
                return;
            }
            AdvertisingIdInfo info;
            info.IsSupported = true;
            info.Id = Text(arguments[1]);
            // The flag is inverted: limited tracking (true) means Denied, and false means Granted.
            info.ConsentStatus = limited ? ConsentStatus::Denied : ConsentStatus::Granted;
            info.ErrorMessage = Text(arguments[2]);
            service->OnAdvertisingIdInfoReceived(info);
        });
    Engine::BridgeClass(PluginClass).CallStatic("fetchAdvertisingIdInfo", proxy);
}

// Takes the platform's answer, updates the cache, tells listeners and then releases the waiting
// callers.
void AdvertisingIdService::OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info) {
    Log::InfoFormat("{0}::OnAdvertisingIdInfoReceived AdvertisingIdInfo.ConsentStatus: {1} AdvertisingIdInfo.Id: {2}",
                    std::string(Type().ShortName()), ToString(info.ConsentStatus), info.Id);
    // Only the first answer or a different status raises the event: Granted, Granted, Denied
    // raises it twice. The cache is written first, so a listener that reads GetCachedConsentStatus
    // gets the new value.
    if (!cachedAdvertisingIdInfo_ || cachedAdvertisingIdInfo_->ConsentStatus != info.ConsentStatus) {
        cachedAdvertisingIdInfo_ = info;
        consentStatusChanged_.Raise(info.ConsentStatus);
    }
    if (taskCompletionSource_) {
        // Waiting callers get the fresh answer even when the status did not change.
        taskCompletionSource_->TrySetResult(info);
    }
    awaitingNativeResponse_ = false;
}

// Opens no screen; the device setting is the answer. The consent carries no service id, so
// ConsentService announces it without storing it and later reads the status from this service's
// cache.
Engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show() {
    auto* service = Core::GetService<IAdvertisingIdService>();
    if (!service) {
        throw std::runtime_error("No advertising id service is installed");
    }
    const auto info = co_await service->GetAdvertisingIdInfoAsync();
    co_return ConsentViewResult::Success({Consent(ConsentType::AdvertisingIdentifier, info.ConsentStatus)});
}

Engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::ShowLegalConsentManagement() {
    throw std::logic_error("The advertising identifier has no consent management");
    // Not reached, but co_return makes this a coroutine, so the exception travels through the task
    // to whoever awaits it.
    co_return ConsentViewResult::Failure("");
}

}  // namespace Vantorel::Consent

ENGINE_ENUM(Vantorel::Consent::UsercentricsPopupLayout, Default, Sheet, BottomPopup, CenterPopup, Fullscreen);
ENGINE_ENUM(Vantorel::Consent::UsercentricsLoggerLevel, None, Error, Warning, Debug);
ENGINE_TYPE(Vantorel::Consent::UsercentricsConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(settingsId, ruleSetId, popupLayout, shouldPauseGame, loggerLevel, forcePopupDisplay));
// The interface listed here is what lets ConsentService accept this type when the config names it
// as a view.
ENGINE_TYPE(Vantorel::Consent::UsercentricsConsentView, Engine::Object, INTERFACES(Vantorel::Consent::IConsentView));
ENGINE_TYPE(Vantorel::Consent::AdvertisingIdConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(maskAdvertisingIdConsentValueWhenNotRequired, editorAdvertisingIdConsentStatus,
                   editorAdvertisingId));
ENGINE_TYPE(Vantorel::Consent::AdvertisingIdService, Vantorel::CoreService,
            INTERFACES(Vantorel::Consent::IAdvertisingIdService), ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
ENGINE_TYPE(Vantorel::Consent::AdvertisingIdentifierConsentView, Engine::Object,
            INTERFACES(Vantorel::Consent::IConsentView));
