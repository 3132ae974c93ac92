#pragma once
// One promoted game's ad as it travels through cross-promotion: the entry the server's queue delivers, the queued
// ad with its creative sets and files, and the snapshot of one shown ad that its impression and click carry.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::CrossPromo {

/// How the server describes one creative file.
struct AssetInfo {
    std::string adUnitFormat;
    std::string assetId;
    std::string originalName;
    std::string size;
};

/// One creative file: where it is fetched from and, once downloaded, where it lies on the device. The download
/// manager writes the local path while the queues may read it, so that path is guarded.
class Asset {
public:
    Asset() = default;
    explicit Asset(std::string remoteUri, std::shared_ptr<CrossPromo::AssetInfo> info = nullptr)
        : RemoteUri(std::move(remoteUri)), AssetInfo(std::move(info)) {}

    std::string RemoteUri;
    std::shared_ptr<CrossPromo::AssetInfo> AssetInfo;

    /// Empty until the file was downloaded.
    std::string LocalUri() const;
    void SetLocalUri(std::string path);

private:
    mutable std::mutex mutex_;
    std::string localUri_;
};

/// One creative set of an ad: an HTML host page and the video (or picture) it shows.
class Content {
public:
    static constexpr const char* HtmlAssetKey = "Html";
    static constexpr const char* VideoAssetKey = "video";

    Content() = default;
    /// Either may be null.
    Content(std::shared_ptr<Asset> htmlAsset, std::shared_ptr<Asset> videoAsset);

    std::map<std::string, std::shared_ptr<Asset>> Assets;

    std::shared_ptr<Asset> HtmlAsset() const;
    std::shared_ptr<Asset> VideoAsset() const;
    /// Each key with its asset's remote address; none for a null asset.
    std::map<std::string, std::optional<std::string>> RemoteAssets() const;
    /// A video with an address is required; an HTML page may be missing but not without an address.
    bool IsValid() const;
};

/// What the waterfall source hands to a unit controller for one ad of one placement.
struct WaterfallEntry {
    std::string internalId;       ///< The promoted app's store bundle id.
    std::string targetPlacement;  ///< The placement whose queue receives the ad.
    std::string hostAssetUrl;     ///< Used only when `contents` is empty.
    std::map<std::string, std::string> contentAssetsUrl;  ///< Only "video" is read, only when `contents` is empty.
    std::vector<std::shared_ptr<Content>> contents;
    std::string displayName;
    std::string creationId;
    std::string mediaType;
    std::string appStoreProductPageId;
    std::string appStoreId;
    std::string alternativeClickUrl;
    std::string bundleId;
    std::string vendorBundleId;
    bool useDefaultPage = false;
    std::string storeUrl;
    std::string webUrl;
    std::string utmSource;
    std::vector<std::string> impressionUrls;
    std::vector<std::string> clickUrls;
};

/// One queued ad: the promoted app, its creative sets (one in use, the next after each impression) and its
/// tracking addresses.
class AdData {
public:
    static constexpr const char* AssetIdParam = "af_ad_id";
    static constexpr const char* AssetUnitFormatParam = "af_ad";

    std::string internalIdentifier;
    std::string name;
    std::vector<std::shared_ptr<Content>> contents;
    int32_t ContentIndex = 0;
    std::string creationId;
    std::string mediaType;
    std::string appStoreProductPageId;
    std::string alternativeClickUrl;
    std::string bundleId;
    std::string vendorBundleId;
    std::string appStoreId;
    bool useDefaultPage = false;
    std::string storeUrl;
    std::string webUrl;
    std::string utmSource;
    std::vector<std::string> impressionUrlsRaw;
    std::vector<std::string> clickUrlsRaw;

    static std::shared_ptr<AdData> FromWaterfallEntry(const WaterfallEntry& entry);

    /// The creative set in use; null when there is none.
    std::shared_ptr<Content> CurrentContent() const;
    /// Nothing to fetch, or fetched.
    bool HostAssetReady() const;
    bool ContentAssetReady() const;
    std::string remoteHostAssetUrl() const;
    std::string localHostAssetUrl() const;
    std::string remoteContentAssetUrl() const;
    std::string localContentAssetUrl() const;
    /// The raw addresses, each followed by the video's asset id and name when the server described it.
    std::vector<std::string> ClickUrls() const;
    std::vector<std::string> ImpressionUrls() const;
    std::vector<std::string> clickUrls() const { return ClickUrls(); }
    std::vector<std::string> impressionUrls() const { return ImpressionUrls(); }
    /// The next showing uses the next creative set.
    void RotateContent();

private:
    std::vector<std::string> WithAssetParameters(const std::vector<std::string>& raw) const;
};

/// The snapshot of one shown ad; each shown ad keeps its own copy.
struct DisplayedAdInfo {
    std::string placementIdentifier;
    std::string creationId;
    std::string promotedAppId;
    std::string promotedAppName;
    std::vector<std::string> clickTrackingUrls;
    std::vector<std::string> impressionTrackingUrls;
    std::string promotedMediaType;
    std::string appStoreProductPageId;
    std::string alternativeClickUrl;
    std::string bundleId;
    std::string vendorBundleId;
    std::string appStoreId;
    bool useDefaultPage = false;
    std::string storeUrl;
    std::string webUrl;
    std::string utmSource;
    bool alreadyClicked = false;
    bool alreadyImpressed = false;
    std::optional<std::string> schemaUri;  ///< Not filled on this platform.
    bool isInstalled = false;              ///< Set by the more-games page for an app on the device.

    static DisplayedAdInfo FromAdData(const AdData& adData, const std::string& placement);
    /// Every field by name, for logs.
    std::string ToString() const;
};

}  // namespace Vantorel::CrossPromo
