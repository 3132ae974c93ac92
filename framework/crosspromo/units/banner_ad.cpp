/*
 * Drives one promoted banner through the phone's banner view and reports its life as events.
 * `Show` only asks the view; the outcome arrives later in `OnShowResult`, which counts the
 * impression or uses the banner up. Hiding is reported at once, without waiting for the view. The
 * view's listener is shared by all banners of the process, so events are told apart by the
 * banner's identifier.
 */
#include "framework/crosspromo/units/banner_ad.hpp"

#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/type.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/android_callback_handler.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/cross_promo_banner_controller.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

Banner::Banner(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
               DisplayedAdInfo info)
    : identifier(std::move(identifier)),
      localHostAssetUrl(std::move(localHostAssetUrl)),
      localContentAssetUrl(std::move(localContentAssetUrl)),
      currentlyDisplayedAdInfo(std::move(info)) {}

std::string Banner::ContentsText() const {
    return "{" + Json::SerializeToString(std::string("$asset_path_0$")) + ":" +
           Json::SerializeToString("file://" + localContentAssetUrl) + "}";
}

void Banner::Show() {
    if (isDestroyed) {
        Exceptions::Throw(std::logic_error(Units::kAdDisposedMessage));
        return;
    }
    auto* service = Service();
    // Without a running service this check is skipped and the banner is shown. A refusal leaves
    // the banner usable for a later try.
    if (service && service->IsFullscreenAdCurrentlyDisplayed()) {
        Log::Warning(
            "[CP] Attempted to show a banner on top of a fullscreen ad. Cannot show a banner over the fullscreen ad.");
        showFailed_.Raise();
        return;
    }
    const std::string contents = ContentsText();
    Log::InfoFormat("[CP] Show banner with id {0}. Host asset {1}. Contents:{2}.", identifier, localHostAssetUrl,
                    contents);
    Engine::BridgeClass view(Engine::WebViews::kBannerClass);
    // Registered before `ShowBanner`, so that the answer to the first show finds a listener. Later
    // shows, also of other banners, reuse it.
    if (!callbackHandler) {
        callbackHandler = std::make_shared<AndroidCallbackHandler>(&BannerController::HandleAdEvent);
        view.CallStatic("SetAdEventListener", callbackHandler);
    }
    view.CallStatic("ShowBanner", identifier, localHostAssetUrl, contents);
    view.Dispose();
}

void Banner::OnShowResult(bool success) {
    if (success) {
        Impress();
        shown_.Raise();
    } else {
        // Raised before `Destroy`, so listeners still find the banner not destroyed.
        showFailed_.Raise();
        Destroy();
    }
}

void Banner::Hide() {
    Log::Info("[CP] Hide banner");
    Engine::BridgeClass(Engine::WebViews::kBannerClass).CallStatic("HideBanner");
    // The controller merely logs the view's own "hidden" event, so listeners hear of one hide
    // once.
    hidden_.Raise();
}

void Banner::Destroy() {
    isDestroyed = true;
    Engine::BridgeClass(Engine::WebViews::kBannerClass).CallStatic("UnloadBanner");
}

void Banner::Impress() {
    // A banner can be shown again after a hide; the flag keeps the second show from counting
    // another impression.
    if (impressionTracked) {
        return;
    }
    impressionTracked = true;
    if (auto* service = Service()) {
        service->ExecuteImpression(AdUnit::Banner, currentlyDisplayedAdInfo, true);
    }
}

void Banner::Click() {
    Log::Info("CP Banner has been clicked.");
    RunClick(Engine::Ref<Banner>(this), currentlyDisplayedAdInfo);
}

// Static, with a weak hold on the banner and its own copy of the ad, because the banner may be
// gone before the click has run. `Click` doesn't wait for the task, so exceptions are logged here
// rather than passed on.
Engine::Task<void> Banner::RunClick(Engine::Ref<Banner> ad, DisplayedAdInfo info) {
    try {
        auto* service = Service();
        if (!service) {
            throw std::runtime_error("the cross-promotion service is not running");
        }
        const bool clicked = co_await service->ExecuteClickAsync(AdUnit::Banner, info);
        if (Banner* self = ad.Get()) {
            // `Clicked` is raised whether the click succeeded or not; only an exception prevents
            // it.
            self->currentlyDisplayedAdInfo.alreadyClicked = clicked;
            self->clicked_.Raise();
        }
    } catch (const std::exception& error) {
        Log::ErrorFormat("[CP] Exception during click: {0}.", std::string(typeid(error).name()) + ": " + error.what());
    }
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::Banner, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAd));
