#pragma once
// Downloads one URL into one file on a network worker. Every end is a status code from
// `FileDownloaderStatusCode` with an error text; exactly one of `Succeded` or `Failed` is raised, then
// `Executed`. The file appears only when it arrived whole; a failed download leaves what was there before.
// Subscribe before `StartDownload`.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "framework/foundation/file_utility.hpp"

namespace Vantorel {

class FileDownloaderStatusCode {
public:
    static constexpr int Success = 0;
    static constexpr int UnknownError = 1;
    static constexpr int Timeout = 2;
    static constexpr int FileSaveFailed = 100;
    static constexpr int NoSpaceOnDisk = 101;
    static constexpr int FileAlreadyExist = 102;
    static constexpr int BadWebRequest = 400;
    static constexpr int WebRequestCanceled = 401;
    static constexpr int ServerError = 500;

    /// Empty for a value that is no code.
    static std::string GetMessage(int code);
    static int AnalyzeHttpStatusCode(int httpStatus);
};

class FileDownloadRequest : public std::enable_shared_from_this<FileDownloadRequest> {
public:
    static inline std::atomic<bool> DispatchEventsToMainThreadByDefault{false};
    static constexpr int kDefaultTimeoutMs = 60000;

    /// Into `destinationPath` as it is.
    static std::shared_ptr<FileDownloadRequest> Create(std::string url, std::string destinationPath,
                                                       int timeoutMs = kDefaultTimeoutMs);
    /// Into `relativePath` under a folder of the application.
    static std::shared_ptr<FileDownloadRequest> Create(std::string url, std::string relativePath,
                                                       Utility::TargetDirectory target,
                                                       int timeoutMs = kDefaultTimeoutMs);
    /// Into the URL's file name under a folder of the application.
    static std::shared_ptr<FileDownloadRequest> Create(std::string url, Utility::TargetDirectory target,
                                                       int timeoutMs = kDefaultTimeoutMs);

    void StartDownload();
    /// The download then fails with `WebRequestCanceled`.
    void CancelDownload() { cancelled_ = true; }

    const std::string& FileUrl() const { return fileUrl_; }
    const std::string& DestinationPath() const { return destinationPath_; }
    float DownloadProgress() const { return progress_; }
    bool Completed() const { return completed_; }
    /// Read once `Completed` is true.
    const std::string& Error() const { return error_; }
    int StatusCode() const { return statusCode_; }
    /// A header of the answer, by its lower-case name; read once `Completed` is true.
    std::optional<std::string> ResponseHeader(const std::string& name) const;

    bool OverwriteIfExists = false;
    bool DispatchEventsInMainThread = false;
    /// Milliseconds without a received byte before the download gives up.
    int Timeout = kDefaultTimeoutMs;

    Engine::Event<float> DownloadProgressChangedTo;
    Engine::Event<> DownloadProgressChanged;
    Engine::Event<> Succeded;
    Engine::Event<> Failed;
    Engine::Event<> Executed;

private:
    FileDownloadRequest() = default;
    void Download();
    void ReportProgress(float progress);
    void FailRequest(const std::string& text, int code);
    void Succeed();
    template <class... Args>
    void Raise(Engine::Event<Args...>& event, Args... args);

    std::string fileUrl_;
    std::string destinationPath_;
    std::atomic<bool> cancelled_{false};
    std::atomic<float> progress_{0};
    std::atomic<bool> completed_{false};
    std::string error_;
    std::atomic<int> statusCode_{0};
    std::map<std::string, std::string> responseHeaders_;
};

}  // namespace Vantorel
