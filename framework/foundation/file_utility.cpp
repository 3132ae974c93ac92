/*
 * Resolves a path against one of the application's folders and reads, writes, moves or deletes
 * what is there; it also tells which platform the build is for. GetGlobalPathToFile does the
 * resolving, and calls that change files ask RefuseStreamingAssets first. Reads end in ReadWhole
 * and writes in WriteWhole, on the calling thread or on a detached one for the async forms.
 * HandleIoException sorts errors: expected ones let the call end without a result, the rest throw.
 * The folder roots are plain globals without a lock, so set them before other threads use them.
 */
#include "framework/foundation/file_utility.hpp"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/content/resources.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/thread_utility.hpp"

namespace Vantorel::Utility {
namespace {

namespace fs = std::filesystem;

// Empty until set. Joining an empty root with "a.txt" gives just "a.txt", which the system
// resolves against the working directory.
std::string dataPath;
std::string persistentDataPath;
std::string temporaryCachePath;
std::string streamingAssetsPath;
bool batchMode = false;

/// File-system failures that leave the operation without a result: a missing file or folder, no access, a full
/// disk. Others reach the caller.
void HandleIoException(const std::error_code& error) {
    // Zero is listed so that callers can pass a code on without testing it. A code outside the
    // list, such as EXDEV from a rename across file systems, throws.
    switch (error.value()) {
        case 0:
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case EPERM:
        case EFAULT:
        case EPIPE:
        case ENOTEMPTY:
        case ENOSPC:
        case EDQUOT:
        case EROFS:
            return;
        default:
            throw fs::filesystem_error("file operation failed", error);
    }
}

// True means the call was refused and the error logged, so the caller must return without touching
// the disk.
bool RefuseStreamingAssets(TargetDirectory target, const char* message) {
    if (target == TargetDirectory::StreamingAssets) {
        Log::Error(message);
        return true;
    }
    return false;
}

// `Bytes` needs one-byte elements, data() and resize(). No value means there was no regular file
// or it would not open; an empty file gives an empty container.
template <class Bytes>
std::optional<Bytes> ReadWhole(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        HandleIoException(error);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes bytes;
    const auto size = fs::file_size(path, error);
    if (!error) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        // The file can shrink between the size query and the read: with 10 bytes announced and 6
        // read, gcount is 6 and the four padding zeros are cut off.
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    return bytes;
}

/// Writes beside the target and renames, so that a failed write never leaves half a file under the name.
/// Each write has a temporary file of its own, so that writes of the same file on several threads never share one.
std::string TemporaryName(const fs::path& path) {
    // Unique within the process: two writes of "save.json" get "save.json.writing0" and
    // "save.json.writing1".
    static std::atomic<uint64_t> next{0};
    return path.string() + ".writing" + std::to_string(next++);
}

// Makes the folder, fills the temporary file, then renames it; true only after the rename. When
// threads write the same file, the last rename decides its contents.
bool WriteWhole(const std::string& resolved, const void* data, size_t size) {
    const fs::path path(resolved);
    if (!path.has_parent_path()) {
        Log::Error("Can't get parent directory of target path " + resolved);
        return false;
    }
    std::error_code error;
    // An existing folder makes this return false without an error, so the code is tested and not
    // the result.
    fs::create_directories(path.parent_path(), error);
    if (error) {
        HandleIoException(error);
        return false;
    }
    const fs::path temporary = TemporaryName(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Pushes buffered bytes out before the check; a failure met only when the stream is
        // destroyed would go unnoticed.
        out.flush();
        if (!out) {
            // Closed first because some systems refuse to remove an open file. The stream gives no
            // cause, so ENOSPC is passed on, which HandleIoException lets through, and the caller
            // gets false.
            out.close();
            fs::remove(temporary, error);
            HandleIoException(std::error_code(ENOSPC, std::generic_category()));
            return false;
        }
    }
    // The temporary file lies in the target's own folder, so the rename stays in one directory and
    // needs no copying. The stream is already closed by the end of the block above.
    fs::rename(temporary, path, error);
    if (error) {
        // A separate code, since a successful remove would clear the rename's error before it is
        // handled.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        HandleIoException(error);
        return false;
    }
    return true;
}

}  // namespace

const std::string& AppEnvironment::DataPath() {
    return dataPath;
}
void AppEnvironment::SetDataPath(std::string path) {
    dataPath = std::move(path);
}
const std::string& AppEnvironment::PersistentDataPath() {
    return persistentDataPath;
}
void AppEnvironment::SetPersistentDataPath(std::string path) {
    persistentDataPath = std::move(path);
}
const std::string& AppEnvironment::TemporaryCachePath() {
    return temporaryCachePath;
}
void AppEnvironment::SetTemporaryCachePath(std::string path) {
    temporaryCachePath = std::move(path);
}
const std::string& AppEnvironment::StreamingAssetsPath() {
    return streamingAssetsPath;
}
void AppEnvironment::SetStreamingAssetsPath(std::string path) {
    streamingAssetsPath = std::move(path);
}
bool AppEnvironment::IsBatchMode() {
    return batchMode;
}
void AppEnvironment::SetIsBatchMode(bool batch) {
    batchMode = batch;
}

// With the root "/data", "a/b.txt" becomes "/data/a/b.txt". Pass a relative path: joining an
// absolute one drops the root.
std::string FileUtility::GetGlobalPathToFile(std::string_view path, TargetDirectory target) {
    const auto join = [&](const std::string& root) { return (fs::path(root) / fs::path(path)).string(); };
    switch (target) {
        case TargetDirectory::Global:
            return std::string(path);
        case TargetDirectory::DataPath:
            return join(AppEnvironment::DataPath());
        case TargetDirectory::PersistentDataPath:
            return join(AppEnvironment::PersistentDataPath());
        case TargetDirectory::Cache:
            return join(AppEnvironment::TemporaryCachePath());
        case TargetDirectory::StreamingAssets:
            return join(AppEnvironment::StreamingAssetsPath());
    }
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'targetDirectory')");
}

bool FileUtility::FileExists(std::string_view path, TargetDirectory target) {
    std::error_code error;
    const std::string resolved = GetGlobalPathToFile(path, target);
    // On failure file_size returns the largest integer, which passes the test against zero, so the
    // error is checked after it.
    if (target == TargetDirectory::StreamingAssets) {
        // As a packaged entry: an empty one counts as missing.
        return fs::is_regular_file(resolved, error) && fs::file_size(resolved, error) > 0 && !error;
    }
    return fs::is_regular_file(resolved, error);
}

// An empty file in StreamingAssets gives no value, because FileExists counts it as missing;
// elsewhere it gives an empty string.
std::optional<std::string> FileUtility::ReadTextFile(std::string_view path, TargetDirectory target) {
    if (target == TargetDirectory::StreamingAssets && !FileExists(path, target)) {
        return std::nullopt;
    }
    return ReadWhole<std::string>(GetGlobalPathToFile(path, target));
}

std::optional<std::vector<uint8_t>> FileUtility::ReadBinaryFile(std::string_view path, TargetDirectory target) {
    if (target == TargetDirectory::StreamingAssets && !FileExists(path, target)) {
        return std::nullopt;
    }
    return ReadWhole<std::vector<uint8_t>>(GetGlobalPathToFile(path, target));
}

bool FileUtility::WriteTextFile(std::string_view path, std::string_view text, TargetDirectory target) {
    if (RefuseStreamingAssets(target, "You can't write to Streaming assets in runtime!")) {
        return false;
    }
    return WriteWhole(GetGlobalPathToFile(path, target), text.data(), text.size());
}

bool FileUtility::WriteBinaryFile(std::string_view path, const std::vector<uint8_t>& data, TargetDirectory target) {
    if (RefuseStreamingAssets(target, "You can't write to Streaming assets in runtime!")) {
        return false;
    }
    return WriteWhole(GetGlobalPathToFile(path, target), data.data(), data.size());
}

void FileUtility::WriteTextFileAsync(std::string_view path, std::string text, TargetDirectory target,
                                     std::function<void()> callback) {
    WriteBinaryFileAsync(path, std::vector<uint8_t>(text.begin(), text.end()), target, std::move(callback));
}

void FileUtility::WriteBinaryFileAsync(std::string_view path, std::vector<uint8_t> data, TargetDirectory target,
                                       std::function<void()> callback) {
    if (RefuseStreamingAssets(target, "You can't write to Streaming assets in runtime!")) {
        // Called on refusal too, so that a caller waiting for it is not left waiting.
        if (callback) {
            callback();
        }
        return;
    }
    // Resolved before the thread starts: `path` is a view that may not outlive this call, and the
    // worker then never reads the folder globals.
    std::string resolved = GetGlobalPathToFile(path, target);
    // The task owns its path and bytes. It is detached, so the callback is the only sign that it
    // ended.
    ThreadUtility::RunMethodInThread(
        "File write",
        [resolved = std::move(resolved), data = std::move(data)] { WriteWhole(resolved, data.data(), data.size()); },
        std::move(callback))
        .detach();
}

void FileUtility::DeleteFile(std::string_view path, TargetDirectory target) {
    if (RefuseStreamingAssets(target, "You can't modify Streaming Assets in runtime!")) {
        return;
    }
    std::error_code error;
    fs::remove(GetGlobalPathToFile(path, target), error);
    HandleIoException(error);
}

bool FileUtility::MoveFile(std::string_view oldPath, std::string_view newPath, TargetDirectory target, bool replace) {
    if (RefuseStreamingAssets(target, "You can't modify Streaming Assets in runtime!")) {
        return false;
    }
    const fs::path from(GetGlobalPathToFile(oldPath, target));
    const fs::path to(GetGlobalPathToFile(newPath, target));
    std::error_code error;
    if (!fs::exists(from, error)) {
        return false;
    }
    if (fs::exists(to, error) && !replace) {
        Log::Error("Cannot move file to the occupied path.");
        return false;
    }
    if (!to.has_parent_path()) {
        Log::Error("Can't get parent directory of target path " + to.string());
        return false;
    }
    // The rename needs the target's folder. If creating it fails, the rename is skipped and that
    // error is handled below.
    fs::create_directories(to.parent_path(), error);
    if (!error) {
        fs::rename(from, to, error);  // Replaces an existing target in one step.
    }
    if (error) {
        HandleIoException(error);
        return false;
    }
    return true;
}

void FileUtility::CreateDirectory(std::string_view path, TargetDirectory target) {
    if (RefuseStreamingAssets(target, "You can't modify Streaming Assets in runtime!")) {
        return;
    }
    std::error_code error;
    fs::create_directories(GetGlobalPathToFile(path, target), error);
    HandleIoException(error);
}

// Removes the folder with everything in it; a missing one is no error. Outside Global, an empty
// `path` means the root folder itself.
void FileUtility::DeleteDirectory(std::string_view path, TargetDirectory target) {
    if (RefuseStreamingAssets(target, "You can't modify Streaming Assets in runtime!")) {
        return;
    }
    std::error_code error;
    fs::remove_all(GetGlobalPathToFile(path, target), error);
    HandleIoException(error);
}

bool FileUtility::DirectoryExists(std::string_view path, TargetDirectory target) {
    std::error_code error;
    return fs::is_directory(GetGlobalPathToFile(path, target), error);
}

// The parts "a/", "" and "b" give "a/b"; no parts, or only empty ones, give an empty string.
std::string FileUtility::CombinePath(const std::vector<std::string_view>& parts) {
    std::string path;
    for (const auto part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!path.empty() && !path.ends_with('/')) {
            path += '/';
        }
        path += part;
    }
    return path;
}

std::string FileUtility::FixPathFileProtocol(std::string_view path) {
    return path.find("://") != std::string_view::npos ? std::string(path)
                                                      : std::string(FileProtocol) + std::string(path);
}

namespace {
// Negative means no platform is known yet. MissingPlatformFile is -2, so after a failed load
// Current tries again at each call, while 0 for an unreadable number is kept.
int currentPlatform = -1;
}

const std::vector<int>& Platform::AllPlatforms() {
    static const std::vector<int> all{1, 2, 4, 3, 5, 7, 8, 9, 10, 11, 12, 13};
    return all;
}

int Platform::Current() {
    if (currentPlatform < 0) {
        ReloadCurrentPlatformFile();
    }
    return currentPlatform;
}

std::string Platform::CurrentPlatformName() {
    return GetPlatformName(Current());
}

// Windows and WSAPlayer share the value 5, so one case serves both and gives "WSAPlayer".
// MissingPlatformFile falls to "Unknown".
std::string Platform::GetPlatformName(int platform) {
    switch (platform) {
        case iOS:
            return "iOS";
        case tvOS:
            return "tvOS";
        case Android:
            return "Android";
        case Amazon:
            return "Amazon";
        case WSAPlayer:
            return "WSAPlayer";
        case macOS:
            return "macOS";
        case WindowsStandalone:
            return "WindowsStandalone";
        case Linux:
            return "Linux";
        case WebGL:
            return "WebGL";
        case SamsungTV:
            return "SamsungTV";
        case Switch:
            return "Nintendo Switch";
        case DedicatedServer:
            return "Dedicated Server";
        default:
            return "Unknown";
    }
}

void Platform::ReloadCurrentPlatformFile() {
    currentPlatform = ReadPlatformFile();
}

int Platform::ReadPlatformFile() {
    const auto text = Engine::Resources::LoadText(PlatformFileResourcePath);
    if (!text) {
        return MissingPlatformFile;
    }
    int value = 0;
    // The whole text must be one number: "8" gives 8, while "8" followed by a line break gives 0,
    // because parsing stops before the end. Empty text gives 0 too.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc() && end == text->data() + text->size() ? value : 0;
}

}  // namespace Vantorel::Utility
