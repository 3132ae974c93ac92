#include "framework/core/assets_resources_loader.hpp"

#include "engine/render/texture.hpp"
#include "framework/core/asset_bundle.hpp"
#include "framework/core/asset_cache.hpp"
#include "framework/core/assets_config.hpp"
#include "framework/core/core.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Assets {
namespace {

using Utility::FileUtility;
using Utility::TargetDirectory;

/// A bundle being read: checked once a frame, and ended as a failure when the framework stops first (its frame
/// host and the calls waiting on it go with it).
struct BundleLoad {
    std::shared_ptr<BundleRequest> request;
    std::shared_ptr<AssetBundle::LoadOperation> operation;
    Engine::SubscriptionId stopping = 0;
    bool ended = false;

    void End() {
        ended = true;
        Core::WillDeinitialize().Remove(stopping);
    }

    void Abort() {
        if (ended) {
            return;
        }
        End();
        operation->Abort();
        request->SetProgress(0);
        request->Bundle.reset();
        // No bundle came: a failure, whatever the code said before.
        request->SetError("The asset bundle load was aborted because the framework is stopping.");
        request->SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
        request->Finish(false);
    }

    static void Step(const std::shared_ptr<BundleLoad>& load) {
        if (load->ended) {
            return;
        }
        auto& request = *load->request;
        if (!load->operation->IsDone()) {
            auto* host = Core::FrameHost();
            if (Core::IsDeinitializing() || !host) {
                load->Abort();
                return;
            }
            request.SetProgress(load->operation->Progress());
            host->InvokeAfterRealtime([load] { Step(load); }, 0);
            return;
        }
        load->End();
        request.Bundle = load->operation->Bundle();
        if (!request.Bundle) {
            request.SetError("Requested asset bundle cannot be loaded. Make sure it has not been loaded already.");
            request.SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
            request.Finish(false);
        } else {
            request.SetStatusCode(AssetsRequestStatusCode::Success);
            request.Finish(true);
        }
    }
};

void FailFromDownload(AssetRequest& request, IAssetFileDownloadRequest& download) {
    request.SetError(download.Error().value_or(""));
    // The download's own code: a file that arrived but could not be stored is a failure too.
    request.SetStatusCode(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(download.StatusCode()));
    request.SetState(AssetRequestState::Idle);
    request.Finish(false);
}

}  // namespace

void AssetsResourcesLoader::LoadResourceFromFile(const std::shared_ptr<AssetRequest>& request,
                                                 const std::string& relativePath, TargetDirectory target) {
    request->SetState(AssetRequestState::Loading);
    if (auto bundle = std::dynamic_pointer_cast<BundleRequest>(request)) {
        LoadBundleFromFile(bundle, relativePath, target);
    } else if (auto* texture = dynamic_cast<TextureRequest*>(request.get())) {
        LoadTexture(*texture, relativePath, target);
    } else {
        request->SetState(AssetRequestState::Idle);
        const AssetRequest& plain = *request;
        Exceptions::Throw(
            std::invalid_argument("Unsupported AssetRequest type: " + std::string(typeid(plain).name()) + "."));
    }
}

void AssetsResourcesLoader::LoadTexture(TextureRequest& request, const std::string& relativePath,
                                        TargetDirectory target) {
    const std::string path = request.FileDownloadRequest && request.FileDownloadRequest->DestinationPath()
                                 ? *request.FileDownloadRequest->DestinationPath()
                                 : FileUtility::GetGlobalPathToFile(relativePath, target);
    request.LoadedTexture = LoadTexture(path, request.LoadArgs());
    if (!request.LoadedTexture) {
        request.SetError("Requested texture cannot be loaded. Make sure it is encoded as jpg or png.");
        request.SetStatusCode(AssetsRequestStatusCode::ResourceLoadFailed);
        request.Finish(false);
        return;
    }
    Log::InfoFormat("Loaded Texture from path {0}.", path);
    request.SetStatusCode(AssetsRequestStatusCode::Success);
    request.Finish(true);
}

std::shared_ptr<Engine::Texture2D> AssetsResourcesLoader::LoadTexture(const std::string& fullPath,
                                                                      const TextureLoadArgs&) {
    const auto bytes = FileUtility::ReadBinaryFile(fullPath, TargetDirectory::Global);
    if (!bytes) {
        Log::WarningFormat("Resource \"{0}\" is read as null, please check if file exist.", fullPath);
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    if (!texture->LoadImage(*bytes)) {
        return nullptr;
    }
    return texture;
}

void AssetsResourcesLoader::LoadBundleFromFile(const std::shared_ptr<BundleRequest>& request,
                                               const std::string& relativePath, TargetDirectory target) {
    auto load = std::make_shared<BundleLoad>();
    load->request = request;
    load->operation = AssetBundle::LoadFromFileAsync(FileUtility::GetGlobalPathToFile(relativePath, target));
    // Held by the handler until the load ends, whatever becomes of the frame host's waiting call.
    load->stopping = Core::WillDeinitialize().Add([load] { load->Abort(); });
    BundleLoad::Step(load);
}

void AssetsResourcesLoader::DownloadResourceFromRemoteAndLoad(const std::shared_ptr<AssetRequest>& request,
                                                              const std::string& relativeSavePath,
                                                              const std::string& url, uint32_t version, int timeoutMs) {
    request->SetState(AssetRequestState::Downloading);
    auto download = std::make_shared<AssetFileDownloadRequest>(url, relativeSavePath, version, timeoutMs);
    request->FileDownloadRequest = download;
    download->StartDownload([request](float progress) { request->SetProgress(progress); },
                            [request](IAssetFileDownloadRequest& done) {
                                LoadResourceFromFile(request, done.DownloadedFileLocation().value_or(""),
                                                     TargetDirectory::PersistentDataPath);
                            },
                            [request](IAssetFileDownloadRequest& done) { FailFromDownload(*request, done); });
}

void AssetsResourcesLoader::DownloadResourceFromRemoteAndLoad(const std::shared_ptr<AssetRequest>& request,
                                                              const AssetsServerConfig& server,
                                                              const AssetsResource& resource,
                                                              AssetsResourceVariant& variant, int timeoutMs) {
    const std::string url = AssetsUtility::CombineUri(server.url, variant.serverRelativePath);
    request->SetState(AssetRequestState::Downloading);
    variant.DownloadRequest() = request;
    auto download = std::make_shared<AssetFileDownloadRequest>(
        url, AssetsUtility::GetVariantCachePath(resource.identifier, variant.identifier), variant.requiredVersion,
        timeoutMs);
    request->FileDownloadRequest = download;
    const auto registered = variant.downloadSlot;
    download->StartDownload([request](float progress) { request->SetProgress(progress); },
                            [request, registered](IAssetFileDownloadRequest& done) {
                                LoadResourceFromFile(request, done.DownloadedFileLocation().value_or(""),
                                                     TargetDirectory::PersistentDataPath);
                                if (*registered == request) {
                                    registered->reset();
                                }
                            },
                            [request, registered](IAssetFileDownloadRequest& done) {
                                if (*registered == request) {
                                    registered->reset();
                                }
                                FailFromDownload(*request, done);
                            });
}

}  // namespace Vantorel::Assets
