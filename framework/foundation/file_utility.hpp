#pragma once
// Every file the framework touches is named by a path relative to one of the application's folders. Streaming
// assets are read-only: on the desktop they are a folder shipped beside the content.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Utility {

enum class TargetDirectory : int32_t {
    Global = 0,
    DataPath = 1,
    PersistentDataPath = 2,
    Cache = 3,
    StreamingAssets = 4
};

/// The application's folders, set once before the first scene.
class AppEnvironment {
public:
    static const std::string& DataPath();
    static void SetDataPath(std::string path);
    /// Kept across updates: configuration patches and the asset cache live here.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& TemporaryCachePath();
    static void SetTemporaryCachePath(std::string path);
    static const std::string& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    static bool IsBatchMode();
    static void SetIsBatchMode(bool batch);
    static constexpr bool ApplicationIsPlaying = true;
    static constexpr bool IsDevelopmentBuild = false;
};

class FileUtility {
public:
    static constexpr std::string_view FileProtocol = "file://";
    static constexpr std::string_view DirectorySeparatorString = "/";

    /// The path under its folder's root; `Global` leaves it as it is. An unknown folder raises std::out_of_range.
    static std::string GetGlobalPathToFile(std::string_view path, TargetDirectory target);
    static bool FileExists(std::string_view path, TargetDirectory target);
    static std::optional<std::string> ReadTextFile(std::string_view path, TargetDirectory target);
    static std::optional<std::vector<uint8_t>> ReadBinaryFile(std::string_view path, TargetDirectory target);
    /// Creates the folder when it is missing and replaces the file. False when nothing was written.
    static bool WriteTextFile(std::string_view path, std::string_view text, TargetDirectory target);
    static bool WriteBinaryFile(std::string_view path, const std::vector<uint8_t>& data, TargetDirectory target);
    /// The same on a thread of its own; `callback` runs on that thread once the file is written (or the write
    /// failed, which is logged), or at once here when the target refuses writes.
    static void WriteTextFileAsync(std::string_view path, std::string text, TargetDirectory target,
                                   std::function<void()> callback = nullptr);
    static void WriteBinaryFileAsync(std::string_view path, std::vector<uint8_t> data, TargetDirectory target,
                                     std::function<void()> callback = nullptr);
    static void DeleteFile(std::string_view path, TargetDirectory target);
    /// A missing source does nothing; an occupied target is refused with an error, unless `replace` is set.
    /// True when the file was moved.
    static bool MoveFile(std::string_view oldPath, std::string_view newPath, TargetDirectory target,
                         bool replace = false);
    static void CreateDirectory(std::string_view path, TargetDirectory target);
    static void DeleteDirectory(std::string_view path, TargetDirectory target);
    static bool DirectoryExists(std::string_view path, TargetDirectory target);

    /// The non-empty parts joined by "/", without doubling one that is there already.
    static std::string CombinePath(const std::vector<std::string_view>& parts);
    static std::string FixPathFileProtocol(std::string_view path);

    static int32_t GetHResultFromErrorCode(int errorCode) {
        return static_cast<int32_t>(static_cast<uint32_t>(errorCode) | 0x80070000u);
    }
    static int GetErrorCodeFromHresult(int32_t hresult) {
        return static_cast<int>(static_cast<uint32_t>(hresult) ^ 0x80070000u);
    }
};

/// The platform the build was made for, from the packaged text "Core/BuildDefines/platformInfo".
class Platform {
public:
    static constexpr int MissingPlatformFile = -2;
    static constexpr int Unknown = 0;
    static constexpr int iOS = 1;
    static constexpr int tvOS = 2;
    static constexpr int Android = 3;
    static constexpr int Amazon = 4;
    static constexpr int Windows = 5;
    static constexpr int WSAPlayer = 5;
    static constexpr int macOS = 7;
    static constexpr int WindowsStandalone = 8;
    static constexpr int Linux = 9;
    static constexpr int WebGL = 10;
    static constexpr int SamsungTV = 11;
    static constexpr int Switch = 12;
    static constexpr int DedicatedServer = 13;
    static constexpr std::string_view PlatformFileResourcePath = "Core/BuildDefines/platformInfo";

    static const std::vector<int>& AllPlatforms();
    static int Current();
    static std::string CurrentPlatformName();
    static std::string GetPlatformName(int platform);
    static void ReloadCurrentPlatformFile();
    static int ReadPlatformFile();
};

}  // namespace Vantorel::Utility
