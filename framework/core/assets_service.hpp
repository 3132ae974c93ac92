/*
 * Lets callers query, download, load and delete resources by name, or temporary ones by URL. The
 * by-name calls come in pairs, with and without a variant, and a private lookup serves both forms
 * by taking the variant as an optional. A second group of public methods, outside the interface,
 * takes configured resource and variant objects directly. Checking, deleting and downloading a
 * bundle forwards to the matching resource call, so there is one cached copy whichever name is
 * used. The calls share the configuration node and the list of default variants.
 */
#pragma once
// Files the game does not ship, or ships only in an older version: each configured resource is taken from the
// packed copy when it is new enough, else from the cache, else downloaded into the cache; then loaded as a
// texture or a bundle. Temporary resources are named by a URL alone and age out of the cache.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/asset_requests.hpp"
#include "framework/core/assets_config.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel::Assets {

// Callers holding only IAssetsService cannot reach ClearCache, CancelAllDownloads or the methods
// that take configured objects; those need this class itself.
class AssetsService : public CoreService, public IAssetsService {
public:
    /// The running service, for the default variant choice; null when none runs.
    static AssetsService* Running();

    // Appends without looking for duplicates, so adding a name twice leaves two entries, and the
    // order of calls is the order of the list.
    void AddDefaultVariant(std::string variant) override { defaultVariants_.push_back(std::move(variant)); }
    // Hands out the live list, not a copy: edits by the caller change the service at once. A later
    // AddDefaultVariant may reallocate the vector, so do not keep iterators or element references
    // across it.
    std::vector<std::string>& GetDefaultVariants() override { return defaultVariants_; }
    bool IsDownloadingResource(std::string_view r) override;
    bool IsDownloadingResource(std::string_view r, std::string_view v) override;
    std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(std::string_view r) override;
    std::shared_ptr<IAssetRequest> GetCurrentDownloadRequest(std::string_view r, std::string_view v) override;
    void CancelDownload(std::string_view r) override;
    void CancelDownload(std::string_view r, std::string_view v) override;
    bool IsResourceUpToDate(std::string_view r) override;
    bool IsResourceUpToDate(std::string_view r, std::string_view v) override;
    void DeleteCachedResource(std::string_view r) override;
    void DeleteCachedResource(std::string_view r, std::string_view v) override;
    void DownloadResource(std::string_view r, Progress progress = {}, DownloadCallback succeeded = {},
                          DownloadCallback failed = {}) override;
    void DownloadResource(std::string_view r, std::string_view v, Progress progress = {},
                          DownloadCallback succeeded = {}, DownloadCallback failed = {}) override;
    // Unlike DownloadResource there are no default arguments here, so callers pass all three
    // callbacks.
    void DownloadTemporaryResource(const std::string& url, uint32_t resourceVersion, Progress progress,
                                   DownloadCallback succeeded, DownloadCallback failed) override;
    bool IsTemporaryResourceUpToDate(const std::string& url, uint32_t resourceVersion) override;
    void DeleteTemporaryResource(const std::string& url) override;
    std::string GetCachedResourcePath(std::string_view r) override;
    std::string GetCachedResourcePath(std::string_view r, std::string_view v) override;
    // The result can be absent, which the plain string of GetCachedResourcePath cannot express;
    // test it before use.
    std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) override;
    std::shared_ptr<TextureRequest> LoadTexture(std::string_view r, TextureCallback ended = {},
                                                TextureCallback progressUpdated = {}) override;
    std::shared_ptr<TextureRequest> LoadTexture(std::string_view r, std::string_view v, TextureCallback ended = {},
                                                TextureCallback progressUpdated = {}) override;
    std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, uint32_t resourceVersion,
                                                         const TextureLoadArgs& args, TextureCallback ended = {},
                                                         TextureCallback progressUpdated = {}) override;
    std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, uint32_t resourceVersion,
                                                         TextureCallback ended = {},
                                                         TextureCallback progressUpdated = {}) override;
    // Bundles have no freshness test of their own. The call is virtual, so a subclass that
    // overrides IsResourceUpToDate changes the answer for bundles as well.
    bool IsBundleUpToDate(std::string_view r) override { return IsResourceUpToDate(r); }
    bool IsBundleUpToDate(std::string_view r, std::string_view v) override { return IsResourceUpToDate(r, v); }
    std::shared_ptr<BundleRequest> LoadBundle(std::string_view r, BundleCallback ended = {},
                                              BundleCallback progressUpdated = {}) override;
    std::shared_ptr<BundleRequest> LoadBundle(std::string_view r, std::string_view v, BundleCallback ended = {},
                                              BundleCallback progressUpdated = {}) override;
    std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, uint32_t resourceVersion,
                                                       BundleCallback ended = {},
                                                       BundleCallback progressUpdated = {}) override;
    // Acts on the same cached entry as DeleteCachedResource, so deleting a bundle also removes
    // what a plain resource call with that name would find.
    void DeleteCachedBundle(std::string_view r) override { DeleteCachedResource(r); }
    void DeleteCachedBundle(std::string_view r, std::string_view v) override { DeleteCachedResource(r, v); }
    void DownloadBundle(std::string_view r, Progress progress = {}, DownloadCallback succeeded = {},
                        DownloadCallback failed = {}) override {
        // The second argument is a Progress, not a name, which selects the overload without a
        // variant. The callbacks were taken by value and are moved on, so they are empty or
        // unspecified here afterwards.
        DownloadResource(r, std::move(progress), std::move(succeeded), std::move(failed));
    }
    void DownloadBundle(std::string_view r, std::string_view v, Progress progress = {}, DownloadCallback succeeded = {},
                        DownloadCallback failed = {}) override {
        DownloadResource(r, v, std::move(progress), std::move(succeeded), std::move(failed));
    }

    /// Removes what the configuration no longer names, and temporary files unused for the retention period.
    void ClearCache();
    void CancelAllDownloads();
    const AssetsServerConfig& GetServerConfig(const AssetsResourceVariant& variant) const;
    // For a resource and variant that were already looked up. It is const and takes both as const,
    // so asking does not alter the service's own members.
    bool IsResourceUpToDate(const AssetsResource& resource, const AssetsResourceVariant& variant) const;
    // Static, so the answer comes from the variant passed in and not from a service instance.
    static bool IsStreamingAssetsResourceUpToDate(const AssetsResourceVariant& variant);
    // The caller creates the request and passes it in, where the by-name loads return one.
    // Resource and variant are non-const references, so both must be the configured objects
    // themselves and not temporary copies.
    void LoadResource(const std::shared_ptr<AssetRequest>& request, const AssetsServerConfig& server,
                      AssetsResource& resource, AssetsResourceVariant& variant);
    void DownloadResource(const AssetsServerConfig& server, AssetsResource& resource, AssetsResourceVariant& variant,
                          Progress progress, DownloadCallback succeeded, DownloadCallback failed);
    void LoadTemporaryResource(const std::shared_ptr<AssetRequest>& request, const std::string& url, uint32_t version);
    // Whether the bundle was found is told by the return value; the request is the caller's and is
    // passed by reference.
    static bool TryLoadBundleFromMemory(const std::string& bundleName, BundleRequest& request);

    // A borrowed pointer: configNode_ keeps the ownership, and the result is null while that
    // member is empty, so callers must test it.
    AssetsConfigNode* ConfigNode() const { return configNode_.get(); }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    // Gives back two things: the variant as the result and its resource through the out pointer.
    // An absent v differs from an empty name, and the reference result leaves no null with which
    // to report a failed lookup.
    AssetsResourceVariant& Variant(std::string_view r, std::optional<std::string_view> v, AssetsResource** resource);
    /// The loads of a configured resource, in its given variant or (none) the default one.
    std::shared_ptr<TextureRequest> LoadTextureOf(std::string_view r, std::optional<std::string_view> v,
                                                  TextureCallback ended, TextureCallback progressUpdated);
    std::shared_ptr<BundleRequest> LoadBundleOf(std::string_view r, std::optional<std::string_view> v,
                                                BundleCallback ended, BundleCallback progressUpdated);
    // Returns a reference where ConfigNode() returns a pointer that may be null.
    AssetsConfigNode& Node();

    std::shared_ptr<AssetsConfigNode> configNode_;
    // Can change without AddDefaultVariant, since GetDefaultVariants exposes it for writing.
    std::vector<std::string> defaultVariants_;
};

}  // namespace Vantorel::Assets
