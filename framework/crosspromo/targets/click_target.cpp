#include "framework/crosspromo/targets/click_target.hpp"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/type.hpp"
#include "engine/net/http.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/targets/android_store.hpp"
#include "framework/crosspromo/targets/promo_links.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

namespace Detail {

/// GETs on the network workers that answer a redirect as it came, with its status and Location, instead of
/// following it. Only http and https are spoken and certificates are verified (the engine's client).
class RedirectCheckingClient {
public:
    Engine::Task<Engine::Net::HttpResponse> Get(std::string url) const {
        Engine::TaskCompletionSource<Engine::Net::HttpResponse> answer;
        Engine::Net::NetWorkers::Run([answer, url = std::move(url)] {
            Engine::Net::HttpRequest request;
            request.url = url;
            request.followRedirects = false;
            answer.TrySetResult(Engine::Net::Http::Perform(request));
        });
        return answer.GetTask();
    }
};

}  // namespace Detail

void ClickTarget::Initialize() {
    httpClient = std::make_shared<Detail::RedirectCheckingClient>();
}

Engine::Task<bool> ClickTarget::ExecuteClick(AdUnit, DisplayedAdInfo adInfo) {
    Click.Raise(adInfo);
    if (!httpClient) {
        Initialize();  // A click that came before the service started the target still gets its calls.
    }
    return ExecuteClickAndroid(httpClient, std::move(adInfo));
}

bool ClickTarget::IsRedirect(std::string_view url) {
    return url.find(RedirectTrue) != std::string_view::npos;
}

Engine::Task<bool> ClickTarget::ExecuteClickAndroid(std::shared_ptr<Detail::RedirectCheckingClient> client,
                                                    DisplayedAdInfo adInfo) {
    try {
        Log::InfoFormat("[CP] Opening store for {0}.", Json::SerializeToString(adInfo));
        const bool hasWebUrl = !adInfo.webUrl.empty();
        const bool openRedirects = !hasWebUrl && !adInfo.isInstalled;
        if (co_await HandleClickTrackingUrlsAndroid(client, adInfo, openRedirects)) {
            co_return false;  // The tracking redirect opened the store; the next tap counts again.
        }
        const std::string& destination = hasWebUrl ? adInfo.webUrl : adInfo.storeUrl;
        if (!destination.empty()) {
            co_return PromoLinks::Open(PromoLinks::Normalize(destination));
        }
        if (adInfo.isInstalled) {
            AndroidStore::OpenAppDirectly(adInfo.bundleId);
        } else {
            AndroidStore::OpenStore(adInfo.bundleId, adInfo.vendorBundleId, adInfo.utmSource);
        }
        co_return true;
    } catch (const std::exception& error) {
        Log::ErrorFormat("[CP] Exception {0}", error.what());
    }
    co_return false;
}

Engine::Task<bool> ClickTarget::HandleClickTrackingUrlsAndroid(std::shared_ptr<Detail::RedirectCheckingClient> client,
                                                               DisplayedAdInfo adInfo, bool openRedirects) {
    bool storeOpened = false;
    for (const std::string& address : adInfo.clickTrackingUrls) {
        std::optional<std::string> link;
        // A repeated tap does not count again, but still follows the store redirects.
        if (IsRedirect(address) || !adInfo.alreadyClicked) {
            link = co_await MakeRequestAndCheckForRedirect(client, address, openRedirects);
        }
        if (!openRedirects) {
            co_return false;
        }
        if (!link) {
            continue;
        }
        if (storeOpened) {
            Log::InfoFormat("[CP] Multiple links redirecting to the store found, ignoring {0}", address);
            continue;
        }
        Log::InfoFormat("[CP] found redirect, opening {0}", *link);
        // A redirect somewhere other than the web or a store is not opened; the tap then takes the game's own
        // destination.
        storeOpened = PromoLinks::Open(*link);
    }
    co_return storeOpened;
}

Engine::Task<std::optional<std::string>> ClickTarget::MakeRequestAndCheckForRedirect(
    std::shared_ptr<Detail::RedirectCheckingClient> client, std::string trackingUrl, bool checkForRedirect) {
    Log::InfoFormat("[CP] Checking checkForRedirect={0} url={1}", checkForRedirect ? "True" : "False", trackingUrl);
    if (!PromoLinks::IsRequestable(trackingUrl)) {
        Log::InfoFormat("[CP] Exception while trying to execute click (malformed uri?) {0} {1}",
                        "only http and https addresses are called", trackingUrl);
        co_return std::nullopt;
    }
    const Engine::Net::HttpResponse response = co_await client->Get(trackingUrl);
    if (response.error == Engine::Net::HttpError::Cancelled) {
        Log::Warning("[CP] Request for redirect has been canceled.");
        co_return std::nullopt;
    }
    if (response.error != Engine::Net::HttpError::None) {
        Log::InfoFormat("[CP] Exception while trying to execute click (malformed uri?) {0} {1}", response.message,
                        trackingUrl);
        co_return std::nullopt;
    }
    const auto location = response.headers.find("location");
    const bool redirect = (response.status == 301 || response.status == 302) && location != response.headers.end() &&
                          !location->second.empty();
    if (!checkForRedirect || !redirect) {
        Log::InfoFormat("[CP] link was not redirect {0}", trackingUrl);
        co_return std::nullopt;
    }
    Log::InfoFormat("[CP] link {0} was redirect", trackingUrl);
    std::string link = PromoLinks::Resolve(trackingUrl, location->second);
    // Only the store's own host is the store: a host that merely contains its name is some other site.
    if (PromoLinks::HostOf(link) == PromoLinks::kGooglePlayHost) {
        std::string storeApp = "market://details?" + PromoLinks::QueryOf(link);
        Log::InfoFormat("[CP] returning redirection link {0} from uri {1}", storeApp, link);
        link = std::move(storeApp);
    }
    co_return link;
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::ClickTarget, Engine::Object, INTERFACES(Vantorel::CrossPromo::IClickTarget));
