#pragma once
// "CoreAssets": the files the game fetches from its servers, each as one default variant or as named variants
// (one per quality level, say), with the version each must have at least.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/config.hpp"

namespace Vantorel::Assets {

class AssetRequest;

struct AssetsServerConfig {
    std::string url;  ///< Base URL; empty: no server.
};

struct AssetsResourceVariant {
    std::string identifier;    ///< Empty for the default variant of a resource without variants.
    std::string resourceName;  ///< The bundle's own name, to find it when it is loaded already.
    uint32_t requiredVersion = 1;
    std::string serverRelativePath;         ///< Also the file's place in the cache's previous layout.
    AssetsServerConfig customServerConfig;  ///< Used when its url is not empty.
    std::string streamingAssetsPath;        ///< A copy packed with the game; empty: none.
    uint32_t versionInStreamingAssets = 1;

    /// The request downloading this variant now; the only guard against two downloads of it. Held apart, so
    /// that a download that ends after the configuration was dropped still clears it safely.
    std::shared_ptr<std::shared_ptr<AssetRequest>> downloadSlot = std::make_shared<std::shared_ptr<AssetRequest>>();
    std::shared_ptr<AssetRequest>& DownloadRequest() const { return *downloadSlot; }
    bool IsDownloading() const { return DownloadRequest() != nullptr; }
};

struct AssetsResource {
    std::string identifier;  ///< Also its folder in the cache.
    AssetsResourceVariant defaultVariant;
    std::vector<AssetsResourceVariant> variants;

    const std::string& Identifier() const { return identifier; }
    bool HasVariants() const { return !variants.empty(); }
    /// The variants, or the default variant alone.
    std::vector<AssetsResourceVariant*> GetVariants();
    /// The default variant, or the first variant named in the running service's default variants.
    AssetsResourceVariant& GetVariant();
    AssetsResourceVariant& GetVariant(std::string_view variant);
};

class AssetsConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "CoreAssets";
    static constexpr const char* Key = ConfigKey;
    static constexpr const char* DefaultNodeFileName = "Assets Config Node";

    int32_t timeout = 60000;                  ///< Milliseconds without progress before a download gives up.
    int32_t temporaryResourcesRetention = 7;  ///< Days without access before a temporary file is removed.
    AssetsServerConfig serverConfig;
    std::vector<AssetsResource> resources;

    /// Raises std::invalid_argument when no resource has this name.
    AssetsResource& FindResource(std::string_view name);
    std::chrono::system_clock::duration TemporaryResourcesRetentionTimeSpan();

private:
    std::chrono::system_clock::duration retention_ = std::chrono::system_clock::duration::min();
};

class AssetsConfig : public AssetsConfigNode {};

}  // namespace Vantorel::Assets
