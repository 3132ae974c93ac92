#include "framework/core/file_download_request.hpp"

#include <fmt/core.h>

#include <filesystem>
#include <system_error>

#include "engine/net/http.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/thread_utility.hpp"

namespace Vantorel {
namespace {

namespace fs = std::filesystem;

std::string FileNameOfUrl(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string FileDownloaderStatusCode::GetMessage(int code) {
    switch (code) {
        case Success:
            return "File has been successfully downloaded.";
        case UnknownError:
            return "Unknown file downloading error.";
        case Timeout:
            return "Request timed out.";
        case FileSaveFailed:
            return "Unknown error while saving file on disk.";
        case NoSpaceOnDisk:
            return "Not enough space on disk to save file.";
        case FileAlreadyExist:
            return "Destination target file exists. Set OverwriteIfExists to true, if you want to enable file "
                   "overwrites";
        case BadWebRequest:
            return "Invalid web request.";
        case WebRequestCanceled:
            return "Web request has been cancelled.";
        case ServerError:
            return "Unknown server error.";
        default:
            return {};
    }
}

int FileDownloaderStatusCode::AnalyzeHttpStatusCode(int httpStatus) {
    if (httpStatus < 200) {
        return BadWebRequest;
    }
    if (httpStatus < 300) {
        return Success;
    }
    if (httpStatus >= 500 && httpStatus < 600) {
        return ServerError;
    }
    return BadWebRequest;
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::Create(std::string url, std::string destinationPath,
                                                                 int timeoutMs) {
    std::shared_ptr<FileDownloadRequest> request(new FileDownloadRequest());
    request->fileUrl_ = std::move(url);
    request->destinationPath_ = std::move(destinationPath);
    request->Timeout = timeoutMs;
    request->DispatchEventsInMainThread = DispatchEventsToMainThreadByDefault;
    return request;
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::Create(std::string url, std::string relativePath,
                                                                 Utility::TargetDirectory target, int timeoutMs) {
    auto path = Utility::FileUtility::GetGlobalPathToFile(relativePath, target);
    return Create(std::move(url), std::move(path), timeoutMs);
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::Create(std::string url, Utility::TargetDirectory target,
                                                                 int timeoutMs) {
    auto name = FileNameOfUrl(url);
    return Create(std::move(url), std::move(name), target, timeoutMs);
}

void FileDownloadRequest::StartDownload() {
    std::error_code error;
    if (!OverwriteIfExists && fs::exists(destinationPath_, error)) {
        FailRequest(fmt::format("Destination target file ({}) exists. Set OverwriteIfExists to true, if you want to "
                                "enable file overwrites.",
                                destinationPath_),
                    FileDownloaderStatusCode::FileAlreadyExist);
        return;
    }
    const fs::path parent = fs::path(destinationPath_).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, error);
    }
    if (error) {
        if (error.value() == ENOSPC || error.value() == EDQUOT) {
            Log::WarningFormat("Can't start download, because disk is full. HResult: {0}, Message: {1} ",
                               Utility::FileUtility::GetHResultFromErrorCode(112), error.message());
            FailRequest("There is no space on the disk.", FileDownloaderStatusCode::NoSpaceOnDisk);
        } else if (error.value() == EACCES || error.value() == EPERM) {
            Log::WarningFormat(
                "Can't start download, because cannot create directory: Permission denied. Message: {0} ",
                error.message());
            FailRequest("Can't start download, because cannot create directory: Permission denied.",
                        FileDownloaderStatusCode::UnknownError);
        } else {
            FailRequest("IOException: " + error.message(), FileDownloaderStatusCode::UnknownError);
        }
        return;
    }
    Engine::Net::NetWorkers::Run([self = shared_from_this()] { self->Download(); });
}

std::optional<std::string> FileDownloadRequest::ResponseHeader(const std::string& name) const {
    const auto found = responseHeaders_.find(name);
    if (found == responseHeaders_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void FileDownloadRequest::Download() {
    try {
        Engine::Net::HttpRequest request;
        request.url = fileUrl_;
        request.timeoutMs = 0;  // A long file may take long; only a stall ends it.
        request.stallTimeoutMs = Timeout;
        const auto answer = Engine::Net::Http::Download(
            request, destinationPath_,
            [this](uint64_t received, uint64_t total) {
                if (total > 0) {
                    ReportProgress(static_cast<float>(static_cast<double>(received) / static_cast<double>(total)));
                }
            },
            &cancelled_);
        using Engine::Net::HttpError;
        switch (answer.error) {
            case HttpError::None:
                if (answer.Ok()) {
                    responseHeaders_ = answer.headers;
                    Succeed();
                } else {
                    FailRequest("The remote server returned an error: (" + std::to_string(answer.status) + ").",
                                FileDownloaderStatusCode::AnalyzeHttpStatusCode(answer.status));
                }
                return;
            case HttpError::Cancelled:
                FailRequest("Request has been cancelled.", FileDownloaderStatusCode::WebRequestCanceled);
                return;
            case HttpError::Timeout:
                FailRequest(FileDownloaderStatusCode::GetMessage(FileDownloaderStatusCode::Timeout),
                            FileDownloaderStatusCode::Timeout);
                return;
            case HttpError::File:
                if (answer.NoSpaceLeft) {
                    Log::Warning("Can't start download, because disk is full");
                    FailRequest("There is no space on the disk to download the file",
                                FileDownloaderStatusCode::NoSpaceOnDisk);
                } else {
                    FailRequest(fmt::format("Unhandled IO exception during file download.\n{} ", answer.message),
                                FileDownloaderStatusCode::FileSaveFailed);
                }
                return;
            default:
                // A broken answer with a success status (a truncated body) is an unknown error; otherwise the
                // status decides, and no status at all is a bad request.
                FailRequest(answer.message, answer.status >= 200 && answer.status < 300
                                                ? FileDownloaderStatusCode::UnknownError
                                                : FileDownloaderStatusCode::AnalyzeHttpStatusCode(answer.status));
                return;
        }
    } catch (const std::exception& error) {
        FailRequest(fmt::format("Unhandled exception during file download.\n{} ", error.what()),
                    FileDownloaderStatusCode::FileSaveFailed);
    }
}

template <class... Args>
void FileDownloadRequest::Raise(Engine::Event<Args...>& event, Args... args) {
    if (event.Empty()) {
        return;
    }
    if (DispatchEventsInMainThread) {
        Utility::ThreadUtility::ExecuteOnMainThread(
            [self = shared_from_this(), &event, args...] { event.Raise(args...); });
    } else {
        event.Raise(args...);
    }
}

void FileDownloadRequest::ReportProgress(float progress) {
    progress_ = progress;
    Raise(DownloadProgressChanged);
    Raise(DownloadProgressChangedTo, progress);
}

void FileDownloadRequest::FailRequest(const std::string& text, int code) {
    error_ = text;
    statusCode_ = code == 0 ? FileDownloaderStatusCode::UnknownError : code;
    completed_ = true;
    Raise(Failed);
    Raise(Executed);
}

void FileDownloadRequest::Succeed() {
    progress_ = 1;
    statusCode_ = FileDownloaderStatusCode::Success;
    completed_ = true;
    Raise(Succeded);
    Raise(Executed);
}

}  // namespace Vantorel
