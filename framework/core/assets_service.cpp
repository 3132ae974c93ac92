#include "framework/core/assets_service.hpp"

#include <algorithm>

#include "framework/core/asset_bundle.hpp"
#include "framework/core/asset_cache.hpp"
#include "framework/core/assets_resources_loader.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"

ENGINE_TYPE(Vantorel::Assets::AssetsService, Vantorel::CoreService, INTERFACES(Vantorel::Assets::IAssetsService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({"Vantorel.IFrameHostService"}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Logging.ILoggerConfiguratorService"})));

namespace Vantorel::Assets {
namespace {

using Utility::FileUtility;
using Utility::TargetDirectory;

AssetsService* running = nullptr;

std::string VariantLabel(const AssetsResourceVariant& variant) {
    return variant.identifier.empty() ? std::string() : " variant \"" + variant.identifier + "\"";
}

/// A new request that tells `ended` when it ends and `progressUpdated` as it goes; either may be empty.
template <class Request, class Callback, class... Args>
std::shared_ptr<Request> NewRequest(Callback ended, Callback progressUpdated, Args&&... args) {
    auto request = std::make_shared<Request>(std::forward<Args>(args)...);
    if (ended) {
        request->Finished.Add(std::move(ended));
    }
    if (progressUpdated) {
        request->ProgressUpdated.Add(std::move(progressUpdated));
    }
    return request;
}

}  // namespace

AssetsService* AssetsService::Running() {
    return running;
}

void AssetsService::OnInitialize() {
    configNode_.reset();
    if (auto config = Core::Config()) {
        configNode_ = config->GetConfigNode<AssetsConfigNode>(AssetsConfigNode::ConfigKey);
    }
    if (!configNode_) {
        configNode_ = std::make_shared<AssetsConfigNode>();
    }
    defaultVariants_.clear();
    running = this;
    ClearCache();
}

void AssetsService::OnDeinitialize() {
    defaultVariants_.clear();
    CancelAllDownloads();
    configNode_.reset();
    if (running == this) {
        running = nullptr;
    }
}

AssetsConfigNode& AssetsService::Node() {
    if (!configNode_) {
        throw std::logic_error("The assets service is not running.");
    }
    return *configNode_;
}

AssetsResourceVariant& AssetsService::Variant(std::string_view r, std::optional<std::string_view> v,
                                              AssetsResource** resource) {
    AssetsResource& found = Node().FindResource(r);
    if (resource) {
        *resource = &found;
    }
    return v ? found.GetVariant(*v) : found.GetVariant();
}

bool AssetsService::IsDownloadingResource(std::string_view r) {
    return Variant(r, std::nullopt, nullptr).IsDownloading();
}
bool AssetsService::IsDownloadingResource(std::string_view r, std::string_view v) {
    return Variant(r, v, nullptr).IsDownloading();
}
std::shared_ptr<IAssetRequest> AssetsService::GetCurrentDownloadRequest(std::string_view r) {
    return Variant(r, std::nullopt, nullptr).DownloadRequest();
}
std::shared_ptr<IAssetRequest> AssetsService::GetCurrentDownloadRequest(std::string_view r, std::string_view v) {
    return Variant(r, v, nullptr).DownloadRequest();
}

void AssetsService::CancelDownload(std::string_view r) {
    const auto request = Variant(r, std::nullopt, nullptr).DownloadRequest();
    if (!request) {
        Log::WarningFormat("There is no asset download request being active for the resource: {0}.", r);
    } else if (request->State() == AssetRequestState::Downloading) {
        request->CancelDownload();
    }
}

void AssetsService::CancelDownload(std::string_view r, std::string_view v) {
    const auto request = Variant(r, v, nullptr).DownloadRequest();
    if (!request) {
        Log::WarningFormat("There is no asset download request being active for the resource: {0} with variant {1}.", r,
                           v);
    } else if (request->State() == AssetRequestState::Downloading) {
        request->CancelDownload();
    }
}

void AssetsService::CancelAllDownloads() {
    if (!configNode_) {
        return;
    }
    for (auto& resource : configNode_->resources) {
        for (auto* variant : resource.GetVariants()) {
            const auto request = variant->DownloadRequest();
            if (request && request->State() == AssetRequestState::Downloading) {
                request->CancelDownload();
            }
        }
    }
}

bool AssetsService::IsStreamingAssetsResourceUpToDate(const AssetsResourceVariant& variant) {
    return !variant.streamingAssetsPath.empty() && variant.versionInStreamingAssets >= variant.requiredVersion &&
           FileUtility::FileExists(variant.streamingAssetsPath, TargetDirectory::StreamingAssets);
}

bool AssetsService::IsResourceUpToDate(const AssetsResource& resource, const AssetsResourceVariant& variant) const {
    return IsStreamingAssetsResourceUpToDate(variant) ||
           Cache::IsCachedVersionUpToDate(AssetsUtility::GetVariantCachePath(resource.identifier, variant.identifier),
                                          variant.requiredVersion);
}

bool AssetsService::IsResourceUpToDate(std::string_view r) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, std::nullopt, &resource);
    return IsResourceUpToDate(*resource, variant);
}
bool AssetsService::IsResourceUpToDate(std::string_view r, std::string_view v) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, v, &resource);
    return IsResourceUpToDate(*resource, variant);
}

void AssetsService::DeleteCachedResource(std::string_view r) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, std::nullopt, &resource);
    Cache::DeleteFile(AssetsUtility::GetVariantCachePath(resource->identifier, variant.identifier), true);
}
void AssetsService::DeleteCachedResource(std::string_view r, std::string_view v) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, v, &resource);
    Cache::DeleteFile(AssetsUtility::GetVariantCachePath(resource->identifier, variant.identifier), true);
}

std::string AssetsService::GetCachedResourcePath(std::string_view r) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, std::nullopt, &resource);
    return FileUtility::GetGlobalPathToFile(
        AssetsUtility::GetVariantCachePath(resource->identifier, variant.identifier),
        TargetDirectory::PersistentDataPath);
}
std::string AssetsService::GetCachedResourcePath(std::string_view r, std::string_view v) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, v, &resource);
    return FileUtility::GetGlobalPathToFile(
        AssetsUtility::GetVariantCachePath(resource->identifier, variant.identifier),
        TargetDirectory::PersistentDataPath);
}

const AssetsServerConfig& AssetsService::GetServerConfig(const AssetsResourceVariant& variant) const {
    return variant.customServerConfig.url.empty() ? configNode_->serverConfig : variant.customServerConfig;
}

void AssetsService::LoadResource(const std::shared_ptr<AssetRequest>& request, const AssetsServerConfig& server,
                                 AssetsResource& resource, AssetsResourceVariant& variant) {
    const std::string label = VariantLabel(variant);
    if (IsStreamingAssetsResourceUpToDate(variant)) {
        if (variant.versionInStreamingAssets > variant.requiredVersion) {
            Log::WarningFormat(
                "Resource \"{0}\"{1} version in streaming assets is higher than required. It can cause unexpected "
                "error in future updates.",
                resource.identifier, label);
        }
        Log::InfoFormat("Loading resource \"{0}\"{1} from streaming assets...", resource.identifier, label);
        AssetsResourcesLoader::LoadResourceFromFile(request, variant.streamingAssetsPath,
                                                    TargetDirectory::StreamingAssets);
        return;
    }
    const std::string cachePath = AssetsUtility::GetVariantCachePath(resource.identifier, variant.identifier);
    const std::string previous = AssetsUtility::GetFilePathInCache(variant.serverRelativePath);
    if (!previous.empty() && Cache::IsCachedVersionUpToDate(previous, variant.requiredVersion)) {
        if (previous != cachePath) {
            Log::InfoFormat("Moving resource \"{0}\"{1} to the new path...", resource.identifier, label);
            Cache::MoveFile(previous, cachePath);
        }
    } else if (!Cache::IsCachedVersionUpToDate(cachePath, variant.requiredVersion)) {
        if (variant.IsDownloading()) {
            request->SetStatusCode(AssetsRequestStatusCode::AlreadyDownloading);
            request->SetState(AssetRequestState::Idle);
            request->SetError(
                "Another request is already downloading the resource variant. Check if any request is downloading "
                "the variant before starting the download. ");
            request->Finish(false);
            return;
        }
        Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resource.identifier, label);
        AssetsResourcesLoader::DownloadResourceFromRemoteAndLoad(request, server, resource, variant, Node().timeout);
        return;
    }
    Log::InfoFormat("Loading resource \"{0}\"{1} from local cache...", resource.identifier, label);
    AssetsResourcesLoader::LoadResourceFromFile(request, cachePath, TargetDirectory::PersistentDataPath);
}

void AssetsService::DownloadResource(std::string_view r, Progress progress, DownloadCallback succeeded,
                                     DownloadCallback failed) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, std::nullopt, &resource);
    DownloadResource(GetServerConfig(variant), *resource, variant, std::move(progress), std::move(succeeded),
                     std::move(failed));
}

void AssetsService::DownloadResource(std::string_view r, std::string_view v, Progress progress,
                                     DownloadCallback succeeded, DownloadCallback failed) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, v, &resource);
    DownloadResource(GetServerConfig(variant), *resource, variant, std::move(progress), std::move(succeeded),
                     std::move(failed));
}

void AssetsService::DownloadResource(const AssetsServerConfig& server, AssetsResource& resource,
                                     AssetsResourceVariant& variant, Progress progress, DownloadCallback succeeded,
                                     DownloadCallback failed) {
    const std::string url = AssetsUtility::CombineUri(server.url, variant.serverRelativePath);
    const std::string label = VariantLabel(variant);
    const std::string cachePath = AssetsUtility::GetVariantCachePath(resource.identifier, variant.identifier);
    const std::string previous = AssetsUtility::GetFilePathInCache(variant.serverRelativePath);
    const auto finishAtOnce = [&](bool success) {
        auto download =
            std::make_shared<AssetFileDownloadRequest>(url, cachePath, variant.requiredVersion, Node().timeout);
        download->Finalize(success);
        if (progress) {
            progress(1);
        }
        const auto& callback = success ? succeeded : failed;
        if (callback) {
            callback(*download);
        }
    };
    if (!IsResourceUpToDate(resource, variant)) {
        if (!previous.empty() && Cache::IsCachedVersionUpToDate(previous, variant.requiredVersion)) {
            Log::InfoFormat("Moving resource \"{0}\"{1} to the new path...", resource.identifier, label);
            if (!Cache::MoveFile(previous, cachePath)) {
                finishAtOnce(false);  // Not where it will be looked for: not a success.
                return;
            }
        } else if (variant.IsDownloading()) {
            finishAtOnce(false);
            return;
        } else {
            auto request = std::make_shared<AssetRequest>();
            request->SetState(AssetRequestState::Downloading);
            variant.DownloadRequest() = request;
            auto download =
                std::make_shared<AssetFileDownloadRequest>(url, cachePath, variant.requiredVersion, Node().timeout);
            request->FileDownloadRequest = download;
            const auto slot = variant.downloadSlot;
            std::weak_ptr<AssetFileDownloadRequest> weakDownload = download;
            download->Transfer().DownloadProgressChangedTo.Add([request](float p) { request->SetProgress(p); });
            Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resource.identifier, label);
            download->StartDownload(
                std::move(progress),
                [request, slot, succeeded](IAssetFileDownloadRequest& done) {
                    request->SetStatusCode(AssetsRequestStatusCode::Success);
                    request->Finish(true);
                    if (*slot == request) {
                        slot->reset();
                    }
                    if (succeeded) {
                        succeeded(done);
                    }
                },
                [request, slot, failed](IAssetFileDownloadRequest& done) {
                    // The request's own code: a file that could not be stored fails with a failure code.
                    request->SetError(done.Error().value_or(""));
                    request->SetStatusCode(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(done.StatusCode()));
                    request->Finish(false);
                    if (*slot == request) {
                        slot->reset();
                    }
                    if (failed) {
                        failed(done);
                    }
                });
            return;
        }
    }
    finishAtOnce(true);
}

void AssetsService::DownloadTemporaryResource(const std::string& url, uint32_t resourceVersion, Progress progress,
                                              DownloadCallback succeeded, DownloadCallback failed) {
    if (url.empty()) {
        Log::ErrorFormat("Invalid url `{0}`.", url);
        if (progress) {
            progress(1);
        }
        FailedProcessingAssetFileDownloadRequest request(url);
        if (failed) {
            failed(request);
        }
        return;
    }
    bool upToDate = false;
    const auto cached = Cache::GetCachedFilePathForUrl(url, resourceVersion, upToDate);
    if (cached && upToDate) {
        if (progress) {
            progress(1);
        }
        auto download = std::make_shared<AssetFileDownloadRequest>(url, *cached, resourceVersion, Node().timeout);
        download->Finalize(true);
        if (succeeded) {
            succeeded(*download);
        }
        return;
    }
    std::optional<AssetMetadata> metadata;
    const std::string path = AssetsUtility::GetTemporaryCachePathForUrl(url, metadata);
    Log::InfoFormat("Downloading resource \"{0}\" from remote server...", url);
    auto download = std::make_shared<AssetFileDownloadRequest>(url, path, resourceVersion, Node().timeout);
    download->StartDownload(std::move(progress), std::move(succeeded), std::move(failed));
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, uint32_t resourceVersion) {
    bool upToDate = false;
    Cache::GetCachedFilePathForUrl(url, resourceVersion, upToDate);
    return upToDate;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
    std::optional<AssetMetadata> metadata;
    Cache::DeleteFile(AssetsUtility::GetTemporaryCachePathForUrl(url, metadata), true);
}

std::optional<std::string> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) {
    std::optional<AssetMetadata> metadata;
    const std::string path = AssetsUtility::GetTemporaryCachePathForUrl(url, metadata);
    if (!metadata) {
        return std::nullopt;
    }
    return FileUtility::GetGlobalPathToFile(path, TargetDirectory::PersistentDataPath);
}

std::shared_ptr<TextureRequest> AssetsService::LoadTexture(std::string_view r, TextureCallback ended,
                                                           TextureCallback progressUpdated) {
    return LoadTextureOf(r, std::nullopt, std::move(ended), std::move(progressUpdated));
}

std::shared_ptr<TextureRequest> AssetsService::LoadTexture(std::string_view r, std::string_view v,
                                                           TextureCallback ended, TextureCallback progressUpdated) {
    return LoadTextureOf(r, v, std::move(ended), std::move(progressUpdated));
}

std::shared_ptr<TextureRequest> AssetsService::LoadTextureOf(std::string_view r, std::optional<std::string_view> v,
                                                             TextureCallback ended, TextureCallback progressUpdated) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, v, &resource);
    auto request = NewRequest<TextureRequest>(std::move(ended), std::move(progressUpdated));
    LoadResource(request, GetServerConfig(variant), *resource, variant);
    return request;
}

std::shared_ptr<TextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url, uint32_t resourceVersion,
                                                                    const TextureLoadArgs& args, TextureCallback ended,
                                                                    TextureCallback progressUpdated) {
    auto request = NewRequest<TextureRequest>(std::move(ended), std::move(progressUpdated), args);
    LoadTemporaryResource(request, url, resourceVersion);
    return request;
}

std::shared_ptr<TextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url, uint32_t resourceVersion,
                                                                    TextureCallback ended,
                                                                    TextureCallback progressUpdated) {
    return LoadTemporaryTexture(url, resourceVersion, TextureLoadArgs{}, std::move(ended), std::move(progressUpdated));
}

std::shared_ptr<BundleRequest> AssetsService::LoadBundle(std::string_view r, BundleCallback ended,
                                                         BundleCallback progressUpdated) {
    return LoadBundleOf(r, std::nullopt, std::move(ended), std::move(progressUpdated));
}

std::shared_ptr<BundleRequest> AssetsService::LoadBundle(std::string_view r, std::string_view v, BundleCallback ended,
                                                         BundleCallback progressUpdated) {
    return LoadBundleOf(r, v, std::move(ended), std::move(progressUpdated));
}

std::shared_ptr<BundleRequest> AssetsService::LoadBundleOf(std::string_view r, std::optional<std::string_view> v,
                                                           BundleCallback ended, BundleCallback progressUpdated) {
    AssetsResource* resource = nullptr;
    auto& variant = Variant(r, v, &resource);
    auto request = NewRequest<BundleRequest>(std::move(ended), std::move(progressUpdated));
    if (variant.resourceName.empty() || !TryLoadBundleFromMemory(variant.resourceName, *request)) {
        LoadResource(request, GetServerConfig(variant), *resource, variant);
    }
    return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadTemporaryBundle(const std::string& url, uint32_t resourceVersion,
                                                                  BundleCallback ended,
                                                                  BundleCallback progressUpdated) {
    auto request = NewRequest<BundleRequest>(std::move(ended), std::move(progressUpdated));
    LoadTemporaryResource(request, url, resourceVersion);
    return request;
}

void AssetsService::LoadTemporaryResource(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                                          uint32_t version) {
    bool upToDate = false;
    const auto cached = Cache::GetCachedFilePathForUrl(url, version, upToDate);
    if (cached && upToDate) {
        Log::InfoFormat("Will load resource '{0}' from local cache under path '{1}'.", url, *cached);
        AssetsResourcesLoader::LoadResourceFromFile(request, *cached, TargetDirectory::PersistentDataPath);
        return;
    }
    std::optional<AssetMetadata> metadata;
    const std::string path = AssetsUtility::GetTemporaryCachePathForUrl(url, metadata);
    Log::InfoFormat("Will download resource '{0}' from remote server.", url);
    AssetsResourcesLoader::DownloadResourceFromRemoteAndLoad(request, path, url, version, Node().timeout);
}

bool AssetsService::TryLoadBundleFromMemory(const std::string& bundleName, BundleRequest& request) {
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        if (bundle->BundleName() == bundleName) {
            Log::InfoFormat("Loading asset bundle \"{0}\" from memory...", bundleName);
            request.Bundle = bundle;
            request.Finish(true);
            return true;
        }
    }
    return false;
}

void AssetsService::ClearCache() {
    if (Utility::AppEnvironment::PersistentDataPath().empty()) {
        // No folder of the player's: nothing is cached, and nothing outside it may be touched.
        Log::Warning("The persistent data folder is not set; the asset cache is not cleaned.");
        return;
    }
    if (auto listed = Cache::GetFilesInDirectory(AssetsUtility::ResourcesRelativePath)) {
        auto& files = *listed;
        for (auto& resource : Node().resources) {
            for (auto* variant : resource.GetVariants()) {
                const auto found =
                    std::find(files.begin(), files.end(),
                              AssetsUtility::GetVariantCachePath(resource.identifier, variant->identifier));
                if (found != files.end()) {
                    files.erase(found);
                }
            }
        }
        for (const auto& path : files) {
            Log::InfoFormat("Removed undefined assets resource from the cache: {0}", path);
            Cache::DeleteFile(path, true);
        }
    }
    if (auto temporary = Cache::GetFilesInDirectory(AssetsUtility::TemporaryFilesRelativePath)) {
        const auto now = std::chrono::system_clock::now();
        for (const auto& path : *temporary) {
            if (now - Cache::GetLastAccessTimeToFile(path) > Node().TemporaryResourcesRetentionTimeSpan()) {
                Log::InfoFormat("Removed unused assets temporary file from the cache: {0}", path);
                Cache::DeleteFile(path, false);
            }
        }
    }
}

}  // namespace Vantorel::Assets
