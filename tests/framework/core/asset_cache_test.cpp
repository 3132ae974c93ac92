// The asset cache on disk: where files go, their metadata and versions, the clean-up helpers, and the paths it
// refuses.

#include "framework/core/asset_cache.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Assets {
namespace {

namespace fs = std::filesystem;
using Utility::FileUtility;
using Utility::TargetDirectory;

// Gives the cases a data folder of their own. Relative paths such as "AssetBundles/maps" resolve
// below root once it is set as the persistent data path.
class AssetCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vantorel-cache-" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by an earlier run that broke off could carry
        // the same name; it is cleared before use.
        fs::remove_all(root);
        fs::create_directories(root);
        Utility::AppEnvironment::SetPersistentDataPath(root.string());
    }
    void TearDown() override { fs::remove_all(root); }
    void Put(const std::string& relative, const std::string& text) {
        FileUtility::WriteTextFile(relative, text, TargetDirectory::PersistentDataPath);
    }
    fs::path root;
};

TEST(AssetsUtility, PathsAndUris) {
    EXPECT_EQ(AssetsUtility::GetFilePathInCache("/bundles/a"), "AssetBundles/bundles/a");
    EXPECT_EQ(AssetsUtility::GetVariantCachePath("maps", ""), "AssetBundles/maps");
    EXPECT_EQ(AssetsUtility::GetVariantCachePath("maps", "hd"), "AssetBundles/maps/hd");
    // Slashes at the joint are reduced to one, however many either side brings: two at the end of
    // the first part and one at the start of the second still give a single slash.
    EXPECT_EQ(AssetsUtility::CombineUri("https://cdn//", "/x/y"), "https://cdn/x/y");
    EXPECT_THROW(AssetsUtility::CombineUri("", "x"), std::invalid_argument);
    EXPECT_EQ(AssetsUtility::TextHash("abc"), 1099313834);
    std::optional<AssetMetadata> metadata;
    // The name is the last part of the URL followed by its text hash, 1099313834 for "abc" as
    // checked above. The second argument is filled by the call and stays empty here.
    EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl("abc", metadata), "Temp/abc_1099313834");
    EXPECT_FALSE(metadata);
}

TEST(AssetsUtility, RefusesPathsThatLeaveTheCache) {
    // Paths are judged after ".." has been resolved. "maps/../../Temp/x" becomes "Temp/x", which
    // lies in the data folder but outside "AssetBundles", and is refused with an empty path.
    for (const char* identifier : {"../../etc/passwd", "a/../../x", "..", "maps/../../Temp/x"}) {
        EXPECT_EQ(AssetsUtility::GetFilePathInCache(identifier), "") << identifier;
    }
    EXPECT_EQ(AssetsUtility::GetVariantCachePath("maps", "../../../home"), "");
    // ".." alone is no reason to refuse: this resolves to "AssetBundles/b" and stays inside.
    EXPECT_TRUE(AssetsUtility::IsInside("AssetBundles/a/../b", "AssetBundles"));
    EXPECT_FALSE(AssetsUtility::IsInside("/etc/passwd", "AssetBundles"));
    // A URL's name cannot reach outside "Temp" either.
    std::optional<AssetMetadata> metadata;
    // %2F is an escaped slash, so the last parts would climb out of "Temp" if they were decoded
    // and used as they stand.
    const auto path = AssetsUtility::GetTemporaryCachePathForUrl("https://h/..%2F..%2Fx/..", metadata);
    EXPECT_TRUE(AssetsUtility::IsInside(path, "Temp")) << path;
}

// A cached file counts by the version in its ".meta" file. With version 3 stored, a required 3 or
// 1 is met and 4 is not; a file without metadata is not cached at all.
TEST_F(AssetCacheTest, VersionsComeFromTheMetadata) {
    Put("AssetBundles/maps", "data");
    EXPECT_FALSE(Cache::ContainsFile("AssetBundles/maps"));  // No metadata: not cached.
    Cache::CreateFileMeta("AssetBundles/maps", 3, "image/png", ".png");
    EXPECT_EQ(FileUtility::ReadTextFile("AssetBundles/maps.meta", TargetDirectory::PersistentDataPath),
              R"({"fileVersion":3,"mimeType":"image/png","fileExtension":".png"})");
    Log::Logger();  // Made first: making it reads the configuration, which may warn.
    // The console's count may already include earlier warnings, so the test compares the
    // difference. Two checks are made, yet one warning is added: an exact match is silent.
    const int warnings = Engine::Console::Count(Engine::LogType::Warning);
    EXPECT_TRUE(Cache::IsCachedVersionUpToDate("AssetBundles/maps", 3));
    EXPECT_TRUE(Cache::IsCachedVersionUpToDate("AssetBundles/maps", 1));
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings + 1);  // "higher than required"
    EXPECT_FALSE(Cache::IsCachedVersionUpToDate("AssetBundles/maps", 4));
    // Metadata is refused for a file that is not there. For one that is, a second call replaces
    // the old metadata, here version 3 by 1, and an absent MIME type is written as null.
    EXPECT_THROW(Cache::CreateFileMeta("AssetBundles/none", 1, std::nullopt, ""), std::logic_error);
    Cache::CreateFileMeta("AssetBundles/maps", 1, std::nullopt, "");
    EXPECT_EQ(FileUtility::ReadTextFile("AssetBundles/maps.meta", TargetDirectory::PersistentDataPath),
              R"({"fileVersion":1,"mimeType":null,"fileExtension":""})");
}

TEST_F(AssetCacheTest, ACorruptMetadataFileCountsAsNotCachedAndGoes) {
    Put("AssetBundles/maps", "data");
    Put("AssetBundles/maps.meta", "{oops}");
    Put("AssetBundles/ok", "data");
    Cache::CreateFileMeta("AssetBundles/ok", 1, "text/plain", "");
    // Asking for the version has a side effect: metadata that cannot be parsed is deleted, so it
    // is not met again on the next look.
    EXPECT_FALSE(Cache::IsCachedVersionUpToDate("AssetBundles/maps", 1));
    EXPECT_FALSE(FileUtility::FileExists("AssetBundles/maps.meta", TargetDirectory::PersistentDataPath));
    // Broken differently, by a comma left out after the number. The listing drops "maps" for it
    // and keeps "ok"; metadata files themselves are not listed.
    Put("AssetBundles/maps.meta", R"({"fileVersion":1 "x"})");
    const auto listed = Cache::GetFilesInDirectory("AssetBundles");
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, std::vector<std::string>{"AssetBundles/ok"});
}

// Metadata is found in two ways: "maps/hd" has "maps/hd.meta", whereas "pic_1.png" has
// "pic_1.meta". Deleting has to take the right one along, or it would stay behind without its
// file.
TEST_F(AssetCacheTest, DeletingRemovesMetadataAndEmptyFolders) {
    Put("AssetBundles/maps/hd", "data");
    Cache::CreateFileMeta("AssetBundles/maps/hd", 1, std::nullopt, "");
    Put("Temp/pic_1.png", "png");
    Put("Temp/pic_1.meta", R"({"fileVersion":1,"mimeType":"image/png","fileExtension":".png"})");
    EXPECT_EQ(Cache::GetFilesInDirectory("Temp"), (std::vector<std::string>{"Temp/pic_1.png"}));
    Cache::DeleteFile("Temp/pic_1.png", false);  // Its metadata is named without the extension.
    EXPECT_FALSE(fs::exists(root / "Temp/pic_1.meta"));
    // Removing "hd" empties "maps", and removing that empties "AssetBundles", so both go; the data
    // folder above them stays.
    Cache::DeleteFile("AssetBundles/maps/hd", true);
    EXPECT_FALSE(fs::exists(root / "AssetBundles"));  // Emptied folders go, up to the cache's own.
    EXPECT_TRUE(fs::exists(root));

    Put("AssetBundles/a", "data");
    Cache::CreateFileMeta("AssetBundles/a", 2, std::nullopt, "");
    // The move takes the metadata along and makes the folder "b" on the way; without the metadata
    // the moved file would no longer count as cached.
    Cache::MoveFile("AssetBundles/a", "AssetBundles/b/c");
    EXPECT_TRUE(Cache::IsCachedVersionUpToDate("AssetBundles/b/c", 2));
    Cache::DeleteFile("../outside", false);  // Refused.
}

TEST_F(AssetCacheTest, FileSystemErrorsAreWarnedWithTheirResultCodeAndCountAsNotCached) {
    // A folder where a metadata file should be: reading it and deleting it both fail on the file system.
    fs::create_directories(root / "AssetBundles/maps.meta");
    Put("AssetBundles/maps.meta/left", "x");
    Log::Logger();  // Made first: making it reads the configuration, which may warn.
    std::vector<std::string> warnings;
    // The handler writes to a local vector by reference, so it is removed again before the test
    // ends; a warning logged later would otherwise write to a dead object.
    const auto subscription = Engine::Console::MessageLogged().Add(
        [&warnings](const std::string& text, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Warning) {
                warnings.push_back(text);
            }
        });

    // The numbers expected below are 0x80070000 plus the error number, read as a signed 32-bit
    // value: 2147942400 + 21 = 2147942421, less 4294967296 gives -2147024875. Error 39 is 18
    // higher, -2147024857.
    EXPECT_FALSE(Cache::LoadFileMeta("AssetBundles/maps.meta"));
    Cache::DeleteExistedFile("AssetBundles/maps.meta");
    Engine::Console::MessageLogged().Remove(subscription);

    // The codes are the platform's error numbers (21, 39) in the result-code form, as signed numbers.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Could not read meta file due to unknown IO exception: -2147024875 Is a directory. "
                            "Please report if this issue persists.",
                            "Error while deleting file 'AssetBundles/maps.meta', because of IO Exception: "
                            "-2147024857 Directory not empty Please report if this issue persists.",
                        }));
    // Deleting does not reach into folders: the file inside the folder is still there after the
    // failed attempt.
    EXPECT_TRUE(fs::exists(root / "AssetBundles/maps.meta/left"));
}

}  // namespace
}  // namespace Vantorel::Assets
