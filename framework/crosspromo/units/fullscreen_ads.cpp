/*
 * Shows interstitial and rewarded ads in a native web view and carries their outcome back to the
 * game. `Show` registers a listener, then passes the view the ad's id, host page and contents; the
 * listener sends the view's events to the matching controller. `OnAdExecuted`, `Click` and
 * `HideAfterClose` deal with the result of the show, a tap and the close. The two units share this
 * code and differ in their `kKind` table and in `FinishHide`.
 */
#include "framework/crosspromo/units/fullscreen_ads.hpp"

#include <exception>
#include <map>
#include <stdexcept>

#include "engine/core/type.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/cross_promo_config_node.hpp"
#include "framework/crosspromo/android_callback_handler.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/cross_promo_interstitial_controller.hpp"
#include "framework/crosspromo/units/cross_promo_rewarded_controller.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

// The values are matched to the fields by position, and two swapped strings could still compile.
// The placeholders must fit the callers: `Show` fills the show message with the id, the host asset
// and the contents, and `RunClick` fills the click message with the error text.
const FullscreenUnitKind Interstitial::kKind{
    AdUnit::Interstitial,
    Engine::WebViews::kInterstitialClass,
    "ShowInterstitial",
    "[CP] Created interstitial ad with content at index {0} out of {1}.",
    "[CP] Show interstitial with id {0}. Host asset {1}. Contents:{2}.",
    "[CP] Exception during click: {0}.",
    "[CP] Interstitial event received, but the controller is not set!",
    "Received a 'clicked' event for interstitial which is no longer available.",
    "Received a 'hidden' event for interstitial which is no longer available.",
    "Received an 'executed' event for interstitial which is no longer available.",
    "[CP] Unrecognized ad event {0} for interstitial with id {1} and data: {2}.",
};
const FullscreenUnitKind Rewarded::kKind{
    AdUnit::Rewarded,
    Engine::WebViews::kRewardedClass,
    "ShowRewarded",
    "[CP] Created rewarded ad with content at index {0} out of {1}.",
    "[CP] Show rewarded with id {0}. Host asset {1}. Contents:{2}.",
    "[CP] Exception during click: {0}",
    "[CP] Rewarded event received, but the controller is not set!",
    "Received a 'clicked' event for rewarded which is no longer available.",
    "Received a 'hidden' event for rewarded which is no longer available.",
    "Received an 'executed' event for rewarded which is no longer available.",
    "[CP] Unrecognized ad event {0} for rewarded with id {1} and data: {2}.",
};

namespace {

/// "file://" and the path, with what an address may not hold (spaces, "%", "#", "?") percent-escaped.
std::string FileAddress(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const unsigned char c : path) {
        const bool plain = std::isalnum(c) || std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) !=
                                                  std::string_view::npos;
        if (plain) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            // High four bits first: a space is 0x20, which gives "2" and then "0".
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

}  // namespace

FullscreenAd::FullscreenAd(const FullscreenUnitKind& kind, std::string identifier, std::string localHostAssetUrl,
                           std::string localContentAssetUrl, DisplayedAdInfo info)
    : kind_(kind),
      identifier(std::move(identifier)),
      localHostAssetUrl(std::move(localHostAssetUrl)),
      localContentAssetUrl(std::move(localContentAssetUrl)),
      currentlyDisplayedAdInfo(std::move(info)) {}

// Builds the JSON object by hand from a vector because a sorted map would not keep the order given
// here. Keys and values both go through the serializer, so quotes and the line feed come out
// escaped.
std::string FullscreenAd::ContentsText() const {
    // In this order: the video first, then the page's pause call, which a single line feed replaces.
    std::vector<std::pair<std::string, std::string>> contents{
        {"$asset_path_0$", FileAddress(localContentAssetUrl)},
        {CrossPromoConfigNode::VideoPauseJsCallString, "\n"}};
    std::string text = "{";
    for (const auto& [key, value] : contents) {
        // More than the opening brace means a pair is already there, so a comma goes before each
        // pair but the first.
        if (text.size() > 1) {
            text += ',';
        }
        text += Json::SerializeToString(key) + ":" + Json::SerializeToString(value);
    }
    return text + "}";
}

void FullscreenAd::Show() {
    if (isDestroyed) {
        Exceptions::Throw(std::logic_error(Units::kAdDisposedMessage));
        return;
    }
    // Built once, so the log shows exactly what the view receives.
    const std::string contents = ContentsText();
    Log::InfoFormat(kind_.showLog, identifier, localHostAssetUrl, contents);
    Engine::BridgeClass view(kind_.viewClass);
    // The listener goes first: a view that reports "shown" at once would otherwise report it to nobody.
    const AdUnit unit = kind_.unit;
    // Captures the unit and not the ad, so a listener that outlives this ad holds no dangling
    // pointer; the events carry an ad id instead.
    view.CallStatic("SetAdEventListener", std::make_shared<AndroidCallbackHandler>(
                                              [unit](const std::string& adId, const std::string& eventId,
                                                     const std::string& data) {
                                                  if (unit == AdUnit::Interstitial) {
                                                      InterstitialController::HandleAdEvent(adId, eventId, data);
                                                  } else {
                                                      RewardedController::HandleAdEvent(adId, eventId, data);
                                                  }
                                              }));
    view.CallStatic(kind_.showMethod, identifier, localHostAssetUrl, contents);
    view.Dispose();
}

void FullscreenAd::OnAdExecuted(bool success) {
    if (success) {
        // The impression goes out before the game's handlers run, and a failed show sends none.
        Impress();
        shown_.Raise();
    } else {
        showFailed_.Raise();
    }
}

void FullscreenAd::Impress() {
    if (impressionTracked) {
        return;
    }
    // Set before the call, so the impression is sent at most once per ad, even if the game calls
    // `Impress` itself and the view then reports success.
    impressionTracked = true;
    if (auto* service = Service()) {
        service->ExecuteImpression(kind_.unit, currentlyDisplayedAdInfo, true);
    }
}

void FullscreenAd::Click() {
    // The coroutine takes the info by value, so it can finish the click even if the ad goes in the
    // meantime.
    RunClick(Engine::Ref<FullscreenAd>(this), kind_.unit, currentlyDisplayedAdInfo, kind_.clickError);
}

Engine::Task<void> FullscreenAd::RunClick(Engine::Ref<FullscreenAd> ad, AdUnit unit, DisplayedAdInfo info,
                                          const char* clickError) {
    try {
        auto* service = Service();
        if (!service) {
            // Caught below, so a missing service is logged with the unit's click message like any
            // other failure.
            throw std::runtime_error("the cross-promotion service is not running");
        }
        const bool clicked = co_await service->ExecuteClickAsync(unit, info);
        // The ad may have gone while the click ran; the click itself is done either way.
        if (FullscreenAd* self = ad.Get()) {
            // Stored before the event, so a handler already reads the new value. The event is
            // raised for a false result too.
            self->currentlyDisplayedAdInfo.alreadyClicked = clicked;
            self->clicked_.Raise();
        }
    } catch (const std::exception& error) {
        Log::ErrorFormat(clickError, error.what());
    }
}

void FullscreenAd::HideAfterClose(bool grantReward) {
    if (auto* host = Core::FrameHost()) {
        // With a frame host the hidden handlers run a frame later; without one they run inside
        // this call, so callers must cope with both.
        host->StartRoutine(HideNextFrame(Engine::Ref<FullscreenAd>(this), grantReward));
    } else {
        FinishHide(grantReward);  // Without the framework's frame there is no later frame to wait for.
    }
}

Engine::Routine FullscreenAd::HideNextFrame(Engine::Ref<FullscreenAd> ad, bool grantReward) {
    co_await Engine::NextFrame{};
    // The ad may be released during that frame, and then no hidden event is raised.
    if (FullscreenAd* self = ad.Get()) {
        self->FinishHide(grantReward);
    }
}

// An interstitial has no reward, so the flag is ignored. Its handlers run while `isDestroyed` is
// still false, whereas `Rewarded` sets it first.
void Interstitial::FinishHide(bool) {
    hidden_.Raise();
    isDestroyed = true;
}

void Rewarded::FinishHide(bool grantReward) {
    isDestroyed = true;
    // The result is stored before either event, so handlers can read it. `hiddenWithResult_` comes
    // first, so by the time plain `hidden_` handlers run the reward has been announced.
    grantReward_ = grantReward;
    hiddenWithResult_.Raise(grantReward);
    hidden_.Raise();
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::FullscreenAd, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAd));
ENGINE_TYPE(Vantorel::CrossPromo::Interstitial, Vantorel::CrossPromo::FullscreenAd);
ENGINE_TYPE(Vantorel::CrossPromo::Rewarded, Vantorel::CrossPromo::FullscreenAd);
