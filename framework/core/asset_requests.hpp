#pragma once
// How a load or download of an asset ends: a request that moves from Idle through Downloading and Loading back
// to Idle, and says whether it worked, with a status code and an error text. Download requests wrap a file
// download and record the file's version in the cache once it arrived. All events come on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "framework/core/file_download_request.hpp"

namespace Engine {
class Texture2D;
}

namespace Vantorel::Assets {

class AssetBundle;

enum class AssetRequestState : int32_t { Idle = 0, Downloading = 1, Loading = 2 };

class AssetsRequestStatusCode {
public:
    static constexpr int Success = 0;
    static constexpr int UnknownError = 1;
    static constexpr int ResourceSaveFailed = 100;
    static constexpr int NoSpaceOnDisk = 101;
    static constexpr int ResourceLoadFailed = 200;
    static constexpr int BadWebRequest = 400;
    static constexpr int WebRequestCanceled = 401;
    static constexpr int AlreadyDownloading = 402;
    static constexpr int ClientClosedRequest = 499;
    static constexpr int ServerError = 500;

    /// None for a value that is no code.
    static std::optional<std::string> GetMessage(int code);
    static int AnalyzeFileDownloaderStatusCode(int fileDownloaderCode);
};

class IAssetFileDownloadRequest;

class IAssetRequest {
public:
    virtual ~IAssetRequest() = default;
    virtual AssetRequestState State() const = 0;
    virtual bool IsDone() const = 0;
    virtual bool IsSuccessful() const = 0;
    virtual const std::string& Error() const = 0;
    virtual void SetError(std::string error) = 0;
    virtual int StatusCode() const = 0;
    virtual void SetStatusCode(int code) = 0;
    virtual float Progress() const = 0;
    virtual void CancelDownload() = 0;
};

class AssetRequest : public IAssetRequest, public std::enable_shared_from_this<AssetRequest> {
public:
    std::shared_ptr<IAssetFileDownloadRequest> FileDownloadRequest;

    AssetRequestState State() const override { return state_; }
    void SetState(AssetRequestState state) { state_ = state; }
    bool IsDone() const override { return isDone_; }
    bool IsSuccessful() const override { return isSuccessful_; }
    const std::string& Error() const override { return error_; }
    void SetError(std::string error) override { error_ = std::move(error); }
    int StatusCode() const override { return statusCode_; }
    void SetStatusCode(int code) override { statusCode_ = code; }
    float Progress() const override { return progress_; }
    virtual void SetProgress(float progress) { progress_ = progress; }
    virtual void Finish(bool success);
    void CancelDownload() override;

private:
    AssetRequestState state_ = AssetRequestState::Idle;
    bool isDone_ = false;
    bool isSuccessful_ = false;
    std::string error_;
    int statusCode_ = 0;
    float progress_ = 0;
};

/// How a texture is made before the image is decoded into it. This engine keeps every texture as 8-bit RGBA
/// with all mip levels, so the values are recorded and handed on but change nothing.
struct TextureLoadArgs {
    static constexpr int kDefaultFormat = 72;
    static constexpr int kAllMips = -1;
    int Format = kDefaultFormat;
    int MipCount = kAllMips;
    bool Linear = false;
};

class TextureRequest : public AssetRequest {
public:
    using Callback = std::function<void(TextureRequest&)>;

    explicit TextureRequest(TextureLoadArgs args = {}) : textureLoadArgs_(args) {}

    std::shared_ptr<Engine::Texture2D> LoadedTexture;
    const TextureLoadArgs& LoadArgs() const { return textureLoadArgs_; }
    Engine::Event<TextureRequest&> Finished;
    Engine::Event<TextureRequest&> ProgressUpdated;

    void SetProgress(float progress) override;
    void Finish(bool success) override;
    void CancelDownload() override;

private:
    TextureLoadArgs textureLoadArgs_;
};

class BundleRequest : public AssetRequest {
public:
    using Callback = std::function<void(BundleRequest&)>;

    std::shared_ptr<AssetBundle> Bundle;
    Engine::Event<BundleRequest&> Finished;
    Engine::Event<BundleRequest&> ProgressUpdated;

    void SetProgress(float progress) override;
    void Finish(bool success) override;
    void CancelDownload() override;
};

class IAssetFileDownloadRequest {
public:
    using Callback = std::function<void(IAssetFileDownloadRequest&)>;
    using ProgressCallback = std::function<void(float)>;

    virtual ~IAssetFileDownloadRequest() = default;
    virtual bool IsDone() const = 0;
    virtual bool IsSuccessful() const = 0;
    virtual int StatusCode() const = 0;
    virtual void SetStatusCode(int code) = 0;
    virtual std::optional<std::string> Error() const = 0;
    virtual std::optional<std::string> DestinationPath() const = 0;
    virtual std::optional<std::string> DownloadedFileLocation() const = 0;
    virtual std::string FileUrl() const = 0;
    virtual void StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) = 0;
    virtual void StartDownload() = 0;
    virtual void CancelDownload() = 0;
};

/// A file download into the cache that records the file's version, MIME type and extension beside it.
class AssetFileDownloadRequest : public IAssetFileDownloadRequest,
                                 public std::enable_shared_from_this<AssetFileDownloadRequest> {
public:
    /// `relativeSavePath` is under the persistent-data folder; `timeoutMs` is the stall time-out.
    AssetFileDownloadRequest(std::string url, std::string relativeSavePath, uint32_t version, int timeoutMs);

    bool IsDone() const override { return isDone_; }
    bool IsSuccessful() const override { return isSuccessful_; }
    int StatusCode() const override { return statusCode_; }
    void SetStatusCode(int code) override { statusCode_ = code; }
    std::optional<std::string> Error() const override;
    std::optional<std::string> DestinationPath() const override;
    std::optional<std::string> DownloadedFileLocation() const override { return downloadedFileLocation_; }
    std::string FileUrl() const override { return fileDownloadRequest_->FileUrl(); }
    void StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) override;
    void StartDownload() override { StartDownload(nullptr, nullptr, nullptr); }
    void CancelDownload() override { fileDownloadRequest_->CancelDownload(); }

    /// The transfer underneath; handlers added here run before those the start adds.
    Vantorel::FileDownloadRequest& Transfer() { return *fileDownloadRequest_; }
    /// Ends the request without a transfer, or after one: the status comes from the transfer's code.
    void Finalize(bool success);

    /// The extension a Content-Type gives a stored file; the whole value must match.
    static std::string ExtensionForMimeType(const std::optional<std::string>& mime);

private:
    void OnTransferSucceeded();
    void OnTransferFailed();
    void FailStoring(int code);
    std::pair<Callback, Callback> ReleaseHandlers();

    std::shared_ptr<Vantorel::FileDownloadRequest> fileDownloadRequest_;
    std::string relativeSavePath_;
    uint32_t version_ = 0;
    bool isDone_ = false;
    bool isSuccessful_ = false;
    int statusCode_ = 0;
    std::optional<std::string> downloadedFileLocation_;
    std::optional<std::string> storingError_;
    bool downloadStarted_ = false;
    Callback successCallback_;
    Callback failureCallback_;
};

/// Stands for a download that could not even be set up (an invalid URL).
class FailedProcessingAssetFileDownloadRequest : public IAssetFileDownloadRequest {
public:
    explicit FailedProcessingAssetFileDownloadRequest(std::string url) : url_(std::move(url)) {}

    bool IsDone() const override { return true; }
    bool IsSuccessful() const override { return false; }
    int StatusCode() const override { return statusCode_; }
    void SetStatusCode(int code) override { statusCode_ = code; }
    std::optional<std::string> Error() const override { return "Request failed during processing."; }
    std::optional<std::string> DestinationPath() const override { return std::nullopt; }
    std::optional<std::string> DownloadedFileLocation() const override { return std::nullopt; }
    std::string FileUrl() const override { return url_; }
    void StartDownload(ProgressCallback, Callback, Callback) override {}
    void StartDownload() override {}
    void CancelDownload() override {}

private:
    std::string url_;
    int statusCode_ = 0;
};

}  // namespace Vantorel::Assets
