/*
 * Keeps downloaded files in a cache on disk, each with a metadata file that holds its version,
 * MIME type and extension. Paths are built by `AssetsUtility` and checked again by the `Cache`
 * methods that read, change or delete by name, so an unsuitable path is logged and refused. A file
 * counts as cached only together with its metadata, so the data is written before `CreateFileMeta`
 * is called. Reading metadata can also change the disk: a text that does not parse is deleted and
 * treated as absent.
 */
#include "framework/core/asset_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "engine/core/type.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Assets {
namespace {

namespace fs = std::filesystem;
using Utility::FileUtility;
using Utility::TargetDirectory;

// Without this, a leading slash would make the path absolute, and joining an absolute path
// discards the folder in front of it. A path of separators only becomes empty.
std::string TrimLeadingSeparators(std::string_view path) {
    const size_t from = path.find_first_not_of("/\\");
    return from == std::string_view::npos ? std::string() : std::string(path.substr(from));
}

std::string Join(std::string_view a, std::string_view b) {
    return (fs::path(a) / fs::path(b)).string();
}

/// Refuses a path that leaves the cache; logs it once per call.
bool Safe(std::string_view relative) {
    // Being inside either area is enough. An empty path is in neither, so the empty result of
    // `GetFilePathInCache` is refused here too.
    if (AssetsUtility::IsInside(relative, AssetsUtility::ResourcesRelativePath) ||
        AssetsUtility::IsInside(relative, AssetsUtility::TemporaryFilesRelativePath)) {
        return true;
    }
    Log::ErrorFormat("Refused the cache path '{0}': it leaves the asset cache.", relative);
    return false;
}

/// A metadata file's text, or why it could not be read: refused for lack of permission, or another input/output
/// error (a missing file among them).
struct MetaRead {
    // Set on success, even for an empty file; on failure it stays unset and `error` tells why.
    std::optional<std::string> text;
    std::error_code error;
    bool refused = false;
};

// Uses the system calls directly, so that `errno` can tell a missing permission from other
// failures.
MetaRead ReadMeta(std::string_view relativePath, TargetDirectory target) {
    MetaRead read;
    const std::string full = FileUtility::GetGlobalPathToFile(relativePath, target);
    const auto fail = [&read](int code) {
        // A code of 0 would read as success, so it becomes a general input/output error.
        read.error = std::error_code(code != 0 ? code : EIO, std::generic_category());
        read.refused = code == EACCES || code == EPERM;
        return read;
    };
    const int descriptor = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return fail(errno);
    }
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        // A signal interrupted the read before any bytes came; this is no failure, and the read is
        // repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Saved first, because `close` may overwrite `errno`.
            const int code = errno;
            ::close(descriptor);
            return fail(code);
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    ::close(descriptor);
    read.text = std::move(text);
    return read;
}

/// The result code of an input/output error, as the cache's warnings give it.
int32_t ResultCode(const std::error_code& error) {
    return FileUtility::GetHResultFromErrorCode(error.value());
}

// Expects a read without text; for a successful one the error would be empty.
void WarnUnreadableMeta(const MetaRead& read) {
    if (read.refused) {
        Log::WarningFormat("Could not read meta file due to: {0}.", read.error.message());
    } else {
        Log::WarningFormat("Could not read meta file due to unknown IO exception: {0} {1}. Please report if this issue "
                           "persists.",
                           ResultCode(read.error), read.error.message());
    }
}

/// The metadata in `text`; an unreadable text is logged, its file removed, and counts as none.
std::optional<AssetMetadata> ParseMeta(const std::string& text, std::string_view metaPath, TargetDirectory target) {
    try {
        return Json::DeserializeFromString<AssetMetadata>(text);
    } catch (const std::exception& error) {
        // One unreadable metadata file must not break every start: its file counts as not cached, and goes.
        Log::WarningFormat("The cache metadata '{0}' is unreadable and was removed: {1}", metaPath, error.what());
        // Removing the file keeps the same warning from coming back at the next read.
        FileUtility::DeleteFile(metaPath, target);
        return std::nullopt;
    }
}

}  // namespace

// Works on the text of the path alone and does not ask the disk. `area` must be a single folder
// name, since only the first part is compared with it. With an area "R", "R/a/../b" becomes "R/b"
// and passes, while "R/../b" becomes "b" and is refused.
bool AssetsUtility::IsInside(std::string_view relativePath, std::string_view area) {
    if (relativePath.empty() || fs::path(relativePath).is_absolute()) {
        return false;
    }
    const fs::path candidate = fs::path(relativePath).lexically_normal();
    if (candidate.empty() || *candidate.begin() != fs::path(area)) {
        return false;
    }
    for (const auto& part : candidate) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Returns an empty string when the path climbs out of the resource area, so callers must check for
// empty or rely on the cache methods refusing it.
std::string AssetsUtility::GetFilePathInCache(std::string_view relativePath) {
    const std::string path = Join(ResourcesRelativePath, TrimLeadingSeparators(relativePath));
    return IsInside(path, ResourcesRelativePath) ? path : std::string();
}

// A variant lies below a folder named after the resource: "a.png" with the variant "hd" ends in
// "a.png/hd". An empty variant means the resource itself.
std::string AssetsUtility::GetVariantCachePath(std::string_view resource, std::string_view variant) {
    return variant.empty() ? GetFilePathInCache(resource) : GetFilePathInCache(Join(resource, variant));
}

// Leaves exactly one slash at the joint: "base//" and "/a/b" give "base/a/b". An empty `relative`
// still leaves the closing slash.
std::string AssetsUtility::CombineUri(std::string_view base, std::string_view relative) {
    if (base.empty()) {
        throw std::invalid_argument("Server url cannot be empty.");
    }
    const size_t end = base.find_last_not_of('/');
    const std::string head(base.substr(0, end == std::string_view::npos ? 0 : end + 1));
    const size_t start = relative.find_first_not_of('/');
    const std::string tail = start == std::string_view::npos ? std::string() : std::string(relative.substr(start));
    return head + "/" + tail;
}

// Runs two hashes, one over the units at even positions and one over those at odd positions, and
// combines them at the end. The result is part of cache file names, so any change here makes
// existing files impossible to find. For "a", h1 is (5381 * 33) ^ 97 = 177604, h2 stays 5381, and
// the result is 372029373.
int32_t AssetsUtility::TextHash(std::string_view text) {
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    // Over UTF-16 code units, as the names were first made; wrapping arithmetic.
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        size_t length = 1;
        // Each branch checks that the whole sequence fits before it reads on; a lead byte cut off
        // at the end counts as a single unit of its own value. The bytes C3 A9 give (3 << 6) |
        // 0x29 = 0xE9, one unit.
        if (c >= 0xF0 && i + 3 < text.size()) {
            code = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
                   (text[i + 3] & 0x3Fu);
            length = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            code = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            code = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
            length = 2;
        }
        if (code >= 0x10000) {
            // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which
            // gives 0xD83D and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    // Hashing stops at the first zero unit; text behind it does not change the result.
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        if (i % 2 == 0) {
            h1 = (h1 * 33u) ^ units[i];
        } else {
            h2 = (h2 * 33u) ^ units[i];
        }
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

// `metadata` is filled only when the returned path carries the stored extension. In all other
// cases the path is the bare base name, under which a new download can be stored.
std::string AssetsUtility::GetTemporaryCachePathForUrl(std::string_view url, std::optional<AssetMetadata>& metadata) {
    metadata.reset();
    // Query and fragment are left out of the readable name, but the hash below covers the whole
    // URL. So "pic.png?v=1" and "pic.png?v=2" both start with "pic" and differ in their number. A
    // URL ending in a slash gives an empty name, and the hash alone identifies it.
    std::string name = fs::path(std::string(url.substr(0, url.find_first_of("?#")))).stem().string();
    // A URL's name is outside input: only its plain characters go into the file name.
    for (auto& c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) {
            c = '_';
        }
    }
    if (name == "." || name == "..") {
        name = "_";
    }
    const int32_t hash = TextHash(url);
    // The sign is dropped, so -42 is written as "42". The smallest value has no positive 32-bit
    // counterpart and keeps its minus sign.
    const int64_t magnitude = hash == INT32_MIN ? hash : (hash < 0 ? -int64_t{hash} : hash);
    const std::string base = std::string(TemporaryFilesRelativePath) + "/" + name + "_" + std::to_string(magnitude);
    // The metadata name is built without the file's extension, because that extension is known
    // only after the metadata was read.
    const std::string metaPath = base + Cache::MetaExtension;
    if (FileUtility::FileExists(metaPath, Cache::CacheTargetDirectory)) {
        const MetaRead read = ReadMeta(metaPath, Cache::CacheTargetDirectory);
        if (read.refused) {
            Log::WarningFormat("{0}: {1} for url `{2}` during cache retrieval.", "UnauthorizedAccessException",
                               read.error.message(), url);
            // A file that cannot be read is left in place, unlike one that does not parse; the
            // caller sees it as not cached.
            return base;
        }
        if (!read.text) {
            WarnUnreadableMeta(read);
            return base;
        }
        metadata = ParseMeta(*read.text, metaPath, Cache::CacheTargetDirectory);
        if (metadata) {
            // The extension comes from a file on disk, so the combined path has to pass the area
            // check again.
            const std::string withExtension = base + metadata->fileExtension;
            if (AssetsUtility::IsInside(withExtension, TemporaryFilesRelativePath)) {
                return withExtension;
            }
            metadata.reset();  // A stored extension that leads elsewhere is not used.
        }
    }
    return base;
}

// Needs both the file and its metadata; either one alone counts as not cached.
bool Cache::ContainsFile(std::string_view relativePath) {
    return Safe(relativePath) && FileUtility::FileExists(relativePath, CacheTargetDirectory) &&
           FileUtility::FileExists(std::string(relativePath) + MetaExtension, CacheTargetDirectory);
}

// A newer copy than required is accepted with a warning. With version 3 required, a cached 2 is
// out of date, 3 is current, and 4 is current but logged.
bool Cache::IsCachedVersionUpToDate(std::string_view relativePath, uint32_t requiredVersion) {
    if (!ContainsFile(relativePath)) {
        return false;
    }
    const auto metadata = LoadFileMeta(std::string(relativePath) + MetaExtension);
    // The metadata file existed a moment ago, but it may be unreadable or fail to parse; the copy
    // then counts as out of date.
    if (!metadata) {
        Log::WarningFormat("Checking version of file {0}, but it does not exist!", relativePath);
        return false;
    }
    if (metadata->fileVersion > requiredVersion) {
        Log::WarningFormat(
            "Cached resource '{0}' version is higher than required. It can cause unexpected error in future updates.",
            relativePath);
    }
    return metadata->fileVersion >= requiredVersion;
}

// Has three outcomes: no path when nothing usable is cached, a path with `isUpToDate` false for an
// older copy, and a path with `isUpToDate` true for an equal or newer one. The caller can thus
// still show an old copy.
std::optional<std::string> Cache::GetCachedFilePathForUrl(std::string_view url, uint32_t version, bool& isUpToDate) {
    isUpToDate = false;
    std::optional<AssetMetadata> metadata;
    const std::string path = AssetsUtility::GetTemporaryCachePathForUrl(url, metadata);
    if (!metadata || !FileUtility::FileExists(path, CacheTargetDirectory)) {
        return std::nullopt;
    }
    if (metadata->fileVersion < version) {
        return path;
    }
    if (metadata->fileVersion != version) {
        Log::WarningFormat(
            "Cached resource for URL '{0}' version is higher than required. It can cause unexpected error in future "
            "updates.",
            url);
    }
    isUpToDate = true;
    return path;
}

// The data file must already be there. Both a missing file and a failed write throw, so a normal
// return means that the metadata was written.
void Cache::CreateFileMeta(std::string_view relativePath, uint32_t version, std::optional<std::string> mimeType,
                           std::string fileExtension) {
    if (!Safe(relativePath) || !FileUtility::FileExists(relativePath, CacheTargetDirectory)) {
        throw std::logic_error("Meta file cannot be created for non existing file: \"" + std::string(relativePath) +
                               "\".");
    }
    const AssetMetadata metadata{version, std::move(mimeType), std::move(fileExtension)};
    if (!FileUtility::WriteTextFile(std::string(relativePath) + MetaExtension, Json::SerializeToString(metadata),
                                    CacheTargetDirectory)) {
        throw std::runtime_error("The metadata of \"" + std::string(relativePath) + "\" could not be written.");
    }
}

// Gives none for a file that cannot be read and for one that does not parse; only the second is
// deleted.
std::optional<AssetMetadata> Cache::LoadFileMeta(std::string_view metaPath, TargetDirectory target) {
    const MetaRead read = ReadMeta(metaPath, target);
    if (!read.text) {
        WarnUnreadableMeta(read);
        return std::nullopt;
    }
    return ParseMeta(*read.text, metaPath, target);
}

// Removing a file that is already gone is no error. Real failures are only logged, so callers
// cannot tell from the return whether the file went.
void Cache::DeleteExistedFile(std::string_view relativePath) {
    if (!Safe(relativePath)) {
        return;
    }
    std::error_code error;
    fs::remove(FileUtility::GetGlobalPathToFile(relativePath, CacheTargetDirectory), error);
    if (error) {
        // The deletion that follows goes on.
        Log::WarningFormat(
            "Error while deleting file '{0}', because of IO Exception: {1} {2} Please report if this issue persists.",
            relativePath, ResultCode(error), error.message());
    }
}

// Metadata goes before the data: if the work stops in between, the remaining file has no metadata
// and no longer counts as cached.
void Cache::DeleteFile(std::string_view relativePath, bool deleteEmptyParentDirectories) {
    if (!Safe(relativePath)) {
        return;
    }
    const std::string meta = std::string(relativePath) + MetaExtension;
    const fs::path path(relativePath);
    // Files cached for a URL have metadata named without their extension. For "x/pic_5.png" this
    // is the name "x/pic_5" plus the metadata extension, tried only when the full name has none.
    const std::string stemMeta = (path.parent_path() / path.stem()).string() + MetaExtension;
    if (FileUtility::FileExists(meta, CacheTargetDirectory)) {
        DeleteExistedFile(meta);
    } else if (FileUtility::FileExists(stemMeta, CacheTargetDirectory)) {
        DeleteExistedFile(stemMeta);
    }
    if (FileUtility::FileExists(relativePath, CacheTargetDirectory)) {
        DeleteExistedFile(relativePath);
    }
    if (deleteEmptyParentDirectories) {
        RemoveEmptyParentDirectories(relativePath, CacheTargetDirectory);
    }
}

// Climbs from the path itself to its first folder. For "R/a/b.png" it looks at "R/a/b.png", "R/a"
// and "R", and removes those that are empty folders. A missing or filled one is passed over, and
// only a failed removal stops the climb.
void Cache::RemoveEmptyParentDirectories(std::string_view relativePath, TargetDirectory target) {
    if (!Safe(relativePath)) {
        return;
    }
    std::error_code error;
    for (fs::path folder(relativePath); !folder.empty(); folder = folder.parent_path()) {
        const fs::path full = FileUtility::GetGlobalPathToFile(folder.string(), target);
        if (fs::is_directory(full, error) && fs::is_empty(full, error)) {
            fs::remove(full, error);
            if (error) {
                return;
            }
        }
        // The first folder has no parent within the relative path, so the cache root above it is
        // never considered.
        if (!folder.has_parent_path()) {
            break;
        }
    }
}

// Moves only a complete pair, and the metadata follows only after the data file has moved. False
// can therefore also mean that the data was moved and its metadata was not.
bool Cache::MoveFile(std::string_view oldPath, std::string_view newPath, TargetDirectory target) {
    if (!Safe(oldPath) || !Safe(newPath)) {
        return false;
    }
    const std::string oldMeta = std::string(oldPath) + MetaExtension;
    if (!FileUtility::FileExists(oldPath, target) || !FileUtility::FileExists(oldMeta, target)) {
        return false;
    }
    // An older copy at the new name is replaced, so that the moved file is the one found there.
    return FileUtility::MoveFile(oldPath, newPath, target, true) &&
           FileUtility::MoveFile(oldMeta, std::string(newPath) + MetaExtension, target, true);
}

std::chrono::system_clock::time_point Cache::GetLastAccessTimeToFile(std::string_view relativePath,
                                                                     TargetDirectory target) {
    struct stat status{};
    const std::string full = FileUtility::GetGlobalPathToFile(relativePath, target);
    if (::stat(full.c_str(), &status) != 0) {
        // The clock's epoch, earlier than any ordinary access time, so a missing file sorts as the
        // oldest.
        return {};  // Never accessed.
    }
    return std::chrono::system_clock::time_point(std::chrono::seconds(status.st_atim.tv_sec));
}

// Lists data files by walking their metadata, without checking that the data files exist. A
// missing folder gives an empty list, while no value at all means that some metadata could not be
// read and the list must not be used.
std::optional<std::vector<std::string>> Cache::GetFilesInDirectory(std::string_view folder) {
    std::vector<std::string> files;
    const fs::path root(FileUtility::GetGlobalPathToFile("", CacheTargetDirectory));
    const fs::path start = root / fs::path(folder);
    std::error_code error;
    if (!fs::is_directory(start, error)) {
        return files;
    }
    for (auto it = fs::recursive_directory_iterator(start, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != MetaExtension) {
            continue;
        }
        std::error_code relativeError;
        // Relative to the cache root and not to `folder`, because `ReadMeta` and the returned
        // paths start from that root.
        const std::string relativeMeta = fs::relative(it->path(), root, relativeError).string();
        const MetaRead read = ReadMeta(relativeMeta, CacheTargetDirectory);
        if (!read.text) {
            WarnUnreadableMeta(read);
            return std::nullopt;  // The whole listing is in doubt: nothing is cleaned up from it.
        }
        // Empty metadata is skipped before parsing, which would otherwise treat it as unreadable
        // and delete it.
        if (read.text->empty()) {
            continue;
        }
        const auto metadata = ParseMeta(*read.text, relativeMeta, CacheTargetDirectory);
        if (!metadata) {
            continue;  // Unreadable: already removed, its data file is left to the clean-up as uncached.
        }
        std::string dataPath = relativeMeta;
        // Takes out every occurrence of the metadata extension, then the stored extension is
        // added. Metadata for "x/pic_5" with ".png" gives "x/pic_5.png"; with an empty stored
        // extension the name stays as it is.
        for (size_t at = dataPath.find(MetaExtension); at != std::string::npos; at = dataPath.find(MetaExtension)) {
            dataPath.erase(at, std::string_view(MetaExtension).size());
        }
        files.push_back(dataPath + metadata->fileExtension);
    }
    return files;
}

}  // namespace Vantorel::Assets

ENGINE_TYPE(Vantorel::Assets::AssetMetadata, Engine::NoBase, FIELDS(fileVersion, mimeType, fileExtension));
