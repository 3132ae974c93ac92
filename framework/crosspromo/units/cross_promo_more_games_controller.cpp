/*
 * Keeps one page of promoted games with a record for each, shows it full screen and turns the
 * page's reports into ad events, impressions and clicks. `SetMoreGamesData` must supply an address
 * before `GetAdForPlacement` gives an ad, and `ShowMoreGames` needs that ad. The view then answers
 * through `HandleAdEvent` and `Dispatch`, on the main thread. One ad exists at a time and is
 * replaced after it has been hidden. Records are found by the id the page reports, and they
 * remember what was already impressed or clicked.
 */
#include "framework/crosspromo/units/cross_promo_more_games_controller.hpp"

#include <exception>
#include <optional>
#include <typeinfo>

#include "engine/core/type.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "framework/core/asset_requests.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/ad_filters.hpp"
#include "framework/crosspromo/android_callback_handler.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/targets/click_target.hpp"
#include "framework/crosspromo/targets/promo_links.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` isn't
    // replaced again. `from` must not be empty, since an empty text matches everywhere and the
    // loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

AdFilterArgs ArgsOf(const std::string& bundleId) {
    AdFilterArgs args;
    // The page's records are keyed by a single id, so both id fields get the same value.
    args.bundleId = bundleId;
    args.numericId = bundleId;
    return args;
}

}  // namespace

void MoreGamesController::Initialize() {
    controller = Engine::Ref<MoreGamesController>(this);
    auto target = std::make_shared<ClickTarget>(100);
    // Initialized through its concrete type before it is stored, so `clickTarget` doesn't hold a
    // half-prepared target.
    target->Initialize();
    clickTarget = std::move(target);
    // Held weakly: each use calls `Get` and has to cope with a service that is gone.
    service = Engine::Ref<CrossPromoService>(Service());
}

void MoreGamesController::Deinitialize() {
    // Clears the pointer only while it still names this instance, so a controller that was
    // initialized later keeps receiving events.
    if (controller.Get() == this) {
        controller = nullptr;
    }
    isCurrentlyDisplayingFullscreenAd_ = false;
}

void MoreGamesController::SetMoreGamesData(const std::string& contentUrl,
                                           const std::map<std::string, DisplayedAdInfo>& newAdInfos) {
    // An empty address changes nothing: the previous page and its records stay in use.
    if (contentUrl.empty()) {
        Log::ErrorFormat("{0} Empty content url!", LogPreamble);
        return;
    }
    hostHtmlLocalPath = contentUrl;
    // Replaces the records as a whole, together with their impressed and clicked marks, so the new
    // page is counted by the marks it brings along.
    adInfos = newAdInfos;
    auto* assets = Core::Assets();
    if (!assets) {
        return;
    }
    // The page is fetched over https only, and a failed download opens the same upgraded address. A server on
    // the device itself is the one exception: what goes to it never leaves the device.
    const std::string secureUrl =
        PromoLinks::IsLoopback(contentUrl) ? contentUrl : ReplaceAll(contentUrl, "http://", "https://");
    // From here on the page counts as available, opened from its web address until the download
    // puts a local path in its place.
    hostHtmlLocalPath = secureUrl;
    // The download may finish after this controller is gone, so the callback holds it weakly and
    // checks before it writes.
    const Engine::Ref<MoreGamesController> self(this);
    assets->DownloadTemporaryResource(
        secureUrl, 1, nullptr,
        [self](Assets::IAssetFileDownloadRequest& request) {
            MoreGamesController* controller = self.Get();
            if (!controller) {
                return;
            }
            // A request without a destination path keeps the address already set.
            controller->hostHtmlLocalPath = request.DestinationPath().value_or(controller->hostHtmlLocalPath);
            Log::InfoFormat("{0} Successfully downloaded html {1}.", LogPreamble, controller->hostHtmlLocalPath);
        },
        [](Assets::IAssetFileDownloadRequest& request) {
            Log::ErrorFormat("{0} Could not download asset {1} with error {2} status code {3}.", LogPreamble,
                             request.FileUrl(), request.Error().value_or(""), request.StatusCode());
        });
}

// The placement plays no part, because there is only one page. Null is returned until an address
// is known.
std::shared_ptr<IAd> MoreGamesController::GetAdForPlacement(const std::string&) {
    if (hostHtmlLocalPath.empty()) {
        Log::InfoFormat(
            "{0} Field hostHtmlLocalPath is null, MoreGames is not available, this can happen if MoreGames queue "
            "failed to download, or if MoreGames are disabled in the waterfall source (check if UseMoreGames is "
            "true).",
            LogPreamble);
        return nullptr;
    }
    // Repeated calls share the same ad until it is destroyed, which `OnHidden` does. Asking twice
    // before a show therefore gives one ad with one identifier.
    if (currentAd && !currentAd->IsDestroyed()) {
        return currentAd;
    }
    currentAd = std::make_shared<MoreGames>(Units::NewAdIdentifier());
    return currentAd;
}

bool MoreGamesController::IsInstalled(const std::string& bundleId) const {
    CrossPromoService* running = service.Get();
    LocalAdFilter* filter = running ? running->AdFilter() : nullptr;
    // The filter answers "not installed", hence the negation. With no service or no filter the
    // game counts as not installed.
    return filter && !filter->IsTargetAppNotInstalled(ArgsOf(bundleId));
}

std::string MoreGamesController::InstalledGames() const {
    std::string installed;
    for (const auto& [bundleId, info] : adInfos) {
        if (IsInstalled(bundleId)) {
            // The separator goes before each id but the first: `a` and `c` installed and `b` not
            // gives `a, c`. With none installed the text is empty.
            installed += (installed.empty() ? "" : ", ") + bundleId;
        }
    }
    return installed;
}

void MoreGamesController::ShowMoreGames() {
    if (isDisplaying) {
        Log::WarningFormat(
            "{0} The More Games ad is already being displayed. Calling {1} method while it is displayed won't do "
            "anything.",
            LogPreamble, "ShowMoreGames");
        return;
    }
    if (!currentAd) {
        Log::ErrorFormat("{0} currentAd==null", LogPreamble);
        return;
    }
    if (hostHtmlLocalPath.empty()) {
        Log::ErrorFormat("{0} Asset not downloaded, aborting", LogPreamble);
        return;
    }
    // Set before the view is asked, so a second call is refused while the answer is still under
    // way. `isCurrentlyDisplayingFullscreenAd_` is different: it turns true only once the view
    // confirms the page.
    isDisplaying = true;
    // A JSON object with one substitution for the page: the placeholder and the list of installed
    // games, as it is at this moment. With `a` and `c` installed it reads `{"$whitelist_0$":"a,
    // c"}`.
    const std::string contents = "{" + Json::SerializeToString(std::string("$whitelist_0$")) + ":" +
                                 Json::SerializeToString(InstalledGames()) + "}";
    Log::InfoFormat("{0} Opening MoreGames, about to Call native, path={1}.", LogPreamble, hostHtmlLocalPath);
    Log::InfoFormat("{0} Transfer content {1}.", LogPreamble, contents);
    Engine::BridgeClass view(Engine::WebViews::kMoreGamesClass);
    // The listener goes first, so that a page that reports "shown" at once is heard.
    view.CallStatic("SetAdEventListener", std::make_shared<AndroidCallbackHandler>(&MoreGamesController::HandleAdEvent));
    view.CallStatic("ShowMoreGames", currentAd->Uid(), hostHtmlLocalPath, contents);
    view.Dispose();
}

void MoreGamesController::HandleAdEvent(const std::string& adId, const std::string& eventId,
                                        const std::string& data) {
    // Copies of the strings go along, because the task may run after the caller has returned. An
    // event that arrives without a controller is dropped.
    Units::OnMainThread([adId, eventId, data] {
        if (MoreGamesController* self = controller.Get()) {
            Log::InfoFormat("{0} More Games callback eventId:{1} data:{2}  adId:{3}.", LogPreamble, eventId, data,
                            adId);
            self->Dispatch(adId, eventId, data);
        }
    });
}

void MoreGamesController::Dispatch(const std::string& adId, const std::string& eventId, const std::string& data) {
    if (eventId == "click") {
        OnClick(data);
    } else if (eventId == "hidden") {
        OnHidden();
    } else if (eventId == "impression") {
        OnImpression(data);
    } else if (eventId == "shown") {
        const auto success = Units::ParseFlag(data);
        if (!success) {
            Log::ErrorFormat("{0} Shown error parsing parameter {1}.", LogPreamble, data);
            return;
        }
        OnShown(*success);
    } else {
        Log::ErrorFormat("{0} Unrecognized ad event {1} for more games with id {2} and data: {3}.", LogPreamble,
                         eventId, adId, data);
    }
}

void MoreGamesController::OnShown(bool success) {
    Log::InfoFormat("{0} More Games shown with result of {1}.", LogPreamble, success ? "True" : "False");
    if (success) {
        if (currentAd) {
            currentAd->InvokeShown();
        }
        isCurrentlyDisplayingFullscreenAd_ = true;
    } else {
        if (currentAd) {
            currentAd->InvokeShowFailed();
        }
        // Lets `ShowMoreGames` be called again. The ad is not destroyed here, so the next request
        // for an ad can return the same one for another try.
        isDisplaying = false;
        isCurrentlyDisplayingFullscreenAd_ = false;
    }
}

void MoreGamesController::OnHidden() {
    // Cleared before the listeners run, so this flag no longer refuses a new show at that point.
    isDisplaying = false;
    Log::InfoFormat("{0} OnHidden isTemporaryHide={1}.", LogPreamble, "False");
    // The local copy keeps the ad alive through both calls, even if a listener causes `currentAd`
    // to change.
    if (const auto ad = currentAd) {
        ad->InvokeHidden();
        ad->Destroy();
    }
    // The next `GetAdForPlacement` makes a fresh ad with a new identifier.
    currentAd = nullptr;
    isCurrentlyDisplayingFullscreenAd_ = false;
}

void MoreGamesController::OnImpression(const std::string& data) {
    Log::InfoFormat("{0} Registered impression {1}.", LogPreamble, data);
    std::optional<MoreGamesImpressionCallbackData> parsed;
    try {
        // A parse that throws leaves `parsed` empty, so the check below handles it together with a
        // parse that gives no value.
        parsed = Json::DeserializeFromString<MoreGamesImpressionCallbackData>(data);
    } catch (const std::exception&) {
    }
    if (!parsed) {
        Log::ErrorFormat("{0} Encountered error deserializing callback data {1}.", LogPreamble, data);
        return;
    }
    HandleImpression(parsed->platformIds);
}

void MoreGamesController::HandleImpression(const std::vector<std::string>& platformIds) {
    Log::InfoFormat("{0} Impression data count = {1} first item {2}.", LogPreamble, platformIds.size(),
                    platformIds.empty() ? std::string() : platformIds.front());
    for (const std::string& id : platformIds) {
        // The try block sits inside the loop, so an id that fails is logged and the ones after it
        // are still counted.
        try {
            const auto found = adInfos.find(id);
            if (found == adInfos.end()) {
                Log::ErrorFormat("{0} Could not find analytics data for {1}.", LogPreamble, id);
                continue;
            }
            // The page may report a game more than once; for `a, a, b` the second `a` is skipped
            // and two impressions are sent.
            if (found->second.alreadyImpressed) {
                continue;
            }
            CrossPromoService* running = service.Get();
            if (!running) {
                throw std::runtime_error("the cross-promotion service is not running");
            }
            running->ExecuteImpression(AdUnit::MoreGames, found->second, true);
            // Marked only after the call has returned. If it throws, or the service is missing,
            // the game stays unmarked and a later report can count it.
            found->second.alreadyImpressed = true;
        } catch (const std::exception& error) {
            Log::ErrorFormat("{0} Exception of type {1} message {2} when calling HandleImpressionTracking {3}.",
                             LogPreamble, typeid(error).name(), error.what(), id);
        }
    }
}

void MoreGamesController::OnClick(const std::string& data) {
    Log::InfoFormat("{0} Registered click {1}.", LogPreamble, data);
    std::optional<MoreGamesClickCallbackData> parsed;
    try {
        parsed = Json::DeserializeFromString<MoreGamesClickCallbackData>(data);
    } catch (const std::exception&) {
    }
    if (!parsed) {
        Log::ErrorFormat("{0} error deserializing callback data {1}.", LogPreamble, data);
        return;
    }
    // The task isn't waited for, so the ad's click event below doesn't depend on the click's
    // outcome, nor on whether the id has a record.
    HandleClick(Engine::Ref<MoreGamesController>(this), parsed->platformId);
    if (currentAd) {
        currentAd->InvokeClick();
    }
}

// Takes both arguments by value, since the caller's parsed data ends with `OnClick` while this may
// still be waiting. The weak reference is checked again after the wait.
Engine::Task<void> MoreGamesController::HandleClick(Engine::Ref<MoreGamesController> self, std::string productId) {
    try {
        MoreGamesController* controller = self.Get();
        if (!controller) {
            co_return;
        }
        const auto found = controller->adInfos.find(productId);
        if (found == controller->adInfos.end()) {
            Log::ErrorFormat("{0} Could not find click target for {1}.", LogPreamble, productId);
            co_return;
        }
        // Works on a copy, because `found` becomes invalid if `adInfos` is replaced during the
        // wait. After it the record is looked up by id once more.
        DisplayedAdInfo record = found->second;
        // Asked anew at each click, as a game may have been installed or removed since the page's
        // data arrived.
        record.isInstalled = controller->IsInstalled(productId);
        Log::InfoFormat("{0} Will await HandleClick {1}.", LogPreamble, productId);
        // Shares ownership of the target, so it lasts until the click is done even if the
        // controller goes away first.
        const std::shared_ptr<IClickTarget> target = controller->clickTarget;
        const bool clicked = co_await target->ExecuteClick(AdUnit::MoreGames, record);
        // The mark is only ever set here: a click that fails leaves an earlier true in place.
        if (clicked) {
            record.alreadyClicked = true;
        }
        // The page's records may have been replaced while the click ran; only a record still there is updated.
        if (MoreGamesController* after = self.Get()) {
            if (const auto again = after->adInfos.find(productId); again != after->adInfos.end()) {
                again->second = record;
            }
        }
    } catch (const std::exception& error) {
        Log::ErrorFormat("{0} Exception of type {1} message {2} when calling HandleClickTracking for product {3}.",
                         LogPreamble, typeid(error).name(), error.what(), productId);
    }
}

}  // namespace Vantorel::CrossPromo

// A click report names one game and an impression report a list of them, so `OnClick` and
// `OnImpression` parse into separate types.
ENGINE_TYPE(Vantorel::CrossPromo::MoreGamesClickCallbackData, Engine::NoBase, FIELDS(type, platformId));
ENGINE_TYPE(Vantorel::CrossPromo::MoreGamesImpressionCallbackData, Engine::NoBase, FIELDS(type, platformIds));
ENGINE_TYPE(Vantorel::CrossPromo::MoreGamesController, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAdUnitController),
            INTERFACES(Vantorel::CrossPromo::IMoreGamesController),
            INTERFACES(Vantorel::CrossPromo::IFullscreenAdController));
