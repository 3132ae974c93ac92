/*
 * Walks the ad's impression addresses in order and waits for each request before the next begins.
 * `ExecuteImpression` ignores the ad unit and moves the ad into the coroutine, whose own copy
 * stays valid across the waits. The answer is true as soon as one request has succeeded, but the
 * walk still goes on to the end.
 */
#include "framework/crosspromo/targets/default_impression_target.hpp"

#include "engine/core/type.hpp"
#include "framework/crosspromo/targets/promo_links.hpp"
#include "framework/crosspromo/waterfall/network_handler.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

Engine::Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit, DisplayedAdInfo adInfo) {
    return CallTrackingUrls(std::move(adInfo));
}

Engine::Task<bool> DefaultImpressionTarget::CallTrackingUrls(DisplayedAdInfo adInfo) {
    bool anySuccess = false;
    for (const std::string& address : adInfo.impressionTrackingUrls) {
        Log::InfoFormat("[CP] impression {0}", address);
        Impression.Raise(adInfo);
        if (address.empty()) {
            continue;
        }
        bool delivered = false;
        if (PromoLinks::IsRequestable(address)) {
            WaterfallSource::NetworkHandler handler;
            delivered = co_await handler.SendGetAsync(address, "[CP]");
        } else {
            Log::WarningFormat("[CP] Impression address not called, only http and https are: {0}", address);
        }
        Log::InfoFormat("[CP] Impression tracking request was {0}.", delivered ? "success" : "failure");
        // `delivered` is already known here, so an earlier success skips nothing: failure,
        // success, failure makes three requests and returns true.
        anySuccess = anySuccess || delivered;
    }
    co_return anySuccess;
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::DefaultImpressionTarget, Engine::Object,
            INTERFACES(Vantorel::CrossPromo::IImpressionTarget));
