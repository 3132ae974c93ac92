#pragma once
// Turns a cached or packed file into a texture or a bundle for its request, and chains a download with the load
// that follows it. Textures decode at once on the main thread; bundles load on a worker and are checked once a
// frame.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/asset_requests.hpp"
#include "framework/foundation/file_utility.hpp"

namespace Vantorel::Assets {

struct AssetsServerConfig;
struct AssetsResource;
struct AssetsResourceVariant;

class AssetsResourcesLoader {
public:
    static void LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& relativePath,
                                     Utility::TargetDirectory target);
    static void LoadTexture(TextureRequest& request, const std::string& relativePath, Utility::TargetDirectory target);
    /// None when the file is missing or no PNG or JPEG.
    static std::shared_ptr<Engine::Texture2D> LoadTexture(const std::string& fullPath, const TextureLoadArgs& args);
    static void LoadBundleFromFile(const std::shared_ptr<BundleRequest>& request, const std::string& relativePath,
                                   Utility::TargetDirectory target);
    /// Temporary form: a file named by its URL.
    static void DownloadResourceFromRemoteAndLoad(const std::shared_ptr<AssetRequest>& request,
                                                  const std::string& relativeSavePath, const std::string& url,
                                                  uint32_t version, int timeoutMs);
    /// Configured form: registers the request as the variant's download while it runs.
    static void DownloadResourceFromRemoteAndLoad(const std::shared_ptr<AssetRequest>& request,
                                                  const AssetsServerConfig& server, const AssetsResource& resource,
                                                  AssetsResourceVariant& variant, int timeoutMs);
};

}  // namespace Vantorel::Assets
