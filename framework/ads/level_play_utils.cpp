/*
 * Starts the mediation SDK once two conditions are met, a consent answer and the attribution step,
 * which may arrive in either order. EnsureIronSourceIsInitialized opens the sequence, ApplyConsent
 * and AttributionStep each record their half, and the one that completes the pair calls StartSdk.
 * OnInitializationCompleted then releases the waiting callbacks and begins forwarding impressions.
 * Progress is kept in one static state object that these steps share.
 */
#include "framework/ads/level_play_utils.hpp"

#include "engine/sdk/bridge.hpp"
#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/event_subscription.hpp"
#include "framework/ads/level_play_user_journey_service.hpp"
#include "framework/core/core.hpp"
#include "framework/services/attribution/attribution_contracts.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::Advertisements::LevelPlay {

std::shared_ptr<LevelPlayConfigNode> LevelPlayConfigNode::Current() {
    auto config = Core::Config();
    auto node = config ? config->GetConfigNode<LevelPlayConfigNode>(Key) : nullptr;
    // Callers never get null: without a configuration or without this node they get a fresh one
    // with the defaults from the class.
    return node ? node : std::make_shared<LevelPlayConfigNode>();
}

LevelPlayUtils::StartState& LevelPlayUtils::State() {
    static StartState state;
    return state;
}

void LevelPlayUtils::ResetForTesting() {
    auto& state = State();
    LevelPlaySdk::ImpressionDataReady().Remove(state.impressionSubscription);
    LevelPlaySdk::SdkInitializationCompleted().Remove(state.completedSubscription);
    // Zero is no subscription: a start after this one subscribes and calls init again.
    state.impressionSubscription = {};
    state.completedSubscription = {};
    // appKey and serviceId are left as they are, since the next start overwrites both before using
    // them.
    state.ironSourceInitialized = state.consentKnown = state.attributionKnown = state.initStarted = false;
    state.consentSubscribed = false;
    state.deferredOnInitialized.clear();
    state.firstCallback = nullptr;
}

// Handles three cases: already started runs the callback at once, start under way queues it, and
// otherwise this call begins the start and keeps its callback as the first to run. An empty
// callback is accepted in each case.
void LevelPlayUtils::EnsureIronSourceIsInitialized(std::function<void()> callback) {
    auto& state = State();
    if (state.ironSourceInitialized) {
        if (callback) {
            callback();
        }
        return;
    }
    if (state.initStarted) {
        if (callback) {
            state.deferredOnInitialized.push_back(std::move(callback));
        }
        return;
    }
    // Set before the steps below, because ApplyConsent tests it and a nested call must queue
    // rather than begin a second start.
    state.initStarted = true;
    state.firstCallback = std::move(callback);
    LevelPlaySdk::validateIntegration();
    auto node = LevelPlayConfigNode::Current();
    // Stored before consent and attribution are handled, since StartSdk reads the key from the
    // state and the consent handler compares against the service id.
    state.appKey = node->appKey;
    state.serviceId = node->serviceId;

    if (auto* consent = Core::GetService<Consent::IConsentService>()) {
        const auto status = consent->GetConsentStatus(state.serviceId);
        // An unknown status leaves consentKnown false, so the start waits until the subscription
        // below delivers an answer.
        if (status != Consent::ConsentStatus::Unknown) {
            ApplyConsent(status == Consent::ConsentStatus::Granted);
        }
        if (!state.consentSubscribed) {
            // Kept for the whole run, so that later answers reach the SDK too.
            state.consentSubscribed = true;
            Subscribe(consent->ConsentStatusChanged(), state,
                      [](Consent::ConsentType, const std::string& id, Consent::ConsentStatus status) {
                          // Answers for other services arrive through the same event and must not
                          // change the mediation's consent.
                          if (id == State().serviceId) {
                              ApplyConsent(status == Consent::ConsentStatus::Granted);
                          }
                      });
        }
    } else {
        // With no consent service there is nobody to wait for, so the start goes on as if consent
        // had been refused.
        ApplyConsent(false);
    }
    // On a first start attributionKnown is still false here, so ApplyConsent cannot have reached
    // init yet. These settings therefore go to the SDK before it is initialized.
    LevelPlaySdk::setManualLoadRewardedVideo(true);
    LevelPlaySdk::setAdaptersDebug(node->enableAdaptersDebug);
    if (node->enableTestSuite) {
        LevelPlaySdk::setMetaData("is_test_suite", "enable");
    }
    LevelPlaySdk::setSegment(node->segmentName);
    LevelPlaySdk::shouldTrackNetworkState(node->shouldTrackNetworkState);

    auto* attribution = Core::GetService<Attribution::IAttributionService>();
    if (!attribution || attribution->IsAttributionProviderStarted()) {
        AttributionStep();
    } else {
        Subscribe(attribution->AttributionProviderStarted(), state, [] {
            // A repeated provider event must not run the step again.
            if (!State().attributionKnown) {
                AttributionStep();
            }
        });
    }
}

// Records an answer and passes it to the SDK, both before the start and for later changes. If
// attribution was known first, the start happens here; if consent came first, AttributionStep does
// it. Once the SDK is running, only the flags are updated.
void LevelPlayUtils::ApplyConsent(bool granted) {
    auto& state = State();
    state.consentKnown = true;
    if (granted) {
        SetFacebookCcpa();
        // The flag is the inverse of consent: granted sends "false", refused sends "true".
        LevelPlaySdk::setMetaData("do_not_sell", "false");
        LevelPlaySdk::setMetaData("Moloco_COPPA", "true");
    } else {
        LevelPlaySdk::setMetaData("do_not_sell", "true");
        LevelPlaySdk::setMetaData("Moloco_COPPA", "false");
    }
    LevelPlaySdk::setConsent(granted);
    if (state.attributionKnown && !state.ironSourceInitialized && state.initStarted) {
        StartSdk();
    }
}

void LevelPlayUtils::AttributionStep() {
    auto& state = State();
    if (auto* attribution = Core::GetService<Attribution::IAttributionService>()) {
        // The user id goes out before StartSdk can run, so it is set by the time init is called.
        // Without an attribution service this is skipped and the start still proceeds.
        LevelPlaySdk::setUserId(attribution->UniqueDeviceId());
    }
    state.attributionKnown = true;
    if (state.consentKnown && !state.ironSourceInitialized) {
        StartSdk();
    }
}

void LevelPlayUtils::StartSdk() {
    auto& state = State();
    if (state.completedSubscription != 0) {
        return;  // init was called; the completion is on its way.
    }
    // Subscribed before init, so that a completion raised during the init call is not missed. The
    // id stored here also makes a second StartSdk call return early.
    state.completedSubscription = LevelPlaySdk::SdkInitializationCompleted().Add(&OnInitializationCompleted);
    if (auto* journey = Core::GetService<LevelPlayUserJourneyService>()) {
        journey->StartUserJourney(state.appKey);
    }
    LevelPlaySdk::init(state.appKey);
}

// Marks the SDK as started, then runs the first caller's callback, then the queued ones in the
// order they came. A repeated completion returns at once, so no callback runs twice.
void LevelPlayUtils::OnInitializationCompleted() {
    auto& state = State();
    if (state.ironSourceInitialized) {
        return;
    }
    // Set before the callbacks run, so one that calls EnsureIronSourceIsInitialized again is
    // served immediately instead of being queued.
    state.ironSourceInitialized = true;
    auto first = std::move(state.firstCallback);
    state.firstCallback = nullptr;
    if (first) {
        first();
    }
    // The queue is moved into a local, so a callback that touches the shared state cannot disturb
    // this loop.
    auto deferred = std::move(state.deferredOnInitialized);
    state.deferredOnInitialized.clear();
    for (auto& callback : deferred) {
        callback();
    }
    // Removing the old subscription first keeps a single one; two would report each impression
    // twice.
    LevelPlaySdk::ImpressionDataReady().Remove(state.impressionSubscription);
    state.impressionSubscription = LevelPlaySdk::ImpressionDataReady().Add(&ImpressionDataReadyEvent);
}

void LevelPlayUtils::UnbindImpressionReadyEvent() {
    auto& state = State();
    LevelPlaySdk::ImpressionDataReady().Remove(state.impressionSubscription);
    state.impressionSubscription = 0;
    state.ironSourceInitialized = false;
    state.initStarted = false;
}

void LevelPlayUtils::ImpressionDataReadyEvent(const ImpressionData& data) {
    // An unknown revenue is reported as 0.0, so receivers of the event cannot tell it from a
    // revenue of zero.
    auto info = std::make_shared<AdImpressionInfo>(MediationName, data.placement, data.revenue.value_or(0.0),
                                                   data.adNetwork, data.adUnit, data.instanceName);
    if (auto* ads = Core::GetService<IAdvertisementsService>()) {
        ads->AdImpression().Raise(info);
    }
}

// Called when consent is granted. A failure, such as the Facebook classes not being in the build,
// is logged and swallowed, so that ApplyConsent can still send its own flags and go on to the
// start.
void LevelPlayUtils::SetFacebookCcpa() {
    try {
        Engine::BridgeClass arrays("java.lang.reflect.Array");
        auto empty = arrays.CallStatic<Engine::BridgeObject>("newInstance", std::string("java.lang.String"), 0);
        Engine::BridgeClass settings("com.facebook.ads.AdSettings");
        settings.CallStatic("setDataProcessingOptions", empty, 0, 0);
        empty.Dispose();
    } catch (const std::exception& error) {
        Log::Error(std::string("[IronSourceProvider] Exception in SetFacebookCcpa ") + error.what());
    }
}

}  // namespace Vantorel::Advertisements::LevelPlay

ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::AdapterUseChoice, Engine::NoBase,
            FIELDS(adapterName, use, isRequired, isDefault));
// The names must match the data members declared in the class, so renaming a setting there means
// changing it here as well.
ENGINE_TYPE(Vantorel::Advertisements::LevelPlay::LevelPlayConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(appleAdapters, androidAdapters, appKey, adMobAppId, segmentName, enableTestSuite,
                   enableAdaptersDebug, serviceId, shouldTrackNetworkState));
