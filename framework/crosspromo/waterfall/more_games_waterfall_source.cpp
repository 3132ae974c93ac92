/*
 * Sends the more-games query and turns the answer into one entry of store and tracking data for
 * each usable game. QueryForMoreGames starts the FetchContent coroutine, which takes the kept text
 * or posts the query; OnContentFetched then parses the text, fills response and adInfos and passes
 * them to the controller. The kept text is static and so shared by all instances, while response,
 * adInfos and controller belong to one source.
 */
#include "framework/crosspromo/waterfall/more_games_waterfall_source.hpp"

#include "engine/device/device.hpp"
#include "engine/render/screen.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_config_node.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_utils.hpp"
#include "framework/crosspromo/waterfall/network_handler.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {
namespace {

using Node = CrossPromoWaterfallSourceConfigNode;
using Utils = CrossPromoWaterfallSourceUtils;

constexpr const char* P = MoreGamesWaterfallSource::LogPreamble;

/// Nothing for an empty body or the text "null"; throws for text that is no JSON.
std::optional<MoreGamesResponse> ParseMoreGamesResponse(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return std::nullopt;  // An empty body holds no answer, and is no answer to keep.
    }
    const auto tree = Json::GetPropertyTreeFromJson(text);
    if (!tree) {
        return std::nullopt;
    }
    return Json::DeserializeFromPropertyTree<MoreGamesResponse>(*tree);
}

std::vector<std::string> Uris(const std::optional<std::vector<CrossPromoAnalyticsItem>>& items) {
    std::vector<std::string> uris;
    if (items) {
        for (const auto& item : *items) {
            uris.push_back(item.uri);
        }
    }
    return uris;
}

}  // namespace

void MoreGamesWaterfallSource::QueryForMoreGames(const std::string& appId, const std::string& idfa,
                                                 const std::optional<std::string>& idfv) {
    const auto config = Core::Config();
    auto node = config ? config->GetDeserializedPropertyTree<Node>(Node::ConfigKey) : nullptr;
    // Without a configuration the defaults of a new node supply the service address, so the query
    // is still sent.
    if (!node) {
        node = std::make_shared<Node>();
    }
    CrossPromoWaterfallQuery query;
    query.productId = appId;
    query.idfa = idfa;
    query.idfv = idfv;
    if (const std::string& region = Metadata::SystemLocaleProvider::RegionInfo(); !region.empty()) {
        query.userRegion = region;
        query.userCountry = region;
    }
    query.osType = Utils::GetPlatformID();
    query.supportedClickTargets = Utils::GetSupportedClickTargets();
    query.adUnits = {"moreGames"};
    query.resolution = {Engine::Screen::Width(), Engine::Screen::Height()};
    query.deviceModel = Engine::Device::Model();
    // Copied before the next statement moves the query away; LastQuery would otherwise show a
    // moved-from object.
    lastQuery = query;
    // The task is not awaited, so this method does not report how the fetch ends. The life token
    // goes along because the source may be destroyed while the request runs.
    FetchContent(Life(), this, std::move(query), node->MoreGamesServiceUrl(), Node::MoreGamesApiRoute);
}

void MoreGamesWaterfallSource::AttachController(IMoreGamesController* newController) {
    controller = newController;
    // With no answer yet nothing is sent, and OnContentFetched delivers later through the stored
    // pointer. Passing null detaches the controller.
    if (controller && response) {
        controller->SetMoreGamesData(response->htmlUrl, adInfos);
    }
}

Engine::Task<void> MoreGamesWaterfallSource::FetchContent(std::shared_ptr<Engine::LifeToken> life,
                                                         MoreGamesWaterfallSource* self, CrossPromoWaterfallQuery query,
                                                         std::string serverUrl, std::string apiRoute) {
    try {
        // The cache is filled only after the wait below, so a second query started before the
        // first answer arrives sends a request of its own.
        if (const auto& cached = cachedWaterfallsResponse) {
            self->OnContentFetched(*cached);
            co_return;
        }
        NetworkHandler handler;
        const auto text = co_await handler.SendJsonPostAsync(serverUrl, apiRoute, query, P);
        if (!text) {
            co_return;
        }
        // Only an answer that parses is kept for the later queries of the process.
        bool parsed = false;
        // A trial parse: its exception is dropped here because OnContentFetched, if the source
        // still lives, parses the same text again and logs the error.
        try {
            parsed = ParseMoreGamesResponse(*text).has_value();
        } catch (const std::exception&) {
        }
        if (parsed) {
            cachedWaterfallsResponse = *text;
        }
        // The source may have gone during the wait, and self would then dangle. The text is cached
        // before this check, so an answer that outlives its source still serves the next one.
        if (life->alive) {
            self->OnContentFetched(*text);
        }
    } catch (const std::exception& error) {
        Log::ErrorFormat("{0} Exception occured while querying for ads (More Games). Exception: {1}.", P, error.what());
    }
}

void MoreGamesWaterfallSource::OnContentFetched(const std::string& content) {
    std::optional<MoreGamesResponse> parsed;
    try {
        parsed = ParseMoreGamesResponse(content);
    } catch (const std::exception& error) {
        Log::ErrorFormat("{0} Error deserializing response. Error message: {1}.", P, error.what());
        return;
    }
    // An empty body or "null" clears the response, whereas text that fails to parse has already
    // returned above and leaves the earlier one in place.
    response = std::move(parsed);
    if (!response) {
        Log::ErrorFormat("{0} Error on parsing response. Response is null.", P);
        return;
    }
    for (const auto& [bundleId, clickTarget] : response->clickTargets) {
        const auto analytics = response->analytics.find(bundleId);
        const bool tracked = analytics != response->analytics.end();
        const auto chosen = GetAndroidStoreTarget(bundleId, &clickTarget);
        if (!chosen) {
            continue;
        }
        const auto& [target, vendor] = *chosen;
        DisplayedAdInfo info;
        // This id comes from the chosen store's target, while the map below is keyed by the id the
        // answer lists the game under; the two may differ.
        info.bundleId = target.bundleId;
        info.vendorBundleId = vendor;
        info.useDefaultPage = target.useDefaultPage;
        info.storeUrl = target.url;
        info.utmSource = target.utmSource;  // As received: the page's games carry no default.
        info.clickTrackingUrls = tracked ? Uris(analytics->second.onClick) : std::vector<std::string>();
        info.impressionTrackingUrls = tracked ? Uris(analytics->second.onImpression) : std::vector<std::string>();
        adInfos[bundleId] = std::move(info);
    }
    if (controller) {
        controller->SetMoreGamesData(response->htmlUrl, adInfos);
    }
}

// Prefers the platform's own store and falls back to Google Play. On "amazon" a game with an
// Amazon target gives that target and the Amazon package; with only a Google Play target it gives
// that one and the Google Play package.
std::optional<std::pair<CrossPromoAndroidTarget, std::string>> MoreGamesWaterfallSource::GetAndroidStoreTarget(
    const std::string& bundleId, const CrossPromoClickTarget* clickTarget) const {
    const std::string platform = Utils::GetPlatformID();
    if (clickTarget && platform == "amazon" && clickTarget->amazonStore) {
        return std::pair{*clickTarget->amazonStore, std::string(Utils::AmazonVendor)};
    }
    if (clickTarget && platform == "samsung" && clickTarget->samsungStore) {
        return std::pair{*clickTarget->samsungStore, std::string(Utils::SamsungVendor)};
    }
    // Google Play is the last resort, so on "android" a game with only an Amazon target is
    // skipped.
    if (!clickTarget || !clickTarget->googlePlay) {
        Log::ErrorFormat("{0} There is missing a click target. The entry will be skipped!. ProductId: {1}", P,
                         bundleId);
        return std::nullopt;
    }
    if (platform != "android") {
        Log::InfoFormat(
            "{0} Source platform is {1}, but click targets for this platform were not included. Defaulting to Google "
            "Play Store.",
            P, platform);
    }
    return std::pair{*clickTarget->googlePlay, std::string(Utils::GooglePlayVendor)};
}

}  // namespace Vantorel::CrossPromo::WaterfallSource

ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::MoreGamesWaterfallSource, Engine::Object);
