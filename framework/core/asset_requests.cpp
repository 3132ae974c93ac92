#include "framework/core/asset_requests.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

#include "framework/core/asset_cache.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Assets {
namespace {

/// Disk-full errors show up as one of two codes or only in the message.
bool IsDiskFull(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        if (system->code().value() == ENOSPC || system->code().value() == EDQUOT) {
            return true;
        }
    }
    return std::string_view(error.what()).find("No space left on device") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> AssetsRequestStatusCode::GetMessage(int code) {
    switch (code) {
        case Success:
            return "Loading the resource has loaded successfully.";
        case UnknownError:
            return "Unknown assets request error.";
        case ResourceSaveFailed:
            return "Unknown error while saving the resource on disk.";
        case NoSpaceOnDisk:
            return "Not enough space on disk to save the resource.";
        case ResourceLoadFailed:
            return "Unknown error while loading the resource to memory.";
        case BadWebRequest:
            return "Invalid web request. Check settings of the resource variant in the config.";
        case WebRequestCanceled:
            return "Web request has been cancelled.";
        case AlreadyDownloading:
            return "Already downloading the assets resource by another request.";
        case ClientClosedRequest:
            return "Client closed the request.";
        case ServerError:
            return "Unknown server error.";
        default:
            return std::nullopt;
    }
}

int AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(int code) {
    switch (code) {
        case FileDownloaderStatusCode::Success:
            return Success;
        case FileDownloaderStatusCode::FileSaveFailed:
        case FileDownloaderStatusCode::FileAlreadyExist:
            return ResourceSaveFailed;
        case FileDownloaderStatusCode::NoSpaceOnDisk:
            return NoSpaceOnDisk;
        case FileDownloaderStatusCode::BadWebRequest:
            return BadWebRequest;
        case FileDownloaderStatusCode::WebRequestCanceled:
            return WebRequestCanceled;
        case FileDownloaderStatusCode::ServerError:
            return ServerError;
        default:
            return UnknownError;
    }
}

void AssetRequest::Finish(bool success) {
    if (success) {
        isSuccessful_ = true;
        Log::Info("Asset request has been completed.");
    } else {
        isSuccessful_ = false;
        if (error_.empty()) {
            statusCode_ = AssetsRequestStatusCode::UnknownError;
            error_ = "Unknown texture request error.";
            Log::Error("Asset request finished with an unknown error.");
        } else {
            Log::ErrorFormat("Asset request finished with an error: \"{0}\".", error_);
        }
    }
    SetProgress(1);
    isDone_ = true;
    state_ = AssetRequestState::Idle;
}

void AssetRequest::CancelDownload() {
    if (state_ != AssetRequestState::Downloading) {
        Log::Warning("Cannot cancel request which is currently not downloading file.");
        return;
    }
    if (FileDownloadRequest) {
        FileDownloadRequest->CancelDownload();
    }
    isSuccessful_ = false;
    statusCode_ = AssetsRequestStatusCode::ClientClosedRequest;
    error_ = "Client closed the request.";
    SetProgress(1);
    isDone_ = true;
    state_ = AssetRequestState::Idle;
}

void TextureRequest::SetProgress(float progress) {
    AssetRequest::SetProgress(progress);
    ProgressUpdated.Raise(*this);
}

void TextureRequest::Finish(bool success) {
    AssetRequest::Finish(success);
    Finished.Raise(*this);
}

void TextureRequest::CancelDownload() {
    AssetRequest::CancelDownload();
    if (StatusCode() == AssetsRequestStatusCode::ClientClosedRequest) {
        Finished.Raise(*this);
    }
}

void BundleRequest::SetProgress(float progress) {
    AssetRequest::SetProgress(progress);
    ProgressUpdated.Raise(*this);
}

void BundleRequest::Finish(bool success) {
    AssetRequest::Finish(success);
    Finished.Raise(*this);
}

void BundleRequest::CancelDownload() {
    AssetRequest::CancelDownload();
    if (StatusCode() == AssetsRequestStatusCode::ClientClosedRequest) {
        Finished.Raise(*this);
    }
}

AssetFileDownloadRequest::AssetFileDownloadRequest(std::string url, std::string relativeSavePath, uint32_t version,
                                                   int timeoutMs)
    : fileDownloadRequest_(Vantorel::FileDownloadRequest::Create(
          std::move(url), relativeSavePath, Utility::TargetDirectory::PersistentDataPath, timeoutMs)),
      relativeSavePath_(std::move(relativeSavePath)),
      version_(version) {
    fileDownloadRequest_->DispatchEventsInMainThread = true;
    fileDownloadRequest_->OverwriteIfExists = true;
}

std::optional<std::string> AssetFileDownloadRequest::Error() const {
    if (storingError_) {
        return storingError_;
    }
    if (!fileDownloadRequest_->Completed() || fileDownloadRequest_->Error().empty()) {
        return std::nullopt;
    }
    return fileDownloadRequest_->Error();
}

std::optional<std::string> AssetFileDownloadRequest::DestinationPath() const {
    return Utility::FileUtility::GetGlobalPathToFile(relativeSavePath_, Utility::TargetDirectory::PersistentDataPath);
}

void AssetFileDownloadRequest::StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) {
    if (isDone_) {
        Log::Error("The download process has already been finalized.");
        return;
    }
    if (downloadStarted_) {
        Log::Error("The download process has already been started");
        return;
    }
    downloadStarted_ = true;
    if (progress) {
        fileDownloadRequest_->DownloadProgressChangedTo.Add(std::move(progress));
    }
    successCallback_ = std::move(succeeded);
    failureCallback_ = std::move(failed);
    // The transfer holds this request alive until it has ended.
    fileDownloadRequest_->Succeded.Add([self = shared_from_this()] { self->OnTransferSucceeded(); });
    fileDownloadRequest_->Failed.Add([self = shared_from_this()] { self->OnTransferFailed(); });
    fileDownloadRequest_->StartDownload();
}

std::string AssetFileDownloadRequest::ExtensionForMimeType(const std::optional<std::string>& mime) {
    if (!mime) {
        return {};
    }
    if (*mime == "video/mp4") {
        return ".mp4";
    }
    if (*mime == "text/html") {
        return ".html";
    }
    if (*mime == "image/png") {
        return ".png";
    }
    if (*mime == "image/gif") {
        return ".gif";
    }
    if (*mime == "image/jpg" || *mime == "image/jpeg") {
        return ".jpg";
    }
    return {};
}

void AssetFileDownloadRequest::OnTransferSucceeded() {
    const auto mime = fileDownloadRequest_->ResponseHeader("content-type");
    const std::string extension = ExtensionForMimeType(mime);
    try {
        Cache::CreateFileMeta(relativeSavePath_, version_, mime, extension);
        if (!extension.empty() && !Utility::FileUtility::MoveFile(relativeSavePath_, relativeSavePath_ + extension,
                                                                  Utility::TargetDirectory::PersistentDataPath, true)) {
            throw std::runtime_error("The file could not be renamed to its extension.");
        }
    } catch (const std::exception& error) {
        if (IsDiskFull(error)) {
            Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}', because disk is full.",
                             relativeSavePath_, version_);
            storingError_ = AssetsRequestStatusCode::GetMessage(AssetsRequestStatusCode::NoSpaceOnDisk);
            FailStoring(AssetsRequestStatusCode::NoSpaceOnDisk);
        } else {
            Log::ErrorFormat(
                "Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                relativeSavePath_, version_);
            storingError_ = AssetsRequestStatusCode::GetMessage(AssetsRequestStatusCode::ResourceSaveFailed);
            FailStoring(AssetsRequestStatusCode::ResourceSaveFailed);
        }
        return;
    }
    relativeSavePath_ += extension;
    downloadedFileLocation_ = relativeSavePath_;
    Finalize(true);
    const Callback succeeded = ReleaseHandlers().first;
    if (succeeded) {
        succeeded(*this);
    }
}

std::pair<IAssetFileDownloadRequest::Callback, IAssetFileDownloadRequest::Callback>
AssetFileDownloadRequest::ReleaseHandlers() {
    // The transfer has ended: its handlers and the callbacks hold this request and its owners, so let them go.
    fileDownloadRequest_->Succeded.Clear();
    fileDownloadRequest_->Failed.Clear();
    fileDownloadRequest_->DownloadProgressChangedTo.Clear();
    return {std::exchange(successCallback_, nullptr), std::exchange(failureCallback_, nullptr)};
}

void AssetFileDownloadRequest::FailStoring(int code) {
    // The transfer worked but the cache could not take the file: a failure, with a code that says so.
    isDone_ = true;
    isSuccessful_ = false;
    statusCode_ = code;
    const Callback failed = ReleaseHandlers().second;
    if (failed) {
        failed(*this);
    }
}

void AssetFileDownloadRequest::OnTransferFailed() {
    Cache::DeleteFile(relativeSavePath_, true);
    Finalize(false);
    const Callback failed = ReleaseHandlers().second;
    if (failed) {
        failed(*this);
    }
}

void AssetFileDownloadRequest::Finalize(bool success) {
    isDone_ = true;
    isSuccessful_ = success;
    statusCode_ = AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(fileDownloadRequest_->StatusCode());
}

}  // namespace Vantorel::Assets
