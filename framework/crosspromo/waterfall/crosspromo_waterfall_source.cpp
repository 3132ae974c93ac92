/*
 * Asks the cross-promotion server for ad queues once consent to the advertising identifier is
 * settled, or at once when no consent service exists, and turns the answer into waterfall entries
 * for the ad units' controllers. Initialize prepares the configuration and app id, and a consent
 * decision then leads to QueryServiceForAds. The answer passes through ProcessQueueResponse and
 * ProcessResponse to ConvertToWaterfallEntry. A readable answer is kept as text and serves later
 * queries. The coroutines carry a life token and a session number, because the source may be gone
 * or restarted when a wait ends.
 */
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source.hpp"

#include <stdexcept>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "engine/render/screen.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_utils.hpp"
#include "framework/crosspromo/waterfall/network_handler.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {
namespace {

using Consent::ConsentStatus;
using Consent::ConsentType;
using Node = CrossPromoWaterfallSourceConfigNode;
using Utils = CrossPromoWaterfallSourceUtils;

constexpr const char* P = CrossPromoWaterfallSource::LogPreamble;

/// Nothing for an empty body or the text "null"; throws for text that is no JSON.
std::optional<CrossPromoWaterfallResponse> ParseQueueResponse(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return std::nullopt;  // An empty body holds no answer, and is no answer to keep.
    }
    const auto tree = Json::GetPropertyTreeFromJson(text);
    if (!tree) {
        return std::nullopt;
    }
    return Json::DeserializeFromPropertyTree<CrossPromoWaterfallResponse>(*tree);
}

// Unequal sides decide alone: 1920 by 1080 is landscape. On a square screen the orientation
// setting decides, and under auto-rotation the way the device is held, where anything but the two
// landscape positions counts as portrait.
bool IsLandscape() {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    if (width != height) {
        return width > height;
    }
    using Engine::DeviceOrientation;
    using Engine::ScreenOrientation;
    const ScreenOrientation setting = Engine::Device::ScreenOrientationSetting();
    if (setting == ScreenOrientation::AutoRotation) {
        const DeviceOrientation held = Engine::Device::Orientation();
        return held == DeviceOrientation::LandscapeLeft || held == DeviceOrientation::LandscapeRight;
    }
    return setting == ScreenOrientation::LandscapeLeft || setting == ScreenOrientation::LandscapeRight;
}

// The pointers lead into item.assets, so they hold only while the item exists and its asset list
// is unchanged.
std::vector<const QueueAsset*> AssetsOf(const QueueItem& item, const char* format) {
    std::vector<const QueueAsset*> found;
    for (const auto& asset : item.assets) {
        if (asset.adUnitFormat == format) {
            found.push_back(&asset);
        }
    }
    return found;
}

/// The assets of the first format that has any.
std::vector<const QueueAsset*> FirstOf(const QueueItem& item, std::initializer_list<const char*> formats) {
    // The order of the formats is the order of preference, and formats are never mixed: two assets
    // of the first format win over three of the second.
    for (const char* format : formats) {
        if (auto found = AssetsOf(item, format); !found.empty()) {
            return found;
        }
    }
    return {};
}

// Quotes and escapes the value, so a quotation mark inside a product name cannot break the JSON
// built by hand below.
std::string Text(const std::string& value) {
    return '"' + Json::Escape(value) + '"';
}

std::string List(const std::vector<std::string>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i ? "," : "") + Text(values[i]);
    }
    return out + "]";
}

// A missing asset is written as null, so an embedded square, which has no page, can still be
// logged.
std::string AssetJson(const std::shared_ptr<Asset>& asset) {
    if (!asset) {
        return "null";
    }
    std::string out = "{\"LocalUri\":" + Text(asset->LocalUri()) + ",\"RemoteUri\":" + Text(asset->RemoteUri) +
                      ",\"AssetInfo\":";
    if (const auto& info = asset->AssetInfo) {
        out += "{\"adUnitFormat\":" + Text(info->adUnitFormat) + ",\"assetId\":" + Text(info->assetId) +
               ",\"originalName\":" + Text(info->originalName) + ",\"size\":" + Text(info->size) + "}";
    } else {
        out += "null";
    }
    return out + "}";
}

/// The entry as JSON, its fields in order, for the log.
std::string EntryJson(const WaterfallEntry& entry) {
    std::string contents = "[";
    for (size_t i = 0; i < entry.contents.size(); ++i) {
        const auto& content = entry.contents[i];
        contents += i ? "," : "";
        contents += content ? "{\"Assets\":{\"Html\":" + AssetJson(content->HtmlAsset()) +
                                  ",\"video\":" + AssetJson(content->VideoAsset()) + "}}"
                            : "null";
    }
    contents += "]";
    std::string assetsUrl = "{";
    for (const auto& [key, url] : entry.contentAssetsUrl) {
        // The opening brace alone makes the size 1, so a larger size means a pair is already
        // written and a comma is due.
        assetsUrl += (assetsUrl.size() > 1 ? "," : "") + Text(key) + ":" + Text(url);
    }
    assetsUrl += "}";
    const std::string json =
        "{\"internalId\":" + Text(entry.internalId) + ",\"targetPlacement\":" + Text(entry.targetPlacement) +
        ",\"hostAssetUrl\":" + Text(entry.hostAssetUrl) + ",\"contentAssetsUrl\":" + assetsUrl +
        ",\"contents\":" + contents + ",\"displayName\":" + Text(entry.displayName) +
        ",\"creationId\":" + Text(entry.creationId) + ",\"mediaType\":" + Text(entry.mediaType) +
        ",\"appStoreProductPageId\":" + Text(entry.appStoreProductPageId) + ",\"appStoreId\":" +
        Text(entry.appStoreId) + ",\"alternativeClickUrl\":" + Text(entry.alternativeClickUrl) +
        ",\"bundleId\":" + Text(entry.bundleId) + ",\"vendorBundleId\":" + Text(entry.vendorBundleId) +
        ",\"useDefaultPage\":" + (entry.useDefaultPage ? "true" : "false") + ",\"storeUrl\":" +
        Text(entry.storeUrl) + ",\"webUrl\":" + Text(entry.webUrl) + ",\"utmSource\":" + Text(entry.utmSource) +
        ",\"impressionUrls\":" + List(entry.impressionUrls) + ",\"clickUrls\":" + List(entry.clickUrls) + "}";
    return JsonUtility::PrettyPrintJson(json);
}

/// The signature of another platform, never asked for here: every field unset.
class EmptySignature : public IAdSignature {
public:
    std::string Signature() const override { return response_.signature; }
    std::string Nonce() const override { return response_.nonce; }
    int64_t Timestamp() const override { return response_.timestamp; }
    uint16_t CampaignId() const override { return response_.campaignId; }
    std::string PromotedAppId() const override { return response_.promotedApp; }
    std::string PromotingAppId() const override { return response_.sourceApp; }

private:
    SignResponse response_;
};

}  // namespace

CrossPromoWaterfallSource::CrossPromoWaterfallSource() = default;

CrossPromoWaterfallSource::~CrossPromoWaterfallSource() = default;

// The order matters: the session, the configuration and the app id must be in place before the
// consent status is processed, because a settled status can start a query within this call.
void CrossPromoWaterfallSource::Initialize(GetAdController getAdUnitController) {
    if (started) {
        // Asked again before an answer came: one consent subscription and one query are under way already.
        getAdController = std::move(getAdUnitController);
        Log::WarningFormat("{0} Already started; the queues are on their way.", P);
        return;
    }
    started = true;
    // Coroutines of an earlier start hold the old number and drop their results when they see that
    // it has changed.
    ++session;
    moreGamesWaterfallSource = std::make_unique<MoreGamesWaterfallSource>();
    getAdController = std::move(getAdUnitController);
    const auto config = Core::Config();
    configNode = config ? config->GetDeserializedPropertyTree<Node>(Node::ConfigKey) : nullptr;
    if (!configNode) {
        // A node with default values stands in for a missing configuration, so that afterwards an
        // empty configNode can mean that the source was deinitialized.
        configNode = std::make_shared<Node>();
    }
    const auto* metadata = Core::GetService<Metadata::IApplicationMetadataService>();
    appId = metadata ? metadata->StoreApplicationIdentifier() : std::string();
    if (appId.empty()) {
        // The package identifier the game is built with.
        appId = "com.vantorel." + Engine::Resources::Variant();
    }
    idfv.reset();
    // Lets the first status of this start through even when it equals the one remembered from an
    // earlier start.
    isFirstConsentCallback = true;

    auto* consent = Core::GetService<Consent::IConsentService>();
    auto* advertisingId = Core::GetService<Consent::IAdvertisingIdService>();
    if (!consent || !advertisingId) {
        Log::WarningFormat("{0} No consent service is available: querying without the advertising identifier.", P);
        QueryServiceForAds();
        return;
    }
    // Asks the platform early; the answer is read after the consent gate.
    [[maybe_unused]] const auto early = advertisingId->GetAdvertisingIdInfoAsync();
    // Handles the status as it is now; the subscription on the next line brings the later changes.
    // A repeat of the same status is dropped in ProcessConsentStatus.
    ProcessConsentStatus(CurrentConsent());
    consentSubscription = consent->ConsentChanged().Add(*this, [this](ConsentType type) { OnConsentChanged(type); });
}

// Does not cancel requests under way. A pending identifier read stops at its `started` check, and
// a queue answer that arrives later finds no configNode and fills no controller.
void CrossPromoWaterfallSource::Deinitialize() {
    getAdController = nullptr;
    configNode.reset();
    // Zero stands for no subscription, so a second call, or a start without a consent service, has
    // nothing to remove.
    if (consentSubscription != 0) {
        if (auto* consent = Core::GetService<Consent::IConsentService>()) {
            consent->ConsentChanged().Remove(consentSubscription);
        }
        consentSubscription = 0;
    }
    started = false;
}

Engine::Task<std::shared_ptr<IAdSignature>> CrossPromoWaterfallSource::GetSkAdNetworkSignatureAsync(std::string, AdUnit,
                                                                                                  uint16_t) {
    // The task is complete before it is returned, so awaiting it involves no request; the
    // arguments are not used.
    Engine::TaskCompletionSource<std::shared_ptr<IAdSignature>> done;
    done.SetResult(std::make_shared<EmptySignature>());
    return done.GetTask();
}

void CrossPromoWaterfallSource::AttachMoreGamesController(IMoreGamesController* controller) {
    // The more-games source is created in Initialize, so a controller has to be attached after
    // that; an earlier call has no effect.
    if (moreGamesWaterfallSource) {
        moreGamesWaterfallSource->AttachController(controller);
    }
}

Consent::ConsentStatus CrossPromoWaterfallSource::CurrentConsent() const {
    return Consent::AdvertisingIdStatus(Core::GetService<Consent::IConsentService>());
}

void CrossPromoWaterfallSource::OnConsentChanged(ConsentType type) {
    // Changes to other kinds of consent do not concern the queries, and after Deinitialize no
    // change may start one.
    if (type != ConsentType::AdvertisingIdentifier || !started) {
        return;
    }
    ProcessConsentStatus(CurrentConsent());
}

// Unknown waits for a later change, Granted reads the identifier before querying, and Denied and
// Unavailable query at once with the zero identifier. Each real change runs through here again:
// Denied followed by Granted asks twice, and the second time the ad unit queues come from the kept
// answer if the first one was readable.
void CrossPromoWaterfallSource::ProcessConsentStatus(ConsentStatus status) {
    // Without the first-callback flag, a first status equal to the remembered one would be dropped
    // here and no query would follow.
    if (status == lastConsentStatus && !isFirstConsentCallback) {
        Log::InfoFormat("{0} consent status not actually changed", P);
        return;
    }
    isFirstConsentCallback = false;
    lastConsentStatus = status;
    Log::InfoFormat("{0} Processing consent status change, new status is {1}.", P, Consent::ToString(status));
    switch (status) {
        case ConsentStatus::Unknown:
            Log::InfoFormat(
                "{0} Ads will not be initialized yet. Waiting for advertising identifier consent resolution...", P);
            break;
        case ConsentStatus::Granted:
            GetIdfaAndRequestAds(Life(), this, session);
            break;
        case ConsentStatus::Unavailable:
            Log::WarningFormat(
                "{0} Advertising identifier consent is unavailable. Ads will be initialized without advertising "
                "identifier.",
                P);
            [[fallthrough]];
        case ConsentStatus::Denied:
            // Replaces an identifier read under an earlier grant, so that it does not go out with
            // this query.
            idfa = ZeroIdentifier;
            QueryServiceForAds();
            break;
    }
}

// Reads the identifier, then queries. The source can be destroyed during the wait, so after it
// `self` may be used only once the life token says that it is alive.
Engine::Task<void> CrossPromoWaterfallSource::GetIdfaAndRequestAds(std::shared_ptr<Engine::LifeToken> life,
                                                                 CrossPromoWaterfallSource* self, int session) {
    try {
        auto* advertisingId = Core::GetService<Consent::IAdvertisingIdService>();
        if (!advertisingId) {
            co_return;
        }
        const Consent::AdvertisingIdInfo info = co_await advertisingId->GetAdvertisingIdInfoAsync();
        // The token must be tested first, because the other two conditions read through `self`.
        if (!life->alive || self->session != session || !self->started) {
            co_return;  // Deinitialized meanwhile: nothing is sent.
        }
        // The answer may have changed while the identifier was read; only one that still grants it lets it out.
        // A denial meanwhile has sent its own query with the zero identifier.
        if (self->CurrentConsent() != ConsentStatus::Granted) {
            Log::InfoFormat("{0} Advertising identifier consent changed while the identifier was read; it is not sent.",
                            P);
            co_return;
        }
        // Only a supported platform that reports no error supplies a real identifier; the two
        // other cases fall back to the zero identifier.
        if (info.IsSupported && info.ErrorMessage.empty()) {
            self->idfa = info.Id;
        } else if (info.IsSupported) {
            Log::ErrorFormat("{0} There was an error fetching advertising identifier {1}.", P, info.ErrorMessage);
            self->idfa = ZeroIdentifier;
        } else {
            Log::InfoFormat("{0} This platform does not support advertising identifier.", P);
            self->idfa = ZeroIdentifier;
        }
        // Reached from all three branches above, so an unsupported platform or a reported error
        // costs the identifier but not the ads.
        self->QueryServiceForAds();
    } catch (const std::exception& error) {
        Log::ErrorFormat("{0} Error fetching Advertising Identifier. {1}.", P, error.what());
    }
}

// Needs an app id and a configuration; without either, nothing is sent. The ad unit queues and the
// more-games page are asked for separately, each under its own switches.
void CrossPromoWaterfallSource::QueryServiceForAds() {
    Log::InfoFormat("{0} Querying service for ads ", P);
    if (appId.empty()) {
        Log::WarningFormat("{0} App Id is not set . Won't query service for ads.", P);
        return;
    }
    if (!configNode) {
        return;  // Deinitialized.
    }
    const Node& node = *configNode;
    // One request covers all five units, whose names GetQuery adds from the configuration, so a
    // single enabled unit is enough to send it.
    if (node.queryForBanners || node.queryForEmbeddedSquare || node.queryForInterstitials || node.queryForRewarded ||
        node.queryForInteractiveIcons) {
        // The query is built now and passed on as a value, so a later consent change does not
        // alter a request already on its way.
        QueryForAdUnitsQueue(Life(), this, session, GetQuery(), node.ServiceUrl());
    }
    if (node.queryForMoreGames && moreGamesWaterfallSource) {
        moreGamesWaterfallSource->QueryForMoreGames(appId, idfa, idfv);
    }
}

// Takes a snapshot of the identifiers, locale, screen and device at the moment of the call; the
// identifier must therefore be set beforehand, as both consent paths do.
CrossPromoWaterfallQuery CrossPromoWaterfallSource::GetQuery() const {
    CrossPromoWaterfallQuery query;
    query.productId = appId;
    query.idfa = idfa;
    query.idfv = idfv;
    const std::string& region = Metadata::SystemLocaleProvider::RegionInfo();
    // Country and region are filled from the same locale value, and an empty one leaves both
    // fields untouched.
    if (!region.empty()) {
        query.userCountry = region;
    }
    if (const std::string& again = Metadata::SystemLocaleProvider::RegionInfo(); !again.empty()) {
        query.userRegion = again;
    }
    query.resolution = {Engine::Screen::Width(), Engine::Screen::Height()};
    query.osType = Utils::GetPlatformID();
    query.osVersion = Engine::Device::OperatingSystem();
    query.supportedClickTargets = Utils::GetSupportedClickTargets();
    query.adUnits = configNode ? configNode->GetSupportedAdUnits() : std::vector<std::string>();
    query.deviceModel = Engine::Device::Model();
    return query;
}

// Answers from the kept text when there is one, else posts the query and waits. What follows the
// wait must not touch `self` before the life token and session have been checked.
Engine::Task<void> CrossPromoWaterfallSource::QueryForAdUnitsQueue(std::shared_ptr<Engine::LifeToken> life,
                                                                 CrossPromoWaterfallSource* self, int session,
                                                                 CrossPromoWaterfallQuery query,
                                                                 std::string serverUrl) {
    try {
        // The kept text is parsed afresh and used whatever the new query contains; the
        // configuration's switches are still applied in ProcessQueueResponse.
        if (const auto& cached = cachedWaterfallsResponse) {
            self->ProcessQueueResponse(*cached);
            co_return;
        }
        NetworkHandler handler;
        const auto text = co_await handler.SendJsonPostAsync(serverUrl, Node::QueueApiRoute, query, P);
        if (!text) {
            co_return;  // No answer: nothing is kept, and nothing is filled.
        }
        // Only an answer that parses is kept; a garbled one would otherwise stand in for the server all run long.
        bool parsed = false;
        // This first parse only decides whether the text is worth keeping, so its error is
        // swallowed. For a source still in place, ProcessQueueResponse parses the same text again,
        // and the outer handler logs the error.
        try {
            parsed = ParseQueueResponse(*text).has_value();
        } catch (const std::exception&) {
        }
        // Kept before the source is checked, so an answer that comes too late for this start can
        // still serve the next one.
        if (parsed) {
            cachedWaterfallsResponse = *text;
        }
        if (!life->alive || self->session != session) {
            co_return;  // The source is gone, or was started anew: its answer is dropped.
        }
        self->ProcessQueueResponse(*text);
    } catch (const std::exception& error) {
        Log::ErrorFormat("{0} Exception occured while querying for ads. Exception: {1}.", P, error.what());
    }
}

// Parses the text and hands each requested unit its queue. Text that is no JSON throws to the
// caller, while an empty or null answer ends here with a log line.
void CrossPromoWaterfallSource::ProcessQueueResponse(const std::string& text) {
    lastResponse = ParseQueueResponse(text);
    if (!lastResponse) {
        Log::InfoFormat("{0} Queue response was successful, but the response body is null!", P);
        return;
    }
    // A different app id is only reported; the queues are processed all the same.
    if (lastResponse->productId != appId) {
        Log::WarningFormat("{0} Queue response has a different app id than queried!. Queried: `{1}` Got: `{2}`", P,
                           appId, lastResponse->productId);
    }
    if (!configNode) {
        Log::WarningFormat(
            "{0} Service has been de-initialized before the response has arrived from the server, therefore it cannot "
            "be processed.",
            P);
        return;
    }
    // Pairs each unit with its switch. A unit that was not asked for is skipped silently, so the
    // "No Fill" warning appears only for units that were.
    const std::pair<AdUnit, bool> units[] = {{AdUnit::Banner, configNode->queryForBanners},
                                             {AdUnit::EmbeddedSquare, configNode->queryForEmbeddedSquare},
                                             {AdUnit::InteractiveIcon, configNode->queryForInteractiveIcons},
                                             {AdUnit::Interstitial, configNode->queryForInterstitials},
                                             {AdUnit::Rewarded, configNode->queryForRewarded}};
    // The loop works on a copy, so its data stays put even if a controller's reaction leads to
    // lastResponse being replaced.
    const CrossPromoWaterfallResponse response = *lastResponse;
    for (const auto& [unit, asked] : units) {
        if (!asked) {
            continue;
        }
        const CrossPromoQueue* queue = Utils::GetQueueForAdUnit(response, unit);
        if (queue && !queue->queue.empty()) {
            ProcessResponse(*queue, unit);
        } else {
            Log::WarningFormat("{0} No Fill. Response for {1} was successful, but the queue is empty.", P,
                               ToString(unit));
        }
    }
    // Set even when every queue was empty: it says that an answer was processed, not that there
    // are ads.
    isInitialized = true;
}

// Converts the queue item by item and gives the controller the whole list in one call.
void CrossPromoWaterfallSource::ProcessResponse(const CrossPromoQueue& queue, AdUnit unit) {
    Log::InfoFormat("{0} processing {1} response {2} count.", P, ToString(unit), queue.queue.size());
    // The callback is empty after Deinitialize and may also return no controller; both cases end
    // in the same error.
    IAdUnitController* controller = getAdController ? getAdController(unit) : nullptr;
    if (!controller) {
        Log::ErrorFormat("{0} Could not communicate with Ad Controller to set waterfalls data", P);
        return;
    }
    std::vector<WaterfallEntry> entries;
    for (const auto& item : queue.queue) {
        // Each item has its own handler, so a broken one costs only itself: with three items and a
        // faulty second, the controller gets two entries.
        try {
            // A missing element is passed on as null, so that the conversion reports it like other
            // malformed items.
            if (auto entry = ConvertToWaterfallEntry(item ? &*item : nullptr, unit)) {
                entries.push_back(std::move(*entry));
            }
        } catch (const std::exception& error) {
            Log::WarningFormat("{0} Malformed ad metadata. The ad will be skipped. Error: {1}", P, error.what());
        }
    }
    Log::InfoFormat("{0} {1} processing queue of items {2} found {3} waterfall items.", P, ToString(unit),
                    queue.queue.size(), entries.size());
    // Also called when no item could be converted; the controller then receives an empty list.
    controller->SetWaterfallsData(entries);
}

// Collects the page and video pairs for the unit, checks them, picks the store to open on a click
// and then fills the entry. Nothing is returned for an item to be skipped; incomplete analytics
// throw instead, and ProcessResponse catches that.
std::optional<WaterfallEntry> CrossPromoWaterfallSource::ConvertToWaterfallEntry(const QueueItem* item, AdUnit unit) {
    if (!item) {
        Log::WarningFormat("{0} Malformed ad during processing. Queue returned missing element.", P);
        return std::nullopt;
    }
    const bool landscape = IsLandscape();
    if (item->assets.empty()) {
        Log::WarningFormat(
            "{0} Malformed ad during processing id: {1}. The ad does not contain assets, therefore it cannot be "
            "displayed and will be skipped.",
            P, item->productId);
        return std::nullopt;
    }

    std::vector<std::shared_ptr<Content>> contents;
    // Makes a new page asset on each call, so contents do not share one object. If configNode is
    // empty it is read from the configuration again, and null comes back only when that fails too.
    const auto container = [this]() -> std::shared_ptr<Asset> {
        if (!configNode) {
            const auto config = Core::Config();
            configNode = config ? config->GetDeserializedPropertyTree<Node>(Node::ConfigKey) : nullptr;
        }
        return configNode ? std::make_shared<Asset>(configNode->bannerHtmlContainer) : nullptr;
    };
    // Gives every video its own copy of the container page. False means that no configuration was
    // found for the page; an empty list of videos returns true and is caught by the check for
    // empty contents below.
    const auto inContainer = [&](const std::vector<const QueueAsset*>& videos) {
        for (const QueueAsset* video : videos) {
            auto page = container();
            if (!page) {
                return false;
            }
            contents.push_back(std::make_shared<Content>(std::move(page), Utils::CreateFromQueueModel(*video)));
        }
        return true;
    };
    // Joins pages and videos by position. Each side falls back from its landscape format to the
    // general one by itself, and surplus assets are dropped: on a landscape screen, two landscape
    // pages, no landscape video and three general videos give two contents.
    const auto paired = [&](const char* htmlLandscape, const char* html, const char* videoLandscape,
                            const char* video) {
        auto pages = landscape ? AssetsOf(*item, htmlLandscape) : std::vector<const QueueAsset*>();
        if (pages.empty()) {
            pages = AssetsOf(*item, html);
        }
        auto videos = landscape ? AssetsOf(*item, videoLandscape) : std::vector<const QueueAsset*>();
        if (videos.empty()) {
            videos = AssetsOf(*item, video);
        }
        for (size_t i = 0; i < std::min(pages.size(), videos.size()); ++i) {
            contents.push_back(std::make_shared<Content>(Utils::CreateFromQueueModel(*pages[i]),
                                                         Utils::CreateFromQueueModel(*videos[i])));
        }
    };
    switch (unit) {
        case AdUnit::EmbeddedSquare:
            for (const QueueAsset* video : AssetsOf(*item, EmbeddedVideoFormat)) {
                // An embedded square is a bare video, so its content carries no page.
                contents.push_back(std::make_shared<Content>(nullptr, Utils::CreateFromQueueModel(*video)));
            }
            break;
        case AdUnit::Banner:
            // High-definition videos are taken if there are any, and standard ones only in their
            // absence.
            if (!inContainer(FirstOf(*item, {HdBannerFormat, SdBannerFormat}))) {
                return std::nullopt;
            }
            break;
        case AdUnit::InteractiveIcon:
            if (!inContainer(FirstOf(*item, {BigInteractiveIconsFormat, SmallInteractiveIconsFormat}))) {
                return std::nullopt;
            }
            break;
        case AdUnit::Interstitial:
            paired(HtmlInterstitialFormatLandscape, HtmlInterstitialFormat, VideoInterstitialFormatLandscape,
                   VideoInterstitialFormat);
            break;
        case AdUnit::Rewarded:
            paired(HtmlRewardedFormatLandscape, HtmlRewardedFormat, VideoRewardedFormatLandscape,
                   VideoRewardedFormat);
            break;
        // More games has its own source and no contents here, so an item for it would be skipped
        // by the next check.
        case AdUnit::MoreGames:
            break;
    }
    if (contents.empty()) {
        Log::WarningFormat(
            "{0} The entry does not have video content! The entry will be skipped. ProductName: {1}. ProductId: {2} ",
            P, item->productName, item->productId);
        return std::nullopt;
    }
    // One invalid content discards the whole entry, even when the others are good: two sound pairs
    // and one malformed pair yield nothing.
    for (const auto& content : contents) {
        if (!content->IsValid()) {
            Log::WarningFormat(
                "{0} The entry has malformed data. The entry will be skipped. ProductName: {1}. ProductId: {2}", P,
                item->productName, item->productId);
            return std::nullopt;
        }
    }

    const std::string platform = Utils::GetPlatformID();
    const CrossPromoClickTarget& targets = item->clickTargets;
    // Points into the item's click targets and is set on every path that reaches the entry below,
    // so it can be used there without a null check.
    const CrossPromoAndroidTarget* target = nullptr;
    std::string vendor = Utils::GooglePlayVendor;
    // A store is chosen only when the platform matches and the item has a target for it. On
    // "amazon" with only a googlePlay target, the last branch applies and the vendor stays
    // GooglePlayVendor.
    if (platform == "amazon" && targets.amazonStore) {
        target = &*targets.amazonStore;
        vendor = Utils::AmazonVendor;
    } else if (platform == "samsung" && targets.samsungStore) {
        target = &*targets.samsungStore;
        vendor = Utils::SamsungVendor;
    } else {
        // Google Play is the last resort, so an item without it is skipped unless its own
        // platform's store was found above.
        if (!targets.googlePlay) {
            Log::ErrorFormat(
                "{0} There is missing a click target. The entry will be skipped! ProductName: {1}. ProductId: {2}", P,
                item->productName, item->productId);
            return std::nullopt;
        }
        if (platform != "android") {
            Log::InfoFormat(
                "{0} Source platform is {1}, but click targets for this platform were not included. Defaulting to "
                "Google Play Store.",
                P, platform);
        }
        target = &*targets.googlePlay;
    }

    WaterfallEntry entry;
    entry.internalId = target->bundleId;
    // Every entry made here belongs to the default placement, whatever the item holds.
    entry.targetPlacement = "default";
    // The contents are moved out here, so the checks on them have to come earlier.
    entry.contents = std::move(contents);
    entry.displayName = item->productName;
    // Only a banner names its container page here; the other units get an empty string.
    entry.creationId = unit == AdUnit::Banner && configNode ? configNode->bannerHtmlContainer : std::string();
    entry.mediaType = "app";
    entry.appStoreProductPageId = targets.appStore ? targets.appStore->productPageId : std::string();
    entry.bundleId = target->bundleId;
    entry.vendorBundleId = vendor;
    entry.useDefaultPage = target->useDefaultPage;
    entry.storeUrl = target->url;
    entry.webUrl = targets.web ? targets.web->url : std::string();
    // An empty source in the target is replaced by DefaultUtm, so clicks are attributed either
    // way.
    entry.utmSource = target->utmSource.empty() ? DefaultUtm : target->utmSource;
    if (const auto& analytics = item->analytics) {
        // Analytics may be absent altogether, but if present they need both lists. An item with
        // only onClick throws here and is skipped, rather than shown with half its tracking; lists
        // that are present but empty pass.
        if (!analytics->onClick || !analytics->onImpression) {
            throw std::runtime_error("the analytics of " + item->productId + " lack onClick or onImpression");
        }
        for (const auto& impression : *analytics->onImpression) {
            entry.impressionUrls.push_back(impression.uri);
        }
        for (const auto& click : *analytics->onClick) {
            entry.clickUrls.push_back(click.uri);
        }
    }
    Log::InfoFormat("{0} converted waterfall entry {1}.", P, EntryJson(entry));
    return entry;
}

}  // namespace Vantorel::CrossPromo::WaterfallSource

ENGINE_TYPE(Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallSource, Engine::Object,
            INTERFACES(Vantorel::CrossPromo::IWaterfallsSource), INTERFACES(Vantorel::CrossPromo::IMoreGamesWaterfallSource));
