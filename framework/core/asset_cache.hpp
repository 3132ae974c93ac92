#pragma once
// The cache of downloaded files under the persistent-data folder: configured resources below "AssetBundles",
// temporary ones below "Temp", each file with a ".meta" JSON file beside it holding its version, MIME type and
// extension. Every question reads the disk again. Paths that would leave the cache's folders are refused.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "framework/foundation/file_utility.hpp"

namespace Vantorel::Assets {

/// What a ".meta" file holds.
struct AssetMetadata {
    uint32_t fileVersion = 0;
    std::optional<std::string> mimeType;  ///< The download's Content-Type; none when it had none.
    std::string fileExtension;            ///< ".png", ".jpg", ".gif", ".mp4", ".html" or empty.
};

class AssetsUtility {
public:
    static constexpr const char* ResourcesRelativePath = "AssetBundles";
    static constexpr const char* TemporaryFilesRelativePath = "Temp";

    /// "AssetBundles/<path>" without leading separators; empty when the path would leave "AssetBundles".
    static std::string GetFilePathInCache(std::string_view relativePath);
    /// The file of a resource's variant: the resource alone for the default (empty) variant.
    static std::string GetVariantCachePath(std::string_view resource, std::string_view variant);
    /// One '/' between them; an empty base raises std::invalid_argument "Server url cannot be empty.".
    static std::string CombineUri(std::string_view base, std::string_view relative);
    /// "Temp/<name>_<hash>" plus the stored extension, and the metadata when there is some.
    static std::string GetTemporaryCachePathForUrl(std::string_view url, std::optional<AssetMetadata>& metadata);
    /// The hash that names temporary files; cached names depend on it.
    static int32_t TextHash(std::string_view text);
    /// Whether `relativePath` stays inside the persistent-data folder's `area` ("AssetBundles" or "Temp").
    static bool IsInside(std::string_view relativePath, std::string_view area);
};

class Cache {
public:
    static constexpr const char* MetaExtension = ".meta";
    static constexpr Utility::TargetDirectory CacheTargetDirectory = Utility::TargetDirectory::PersistentDataPath;

    static bool ContainsFile(std::string_view relativePath);
    static bool IsCachedVersionUpToDate(std::string_view relativePath, uint32_t requiredVersion);
    /// The temporary file of `url`, when there is one; `isUpToDate` says whether its version is enough.
    static std::optional<std::string> GetCachedFilePathForUrl(std::string_view url, uint32_t version, bool& isUpToDate);
    /// Raises std::logic_error when there is no file at `relativePath`.
    static void CreateFileMeta(std::string_view relativePath, uint32_t version, std::optional<std::string> mimeType,
                               std::string fileExtension);
    /// None when the file cannot be read; a file that is no metadata is removed, so its data counts as not cached.
    static std::optional<AssetMetadata> LoadFileMeta(std::string_view metaPath,
                                                     Utility::TargetDirectory target = CacheTargetDirectory);
    static void DeleteFile(std::string_view relativePath, bool deleteEmptyParentDirectories);
    static void DeleteExistedFile(std::string_view relativePath);
    static void RemoveEmptyParentDirectories(std::string_view relativePath,
                                             Utility::TargetDirectory target = CacheTargetDirectory);
    /// Moves a file with its metadata, replacing what is at the new name; false when nothing was moved.
    static bool MoveFile(std::string_view oldPath, std::string_view newPath,
                         Utility::TargetDirectory target = CacheTargetDirectory);
    static std::chrono::system_clock::time_point GetLastAccessTimeToFile(
        std::string_view relativePath, Utility::TargetDirectory target = CacheTargetDirectory);
    /// The data files below `folder`, each with its stored extension; none when a metadata file cannot be read.
    static std::optional<std::vector<std::string>> GetFilesInDirectory(std::string_view folder);
};

}  // namespace Vantorel::Assets
