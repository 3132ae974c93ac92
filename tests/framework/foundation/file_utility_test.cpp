// Files by relative path and folder: writes create folders, moves never overwrite, streaming assets are
// read-only.

#include "framework/foundation/file_utility.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/console.hpp"

namespace Vantorel::Utility {
namespace {

namespace fs = std::filesystem;

// Runs the file helpers against a real folder on disk and checks both what they return and what
// they leave there. The fixture gives each test a new root named after the process id and points
// the static AppEnvironment paths into it, so the relative names used by the tests land below that
// root. Text written through one call is read back through another, and refusals are seen as a
// false result, an untouched file and a change in the console's error count. The path and protocol
// checks at the end work on plain values and need no fixture.
class FileUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vantorel-files-" + std::to_string(getpid()));
        // Clears what an interrupted run with the same process id may have left; a root that does
        // not exist is no error here.
        fs::remove_all(root);
        // Only the streaming folder is made. The persistent one stays absent, so the first write
        // into it has to create it as well.
        fs::create_directories(root / "streaming");
        AppEnvironment::SetPersistentDataPath((root / "persistent").string());
        AppEnvironment::SetStreamingAssetsPath((root / "streaming").string());
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(FileUtilityTest, WritesIntoFoldersThatDoNotExistYet) {
    ASSERT_TRUE(FileUtility::WriteTextFile("a/b/c.txt", "text", TargetDirectory::PersistentDataPath));
    EXPECT_EQ(FileUtility::ReadTextFile("a/b/c.txt", TargetDirectory::PersistentDataPath), "text");
    EXPECT_EQ(FileUtility::GetGlobalPathToFile("a/b/c.txt", TargetDirectory::PersistentDataPath),
              (root / "persistent/a/b/c.txt").string());
    EXPECT_FALSE(FileUtility::ReadTextFile("missing", TargetDirectory::PersistentDataPath));
    FileUtility::DeleteFile("missing", TargetDirectory::PersistentDataPath);  // Harmless.
    // 9 is cast in to stand for a value without a directory; the lookup must throw instead of
    // returning some path.
    EXPECT_THROW(FileUtility::GetGlobalPathToFile("x", static_cast<TargetDirectory>(9)), std::out_of_range);
}

TEST_F(FileUtilityTest, WritesOnAThreadOfTheirOwnCallBackWhenTheFileIsWhole) {
    constexpr int kWrites = 8;  // Of the same file at once: each whole, the last rename wins.
    std::mutex mutex;
    std::condition_variable done;
    int written = 0;
    for (int i = 0; i < kWrites; ++i) {
        // Each write holds 1000 copies of its own letter, 'a' for i = 0 up to 'h' for i = 7, so a
        // mixture of two writes can be recognised afterwards.
        FileUtility::WriteTextFileAsync("saves/slot.json", std::string(1000, static_cast<char>('a' + i)),
                                        TargetDirectory::PersistentDataPath, [&] {
                                            std::lock_guard lock(mutex);
                                            // The callbacks arrive on the writers' threads, so the
                                            // counter changes only under the mutex that the wait
                                            // below also holds.
                                            ++written;
                                            done.notify_all();
                                        });
    }
    {
        std::unique_lock lock(mutex);
        // The predicate is checked before sleeping, so callbacks that finished before this point
        // are not missed. The time limit turns a lost callback into a failure instead of a hang.
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return written == kWrites; }));
    }
    const auto text = FileUtility::ReadTextFile("saves/slot.json", TargetDirectory::PersistentDataPath);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 1000u);
    // No character differs from the first one, which means the file holds exactly one of the eight
    // texts.
    EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos);
    for (const auto& entry : fs::directory_iterator(root / "persistent/saves")) {
        EXPECT_EQ(entry.path().filename(), "slot.json");  // No temporary file is left behind.
    }

    bool refused = false;  // Streaming assets refuse writes; the callback still runs, here.
    FileUtility::WriteBinaryFileAsync("x.bin", {1, 2}, TargetDirectory::StreamingAssets, [&] { refused = true; });
    // Read without a lock: the callback of a refused write has already run on this thread when the
    // call returns.
    EXPECT_TRUE(refused);
    EXPECT_FALSE(fs::exists(root / "streaming/x.bin"));
}

TEST_F(FileUtilityTest, MovesRefuseAnOccupiedNameUnlessAskedToReplace) {
    FileUtility::WriteTextFile("from", "new", TargetDirectory::PersistentDataPath);
    FileUtility::WriteTextFile("to", "old", TargetDirectory::PersistentDataPath);
    // The console keeps a running total that earlier code may have raised, so only the difference
    // is compared.
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    EXPECT_FALSE(FileUtility::MoveFile("from", "to", TargetDirectory::PersistentDataPath));
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);
    EXPECT_EQ(FileUtility::ReadTextFile("to", TargetDirectory::PersistentDataPath), "old");
    // This succeeds only if the refused move left "from" in place with its content.
    EXPECT_TRUE(FileUtility::MoveFile("from", "to", TargetDirectory::PersistentDataPath, true));
    EXPECT_EQ(FileUtility::ReadTextFile("to", TargetDirectory::PersistentDataPath), "new");
    EXPECT_FALSE(FileUtility::MoveFile("gone", "elsewhere", TargetDirectory::PersistentDataPath));
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);  // A missing source says nothing.
}

TEST_F(FileUtilityTest, StreamingAssetsAreReadOnlyAndEmptyOnesAreMissing) {
    std::ofstream(root / "streaming/full.txt") << "packaged";
    // The unnamed stream creates an empty file and closes it at the end of the statement.
    std::ofstream(root / "streaming/empty.txt");
    EXPECT_EQ(FileUtility::ReadTextFile("full.txt", TargetDirectory::StreamingAssets), "packaged");
    EXPECT_FALSE(FileUtility::FileExists("empty.txt", TargetDirectory::StreamingAssets));
    EXPECT_FALSE(FileUtility::ReadTextFile("empty.txt", TargetDirectory::StreamingAssets));
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    EXPECT_FALSE(FileUtility::WriteTextFile("full.txt", "changed", TargetDirectory::StreamingAssets));
    FileUtility::DeleteFile("full.txt", TargetDirectory::StreamingAssets);
    // One error for the refused write and one for the refused delete.
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 2);
    EXPECT_EQ(FileUtility::ReadTextFile("full.txt", TargetDirectory::StreamingAssets), "packaged");
}

TEST(FilePaths, CombineAndProtocols) {
    // The slash that ends "a/" is not doubled, and the empty part adds no separator.
    EXPECT_EQ(FileUtility::CombinePath({"a/", "", "b", "c"}), "a/b/c");
    EXPECT_EQ(FileUtility::FixPathFileProtocol("/x/y"), "file:///x/y");
    EXPECT_EQ(FileUtility::FixPathFileProtocol("https://h/x"), "https://h/x");
    EXPECT_EQ(FileUtility::GetErrorCodeFromHresult(FileUtility::GetHResultFromErrorCode(112)), 112);
    // 39 is 0x27 and lands in the low bits of 0x80070027. The cast compares bit patterns, since
    // the top bit would make a signed 32-bit value negative.
    EXPECT_EQ(static_cast<uint32_t>(FileUtility::GetHResultFromErrorCode(39)), 0x80070027u);
    EXPECT_EQ(Platform::GetPlatformName(Platform::Switch), "Nintendo Switch");
    EXPECT_EQ(Platform::GetPlatformName(6), "Unknown");
}

}  // namespace
}  // namespace Vantorel::Utility
