/*
 * Turns a delivered waterfall entry into a queued ad, answers whether the files of its creative
 * set in use are on the device, and copies an ad into the snapshot its tracking needs. Readiness,
 * addresses and tracking parameters all go through CurrentContent, so they follow ContentIndex and
 * change when RotateContent moves it. A set's files are shared Asset objects whose local path is
 * read and written under a lock. Take the DisplayedAdInfo snapshot before rotating, or its
 * tracking addresses would describe the next set.
 */
#include "framework/crosspromo/ad_data.hpp"

#include "engine/core/type.hpp"

namespace Vantorel::CrossPromo {

namespace {
// Package name of the Play Store app, used as the vendor when an entry names none.
constexpr const char* kGooglePlayStore = "com.android.vending";
}

// Returns a copy made under the lock, so the caller never holds a reference to a string that
// SetLocalUri may be replacing on another thread.
std::string Asset::LocalUri() const {
    std::lock_guard lock(mutex_);
    return localUri_;
}

void Asset::SetLocalUri(std::string path) {
    std::lock_guard lock(mutex_);
    localUri_ = std::move(path);
}

// Both keys are stored even for null pointers, so a missing page is a null entry in the map. The
// getters return null for it just as they do for an absent key, and RemoteAssets still lists it.
Content::Content(std::shared_ptr<Asset> htmlAsset, std::shared_ptr<Asset> videoAsset) {
    Assets[HtmlAssetKey] = std::move(htmlAsset);
    Assets[VideoAssetKey] = std::move(videoAsset);
}

std::shared_ptr<Asset> Content::HtmlAsset() const {
    const auto found = Assets.find(HtmlAssetKey);
    return found == Assets.end() ? nullptr : found->second;
}

std::shared_ptr<Asset> Content::VideoAsset() const {
    const auto found = Assets.find(VideoAssetKey);
    return found == Assets.end() ? nullptr : found->second;
}

std::map<std::string, std::optional<std::string>> Content::RemoteAssets() const {
    std::map<std::string, std::optional<std::string>> remote;
    for (const auto& [key, asset] : Assets) {
        remote[key] = asset ? std::optional<std::string>(asset->RemoteUri) : std::nullopt;
    }
    return remote;
}

bool Content::IsValid() const {
    if (Assets.empty()) {
        return false;
    }
    const auto video = VideoAsset();
    if (!video || video->RemoteUri.empty()) {
        return false;
    }
    const auto html = HtmlAsset();
    return !html || !html->RemoteUri.empty();
}

// The creative sets are copied as shared pointers, so ad and entry refer to the same Asset objects
// and a local path set through one is seen through the other. targetPlacement is not carried over.
std::shared_ptr<AdData> AdData::FromWaterfallEntry(const WaterfallEntry& entry) {
    auto ad = std::make_shared<AdData>();
    ad->internalIdentifier = entry.internalId;
    ad->name = entry.displayName;
    ad->contents = entry.contents;
    ad->creationId = entry.creationId;
    ad->mediaType = entry.mediaType;
    ad->appStoreProductPageId = entry.appStoreProductPageId;
    ad->alternativeClickUrl = entry.alternativeClickUrl;
    ad->bundleId = entry.bundleId;
    ad->vendorBundleId = entry.vendorBundleId;
    ad->appStoreId = entry.appStoreId;
    ad->useDefaultPage = entry.useDefaultPage;
    ad->storeUrl = entry.storeUrl;
    ad->webUrl = entry.webUrl;
    ad->utmSource = entry.utmSource;
    ad->impressionUrlsRaw = entry.impressionUrls;
    ad->clickUrlsRaw = entry.clickUrls;
    // ContentIndex is still 0 here, so this fallback runs when the list is empty or its first set
    // is null, and it replaces the whole list with one set. Without a "video" key the video asset
    // gets an empty address, which AssetReady counts as ready. These assets carry no AssetInfo, so
    // the ad's tracking addresses stay raw.
    if (!ad->CurrentContent() && !entry.contentAssetsUrl.empty()) {
        const auto video = entry.contentAssetsUrl.find(Content::VideoAssetKey);
        auto videoAsset = std::make_shared<Asset>(video == entry.contentAssetsUrl.end() ? "" : video->second);
        ad->contents = {std::make_shared<Content>(std::make_shared<Asset>(entry.hostAssetUrl), videoAsset)};
    }
    if (ad->vendorBundleId.empty()) {
        ad->vendorBundleId = kGooglePlayStore;
    }
    return ad;
}

std::shared_ptr<Content> AdData::CurrentContent() const {
    // ContentIndex is a public field, so both ends are checked before indexing: with 2 sets, 0 and
    // 1 are valid while -1 and 2 give null. A valid position can still hold a null set.
    if (contents.empty() || ContentIndex < 0 || ContentIndex >= static_cast<int32_t>(contents.size())) {
        return nullptr;
    }
    return contents[ContentIndex];
}

namespace {
/// Nothing to fetch counts as ready.
bool AssetReady(const std::shared_ptr<Asset>& asset) {
    // Only an asset with an address and no local path is unready. An ad without a creative set
    // therefore reports both files ready, and a caller that needs a file must also check its
    // address.
    return !asset || asset->RemoteUri.empty() || !asset->LocalUri().empty();
}
std::shared_ptr<Asset> HtmlOf(const AdData& ad) {
    const auto content = ad.CurrentContent();
    return content ? content->HtmlAsset() : nullptr;
}
std::shared_ptr<Asset> VideoOf(const AdData& ad) {
    const auto content = ad.CurrentContent();
    return content ? content->VideoAsset() : nullptr;
}
}  // namespace

bool AdData::HostAssetReady() const {
    return AssetReady(HtmlOf(*this));
}

bool AdData::ContentAssetReady() const {
    return AssetReady(VideoOf(*this));
}

std::string AdData::remoteHostAssetUrl() const {
    const auto asset = HtmlOf(*this);
    return asset ? asset->RemoteUri : std::string();
}

std::string AdData::localHostAssetUrl() const {
    const auto asset = HtmlOf(*this);
    return asset ? asset->LocalUri() : std::string();
}

std::string AdData::remoteContentAssetUrl() const {
    const auto asset = VideoOf(*this);
    return asset ? asset->RemoteUri : std::string();
}

std::string AdData::localContentAssetUrl() const {
    const auto asset = VideoOf(*this);
    return asset ? asset->LocalUri() : std::string();
}

// The parameters are joined with "&", so a raw address must already have a query part, and the
// values are added without escaping. With asset id "77" and name "intro", an address ending in
// "?c=1" ends in "?c=1&af_ad_id=77&af_ad=intro". Without a video or its AssetInfo the addresses
// come back unchanged.
std::vector<std::string> AdData::WithAssetParameters(const std::vector<std::string>& raw) const {
    const auto video = VideoOf(*this);
    if (!video || !video->AssetInfo) {
        return raw;
    }
    std::vector<std::string> urls;
    urls.reserve(raw.size());
    for (const auto& url : raw) {
        urls.push_back(url + "&" + AssetIdParam + "=" + video->AssetInfo->assetId + "&" + AssetUnitFormatParam + "=" +
                       video->AssetInfo->originalName);
    }
    return urls;
}

std::vector<std::string> AdData::ClickUrls() const {
    return WithAssetParameters(clickUrlsRaw);
}

std::vector<std::string> AdData::ImpressionUrls() const {
    return WithAssetParameters(impressionUrlsRaw);
}

void AdData::RotateContent() {
    // The test also prevents a modulo by zero. With 3 sets the index runs 0, 1, 2, 0; with one it
    // stays 0. The new set may still lack files, so a ready ad can become unready here.
    if (!contents.empty()) {
        ContentIndex = (ContentIndex + 1) % static_cast<int32_t>(contents.size());
    }
}

DisplayedAdInfo DisplayedAdInfo::FromAdData(const AdData& adData, const std::string& placement) {
    DisplayedAdInfo info;
    info.placementIdentifier = placement;
    info.creationId = adData.creationId;
    info.promotedAppId = adData.internalIdentifier;
    info.promotedAppName = adData.name;
    // Both lists are built now from the set in use and stay fixed when the ad rotates later.
    // alreadyClicked, alreadyImpressed, schemaUri and isInstalled keep their defaults.
    info.clickTrackingUrls = adData.ClickUrls();
    info.impressionTrackingUrls = adData.ImpressionUrls();
    info.promotedMediaType = adData.mediaType;
    info.appStoreProductPageId = adData.appStoreProductPageId;
    info.alternativeClickUrl = adData.alternativeClickUrl;
    info.bundleId = adData.bundleId;
    info.vendorBundleId = adData.vendorBundleId;
    info.appStoreId = adData.appStoreId;
    info.useDefaultPage = adData.useDefaultPage;
    info.storeUrl = adData.storeUrl;
    info.webUrl = adData.webUrl;
    info.utmSource = adData.utmSource;
    return info;
}

// The fields are listed by hand, so a new one appears in the text only once it is added here. Each
// entry ends with ", ", including the last.
std::string DisplayedAdInfo::ToString() const {
    std::string text;
    const auto field = [&](const char* name, const std::string& value) {
        text += name;
        text += ": ";
        text += value;
        text += ", ";
    };
    // Two values a and b give "name [ a, b], " and an empty list gives "name [ ], ".
    const auto list = [&](const char* name, const std::vector<std::string>& values) {
        text += name;
        text += " [ ";
        for (size_t i = 0; i < values.size(); ++i) {
            text += (i > 0 ? ", " : "") + values[i];
        }
        text += "], ";
    };
    const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    field("placementIdentifier", placementIdentifier);
    field("creationId", creationId);
    field("promotedAppId", promotedAppId);
    field("promotedAppName", promotedAppName);
    list("clickTrackingUrls", clickTrackingUrls);
    list("impressionTrackingUrls", impressionTrackingUrls);
    field("promotedMediaType", promotedMediaType);
    field("appStoreProductPageId", appStoreProductPageId);
    field("alternativeClickUrl", alternativeClickUrl);
    field("bundleId", bundleId);
    field("vendorBundleId", vendorBundleId);
    field("appStoreId", appStoreId);
    field("useDefaultPage", flag(useDefaultPage));
    field("storeUrl", storeUrl);
    field("webUrl", webUrl);
    field("utmSource", utmSource);
    field("alreadyClicked", flag(alreadyClicked));
    field("alreadyImpressed", flag(alreadyImpressed));
    field("schemaUri", schemaUri.value_or("(null)"));
    field("isInstalled", flag(isInstalled));
    return text;
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::AssetInfo, Engine::NoBase, FIELDS(adUnitFormat, assetId, originalName, size));
ENGINE_TYPE(Vantorel::CrossPromo::DisplayedAdInfo, Engine::NoBase,
            FIELDS(placementIdentifier, creationId, promotedAppId, promotedAppName, clickTrackingUrls,
                   impressionTrackingUrls, promotedMediaType, appStoreProductPageId, alternativeClickUrl, bundleId,
                   vendorBundleId, appStoreId, useDefaultPage, storeUrl, webUrl, utmSource, alreadyClicked,
                   alreadyImpressed, schemaUri, isInstalled));
