// The packaged configuration, its build digest and remote patches with their counter-patches.

#include "framework/core/config_tools.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/file_utility.hpp"

namespace Vantorel::Config {
namespace {

namespace fs = std::filesystem;
using Utility::AppEnvironment;
using Utility::FileUtility;
using Utility::TargetDirectory;

/// A content folder with a packaged configuration, and an empty persistent-data folder.
class ConfigToolsTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's folders, and the
    // first removal clears what an earlier run with the same id left. The resource root, the store
    // and the configuration cache outlive a fixture, so each test sets them again before it
    // starts.
    void SetUp() override {
        root = fs::temp_directory_path() / ("vantorel-config-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content" / "Core");
        fs::create_directories(root / "persistent");
        Engine::Resources::SetRoot(root / "content");
        AppEnvironment::SetPersistentDataPath((root / "persistent").string());
        Engine::Store::DeleteAll();
        ConfigTools::ResetConfigCache();
    }
    void TearDown() override { fs::remove_all(root); }

    // The temporary stream closes at the end of its statement, so the bytes are on disk before the
    // resource cache is cleared. Binary mode matters for the compressed copy, whose bytes must not
    // go through newline translation. The Core folder must exist already, since a stream creates
    // no directories.
    void Package(const std::string& file, const std::string& bytes) {
        std::ofstream(root / "content" / "Core" / file, std::ios::binary) << bytes;
        Engine::Resources::ClearCache();
    }
    static std::string Text(const PropertyTree& tree) { return Json::GetJsonFromPropertyTree(tree); }
    // The marker tells an absent file from an empty one.
    static std::string Stored(std::string_view file) {
        return FileUtility::ReadTextFile(file, TargetDirectory::PersistentDataPath).value_or("<none>");
    }

    fs::path root;
};

TEST_F(ConfigToolsTest, PatchesAreUndoneByTheNextAndReappliedAtTheNextStart) {
    const std::string packaged = R"({"a":"1","b":{"c":"2"}})";
    // The text is passed as an explicit optional, which stands in for the packaged file. Without
    // an argument, LoadConfig reads the packaged resources.
    auto live = ConfigTools::LoadConfig(std::optional<std::string>(packaged));

    ConfigTools::ApplyPatch(R"({"a":"5","d":"7"})", true, *live);
    // A tree's own values are written before its nested objects, so d comes before b although it
    // was added last.
    EXPECT_EQ(Text(*live), R"({"a":"5","d":"7","b":{"c":"2"}})");
    // The counter-patch holds the earlier value of each key the patch names: a was "1", and d did
    // not exist, which is recorded as null.
    EXPECT_EQ(Stored(ConfigTools::kLastCounterPatchFile), R"({"a":"1","d":null})");

    // The stored counter-patch is applied first, which takes a from "5" back to "1". Only then is
    // c changed, so the new counter-patch knows nothing of a or d.
    ConfigTools::ApplyPatch(R"({"b":{"c":"3"}})", true, *live);
    EXPECT_EQ(Stored(ConfigTools::kLastCounterPatchFile), R"({"b":{"c":"2"}})");
    EXPECT_EQ(live->GetProperty("a")->Value(), "1");
    EXPECT_EQ(live->GetProperty("b/c")->Value(), "3");
    EXPECT_EQ(live->GetProperty("d")->Value(), "null");  // Set by the first patch only: left as the text null.
    EXPECT_EQ(Engine::Store::GetString(ConfigTools::kLastPatchIdKey), ConfigTools::GetChecksum(R"({"b":{"c":"3"}})"));

    // The next start applies the last patch alone to the fresh configuration.
    const auto restarted = ConfigTools::LoadConfig(std::optional<std::string>(packaged));
    EXPECT_EQ(Text(*restarted), R"({"a":"1","b":{"c":"3"}})");

    const int infos = Engine::Console::Count(Engine::LogType::Info);
    ConfigTools::ApplyPatch(R"({"b":{"c":"3"}})", true, *live);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Info), infos + 1);  // "identical to currently applied one"
}

TEST_F(ConfigToolsTest, AGamesOwnValuesGoOverThePackagedOnesAndUnderARemotePatch) {
    const std::string packaged = R"({"localization":{"defaultLanguage":"English","force":"false"},"a":"1"})";
    // The game's file is laid over the packaged one key by key: it replaces both localization
    // values and leaves a alone.
    Package("game_config.json", R"({"localization":{"defaultLanguage":"ChineseSimplified","force":"true"}})");
    const auto own = ConfigTools::LoadConfig(std::optional<std::string>(packaged));
    EXPECT_EQ(own->GetProperty("localization/defaultLanguage")->Value(), "ChineseSimplified");
    EXPECT_EQ(own->GetProperty("localization/force")->Value(), "true");
    EXPECT_EQ(own->GetProperty("a")->Value(), "1") << "what the game does not name stays shared";

    ConfigTools::ApplyPatch(R"({"localization":{"force":"false"}})", true, *own);
    // The start rebuilds the layers in a fixed order: packaged text, the game's own values, then
    // the stored patch. With the last two swapped, force would come back as "true".
    const auto restarted = ConfigTools::LoadConfig(std::optional<std::string>(packaged));
    EXPECT_EQ(restarted->GetProperty("localization/force")->Value(), "false") << "the remote patch has the last word";
    EXPECT_EQ(restarted->GetProperty("localization/defaultLanguage")->Value(), "ChineseSimplified");
}

TEST_F(ConfigToolsTest, APatchForAnotherPackagedConfigurationIsDropped) {
    ConfigTools::ApplyPatch(R"({"a":"5"})", true, *ConfigTools::LoadConfig(std::optional<std::string>("{}")));
    // A stored patch is tied to the digest of the build it was made for. Overwriting the recorded
    // digest makes the next start see a different build.
    Engine::Store::SetString(ConfigTools::kPatchedConfigHashKey, "an older build");
    const auto config = ConfigTools::LoadConfig(std::optional<std::string>(R"({"a":"1"})"));
    EXPECT_EQ(config->GetProperty("a")->Value(), "1");
    // Both files and the id have to go together. A leftover counter-patch would undo changes that
    // were never made to the new configuration, and a leftover id would make the same patch look
    // already applied.
    EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath));
    EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastCounterPatchFile, TargetDirectory::PersistentDataPath));
    EXPECT_EQ(Engine::Store::GetString(ConfigTools::kLastPatchIdKey), "");
}

TEST_F(ConfigToolsTest, ACorruptStoredPatchIsForgottenInsteadOfBreakingEveryStart) {
    FileUtility::WriteTextFile(ConfigTools::kLastPatchFile, "{oops}", TargetDirectory::PersistentDataPath);
    // The digest has to match the current build. Otherwise the patch would be dropped as belonging
    // to another one, and its broken text would never be parsed.
    Engine::Store::SetString(ConfigTools::kPatchedConfigHashKey, ConfigTools::GetConfigHash());
    Engine::Store::SetString(ConfigTools::kLastPatchIdKey, "x");
    const auto config = ConfigTools::LoadConfig(std::optional<std::string>(R"({"a":"1"})"));
    EXPECT_EQ(config->GetProperty("a")->Value(), "1");
    EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath));
    EXPECT_EQ(Engine::Store::GetString(ConfigTools::kLastPatchIdKey), "");
}

TEST_F(ConfigToolsTest, AfterACorruptStoredPatchTheGamesOwnValuesStillApply) {
    Package("game_config.json", R"({"localization":{"defaultLanguage":"ChineseSimplified"}})");
    FileUtility::WriteTextFile(ConfigTools::kLastPatchFile, "{oops}", TargetDirectory::PersistentDataPath);
    Engine::Store::SetString(ConfigTools::kPatchedConfigHashKey, ConfigTools::GetConfigHash());
    // The broken patch has to be discarded without giving up the layer beneath it, so this start
    // still yields the game's language and not "English".
    const auto config =
        ConfigTools::LoadConfig(std::optional<std::string>(R"({"localization":{"defaultLanguage":"English"}})"));
    EXPECT_EQ(config->GetProperty("localization/defaultLanguage")->Value(), "ChineseSimplified");
    EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath));
}

TEST_F(ConfigToolsTest, MalformedTextChangesNothing) {
    auto live = ConfigTools::LoadConfig(std::optional<std::string>(R"({"a":"1"})"));
    ConfigTools::ApplyPatch(R"({"a":"2"})", true, *live);
    // A further patch first needs the active one undone. Without the counter-patch that cannot be
    // done, so the live tree keeps "2" and does not end up with a mix of two patches.
    FileUtility::DeleteFile(ConfigTools::kLastCounterPatchFile, TargetDirectory::PersistentDataPath);
    ConfigTools::ApplyPatch(R"({"a":"3"})", true, *live);  // No counter-patch: refused.
    EXPECT_EQ(live->GetProperty("a")->Value(), "2");
    ConfigTools::ApplyPatch("{oops}", true, *live);
    EXPECT_EQ(live->GetProperty("a")->Value(), "2");
    // A refused patch is not stored either, so the last accepted one stays on record.
    EXPECT_EQ(Stored(ConfigTools::kLastPatchFile), R"({"a":"2"})");
    EXPECT_THROW(ConfigTools::LoadConfig(std::optional<std::string>("{x}")), InvalidJsonFormatException);
    // No text at all gives an empty configuration, whereas malformed text throws.
    EXPECT_TRUE(ConfigTools::LoadConfig(std::optional<std::string>())->Properties().Empty());
}

TEST_F(ConfigToolsTest, ReadsThePackagedTextOrItsCompressedCopy) {
    EXPECT_FALSE(ConfigTools::LoadConfigText());  // Neither is there.

    const std::string text = R"({"from":"gzip"})";
    // Room for the whole result at once: the input is 15 bytes, and a single deflate call with
    // Z_FINISH reports Z_STREAM_END only when everything fitted.
    std::string compressed(256, '\0');
    z_stream stream{};
    // 15 is the largest window size, and adding 16 makes zlib write a gzip header and trailer in
    // place of its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The cast is there because zlib declares its input pointer as non-const; deflate only reads
    // from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the zero padding, so that the packaged file ends with the gzip trailer.
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    Package("compressed_config.bytes", compressed);
    EXPECT_EQ(ConfigTools::LoadConfigText().value_or(""), text);

    // Now both forms are present, and the plain text wins over the compressed copy.
    Package("config.json", R"({"from":"text"})");
    EXPECT_EQ(ConfigTools::LoadConfig()->GetProperty("from")->Value(), "text");
    EXPECT_FALSE(ConfigTools::IsConfigFileUnchanged());  // Not the shipped file, so not its digest.
    // Compares pointers: repeated loads without an argument hand out one shared object, which is
    // why SetUp has to reset the cache.
    EXPECT_EQ(ConfigTools::LoadConfig(), ConfigTools::LoadConfig());
}

TEST(ConfigHash, IsTheDigestOfTheShippedConfiguration) {
    const auto hash = ConfigTools::GetConfigHash();
    ASSERT_EQ(hash.size(), 32u);
    // Read as binary because the digest covers the exact bytes; a translated line ending would
    // change it.
    std::ifstream in(fs::path(VANTOREL_SOURCE_DIR) / "content/common/Core/config.json", std::ios::binary);
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(ConfigTools::ValidateHash(shipped));
}

}  // namespace
}  // namespace Vantorel::Config
