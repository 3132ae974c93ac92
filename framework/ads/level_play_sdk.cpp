/*
 * Turns static C++ calls into static calls on the Java agent, and turns the agent's callbacks back
 * into typed events. Outgoing calls go through Agent(), which registers one shared listener before
 * it hands the agent out. Callbacks come back to Dispatch as a method name with loosely typed
 * arguments, which the small readers above it convert without failing on missing or differently
 * typed values. The events are function-local statics, so Dispatch and the subscribers work on the
 * same objects whichever of them asks first.
 */
#include "framework/ads/level_play_sdk.hpp"

#include <memory>

#include "engine/sdk/bridge.hpp"

namespace Vantorel::Advertisements::LevelPlay {

namespace {

// Empty until the first Agent() call. The static then holds a reference for the rest of the run,
// so the proxy outlives the call that registered it.
std::shared_ptr<Engine::BridgeProxy>& Listener() {
    static std::shared_ptr<Engine::BridgeProxy> listener;
    return listener;
}

// Anything but a string, including an absent value, reads as empty text instead of throwing.
std::string Text(const Engine::Variant& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return {};
}
// Accepts both numeric forms, so an integer 3 becomes 3.0. Other types give nullopt rather than
// zero, which keeps an unknown revenue apart from a revenue of 0.
std::optional<double> Number(const Engine::Variant& value) {
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    return std::nullopt;
}
// Reads integers only: a double such as 2.0 is not converted and gives 0, just like text or an
// absent value.
int Integer(const Engine::Variant& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return static_cast<int>(*integer);
    }
    return 0;
}
/// Ad information travels as (revenue or nothing, description).
AdInfo InfoAt(std::span<const Engine::Variant> arguments, size_t at) {
    // Each field has its own bounds check, so a short list leaves defaults in place. With at = 2
    // and three arguments, revenue comes from index 2 and text stays empty.
    AdInfo info;
    if (arguments.size() > at) {
        info.revenue = Number(arguments[at]);
    }
    if (arguments.size() > at + 1) {
        info.text = Text(arguments[at + 1]);
    }
    return info;
}
bool Present(std::span<const Engine::Variant> arguments, size_t at) {
    // The size test has to come first, because indexing a span past its end is undefined. An
    // argument that was sent but holds nothing counts as not present.
    return arguments.size() > at && !std::holds_alternative<std::monostate>(arguments[at]);
}

// Maps a callback name to its event by exact comparison; a name that matches no branch is ignored.
// Missing arguments turn into empty text, 0 or no revenue, so a short argument list still raises
// the event. The payloads are temporaries or locals of this function, so a handler that needs one
// after it returns must copy it.
void Dispatch(const std::string& method, std::span<const Engine::Variant> a) {
    auto& i = LevelPlaySdk::InterstitialEvents();
    auto& r = LevelPlaySdk::RewardedEvents();
    auto& b = LevelPlaySdk::BannerEvents();
    if (method == "onSdkInitializationCompleted") {
        // LevelPlayUtils waits on this event: its handler marks the SDK as started and runs the
        // callbacks queued until then.
        LevelPlaySdk::SdkInitializationCompleted().Raise();
    } else if (method == "onImpressionDataReady") {
        ImpressionData data;
        data.placement = a.size() > 0 ? Text(a[0]) : "";
        // Revenue stays optional here; the fallback to 0.0 is made later, in
        // LevelPlayUtils::ImpressionDataReadyEvent.
        data.revenue = a.size() > 1 ? Number(a[1]) : std::nullopt;
        data.adNetwork = a.size() > 2 ? Text(a[2]) : "";
        data.adUnit = a.size() > 3 ? Text(a[3]) : "";
        data.instanceName = a.size() > 4 ? Text(a[4]) : "";
        LevelPlaySdk::ImpressionDataReady().Raise(data);
    } else if (method == "onInterstitialAdReady") {
        i.adReady.Raise(InfoAt(a, 0));
    } else if (method == "onInterstitialAdLoadFailed") {
        i.adLoadFailed.Raise(AdError{a.size() > 0 ? Integer(a[0]) : 0, a.size() > 1 ? Text(a[1]) : ""});
    } else if (method == "onInterstitialAdShowSucceeded") {
        i.adShowSucceeded.Raise(InfoAt(a, 0));
    } else if (method == "onInterstitialAdShowFailed" || method == "onRewardedVideoAdShowFailed") {
        // Both show failures share one layout: code, error text, revenue, ad text. The ad
        // information therefore starts at index 2 here, not at 0 as in the plain ad events.
        const AdError error{a.size() > 0 ? Integer(a[0]) : 0, a.size() > 1 ? Text(a[1]) : ""};
        const AdInfo info = InfoAt(a, 2);
        // Handlers get null when no error code was sent, which lets them tell a missing error from
        // one whose code is 0.
        const AdError* e = Present(a, 0) ? &error : nullptr;
        // Presence is judged by the ad text at index 3, not by the revenue at index 2, since an ad
        // without a known revenue is still a described ad. The character at index 2 of the name
        // then picks the event: 'I' for interstitial, 'R' for rewarded.
        const AdInfo* n = Present(a, 3) ? &info : nullptr;
        (method[2] == 'I' ? i.adShowFailed : r.adShowFailed).Raise(e, n);
    } else if (method == "onInterstitialAdClicked") {
        i.adClicked.Raise(InfoAt(a, 0));
    } else if (method == "onInterstitialAdOpened") {
        i.adOpened.Raise(InfoAt(a, 0));
    } else if (method == "onInterstitialAdClosed") {
        i.adClosed.Raise(InfoAt(a, 0));
    } else if (method == "onRewardedVideoAdOpened") {
        r.adOpened.Raise(InfoAt(a, 0));
    } else if (method == "onRewardedVideoAdClosed") {
        r.adClosed.Raise(InfoAt(a, 0));
    } else if (method == "onRewardedVideoAdAvailable") {
        r.adAvailable.Raise(InfoAt(a, 0));
    } else if (method == "onRewardedVideoAdRewarded" || method == "onRewardedVideoAdClicked") {
        // Reward name and amount take the first two places, so the ad information again starts at
        // index 2 and is null when its text at index 3 is absent. A click carries the same
        // arguments as a granted reward and differs only in the event raised.
        const RewardPlacement reward{a.size() > 0 ? Text(a[0]) : "", a.size() > 1 ? Integer(a[1]) : 0};
        const AdInfo info = InfoAt(a, 2);
        const AdInfo* n = Present(a, 3) ? &info : nullptr;
        (method == "onRewardedVideoAdRewarded" ? r.adRewarded : r.adClicked).Raise(reward, n);
    } else if (method == "onBannerAdLoaded") {
        b.adLoaded.Raise(InfoAt(a, 0));
    } else if (method == "onBannerAdLoadFailed") {
        b.adLoadFailed.Raise(AdError{a.size() > 0 ? Integer(a[0]) : 0, a.size() > 1 ? Text(a[1]) : ""});
    } else if (method == "onBannerAdClicked") {
        b.adClicked.Raise(InfoAt(a, 0));
    } else if (method == "onBannerAdScreenPresented") {
        b.adScreenPresented.Raise(InfoAt(a, 0));
    } else if (method == "onBannerAdScreenDismissed") {
        // This event and the next carry no data, so whatever arguments arrive are dropped.
        b.adScreenDismissed.Raise();
    } else if (method == "onBannerAdLeftApplication") {
        b.adLeftApplication.Raise();
    }
}

/// The agent, with the one listener registered before the first call.
Engine::BridgeClass Agent() {
    Engine::BridgeClass agent(LevelPlaySdk::AgentClass);
    if (!Listener()) {
        auto listener = std::make_shared<Engine::BridgeProxy>(LevelPlaySdk::ListenerInterface, &Dispatch);
        // The slot is filled only after this call returns. If it throws, the slot stays empty and
        // the next Agent() call registers again.
        agent.CallStatic("setListener", listener);
        Listener() = listener;
    }
    return agent;
}

}  // namespace

void LevelPlaySdk::validateIntegration() {
    Agent().CallStatic("validateIntegration");
}
void LevelPlaySdk::launchTestSuite() {
    Agent().CallStatic("launchTestSuite");
}
// The start passes true before init, and rewarded ads are then requested through
// loadRewardedVideo.
void LevelPlaySdk::setManualLoadRewardedVideo(bool manual) {
    Agent().CallStatic("setManualLoadRewardedVideo", manual);
}
void LevelPlaySdk::setAdaptersDebug(bool enabled) {
    Agent().CallStatic("setAdaptersDebug", enabled);
}
// Values travel as text even when they are flags, hence "true" and "false" as strings in
// ApplyConsent.
void LevelPlaySdk::setMetaData(const std::string& key, const std::string& value) {
    Agent().CallStatic("setMetaData", key, value);
}
void LevelPlaySdk::setSegment(const std::string& segmentName) {
    Agent().CallStatic("setSegment", segmentName);
}
void LevelPlaySdk::shouldTrackNetworkState(bool track) {
    Agent().CallStatic("shouldTrackNetworkState", track);
}
// Can run before init and again after it, because later consent answers are passed on too.
void LevelPlaySdk::setConsent(bool granted) {
    Agent().CallStatic("setConsent", granted);
}
void LevelPlaySdk::setUserId(const std::string& id) {
    Agent().CallStatic("setUserId", id);
}
// Agent() has the listener registered before this call goes out, so Dispatch is in place for the
// completion that follows.
void LevelPlaySdk::init(const std::string& appKey) {
    Agent().CallStatic("init", appKey);
}
void LevelPlaySdk::loadInterstitial() {
    Agent().CallStatic("loadInterstitial");
}
bool LevelPlaySdk::isInterstitialReady() {
    return Agent().CallStatic<bool>("isInterstitialReady");
}
void LevelPlaySdk::showInterstitial(const std::string& placement) {
    Agent().CallStatic("showInterstitial", placement);
}
bool LevelPlaySdk::isInterstitialPlacementCapped(const std::string& placement) {
    return Agent().CallStatic<bool>("isInterstitialPlacementCapped", placement);
}
void LevelPlaySdk::loadRewardedVideo() {
    Agent().CallStatic("loadRewardedVideo");
}
bool LevelPlaySdk::isRewardedVideoAvailable() {
    return Agent().CallStatic<bool>("isRewardedVideoAvailable");
}
void LevelPlaySdk::showRewardedVideo(const std::string& placement) {
    Agent().CallStatic("showRewardedVideo", placement);
}
bool LevelPlaySdk::isRewardedVideoPlacementCapped(const std::string& placement) {
    return Agent().CallStatic<bool>("isRewardedVideoPlacementCapped", placement);
}
void LevelPlaySdk::loadBanner(const std::string& placement) {
    // Size and position are fixed and only the placement varies. The literals are wrapped so that
    // the three arguments reach the bridge as std::string, not as character pointers.
    Agent().CallStatic("loadBanner", std::string("BANNER"), std::string("BOTTOM"), placement);
}
void LevelPlaySdk::displayBanner() {
    Agent().CallStatic("displayBanner");
}
void LevelPlaySdk::hideBanner() {
    Agent().CallStatic("hideBanner");
}
void LevelPlaySdk::destroyBanner() {
    Agent().CallStatic("destroyBanner");
}

// Built on first use and returned by reference, so a subscription made before any callback lands
// on the object that Dispatch raises later. The other event accessors work the same way.
Engine::Event<>& LevelPlaySdk::SdkInitializationCompleted() {
    static Engine::Event<> event;
    return event;
}
Engine::Event<const ImpressionData&>& LevelPlaySdk::ImpressionDataReady() {
    static Engine::Event<const ImpressionData&> event;
    return event;
}
LevelPlaySdk::Interstitial& LevelPlaySdk::InterstitialEvents() {
    static Interstitial events;
    return events;
}
LevelPlaySdk::Rewarded& LevelPlaySdk::RewardedEvents() {
    static Rewarded events;
    return events;
}
LevelPlaySdk::Banner& LevelPlaySdk::BannerEvents() {
    static Banner events;
    return events;
}

}  // namespace Vantorel::Advertisements::LevelPlay
