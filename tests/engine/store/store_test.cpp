/*
 * Checks that settings kept in memory reach an SQLite file and come back whole, through clean
 * closes, a lock held elsewhere, damaged files, full disks and killed processes. Store is one
 * process-wide object: setters change what it answers at once, Commit ends a frame, and Flush or
 * Close pushes pending changes towards the file. Tests therefore close and open again before they
 * read what was really stored. Several go around Store with a raw SQLite connection, to prepare a
 * file or to inspect one. Warnings are compared with a count taken earlier in the same test.
 */
#include "engine/core/store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/console.hpp"

namespace Engine {
namespace {

namespace fs = std::filesystem;

/// A fresh folder for one test's store file, removed afterwards.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder; a
        // leftover from an earlier process with the same id is removed first.
        folder = fs::temp_directory_path() / fmt::format("vantorel-store-{}", ::getpid());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "settings.db";
    }
    void TearDown() override {
        // Closing comes first, so the shared store does not carry an open file in a deleted folder
        // into the next test.
        Store::Close();
        fs::remove_all(folder);
    }

    void Reopen() {
        Store::Close();
        Store::Open(file);
    }

    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        // A directory iterator gives no particular order; sorting puts "corrupt-1" before
        // "corrupt-2", so tests can index the result.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(StoreFile, ValuesSurviveReopeningWithTheirTypes) {
    Store::Open(file);
    Store::SetInt("coins", 1250);
    Store::SetInt("negative", -7);
    Store::SetFloat("volume", 0.35f);
    Store::SetFloat("whole", 3.0f);  // A whole float must come back as a float, not as an integer.
    Store::SetString("name", "Zoë \"quoted\" ' -- ; DROP");
    Store::SetString("empty", "");
    Store::SetInt("gone", 1);
    Store::DeleteKey("gone");
    Reopen();

    EXPECT_EQ(Store::GetInt("coins"), 1250);
    EXPECT_EQ(Store::GetInt("negative"), -7);
    EXPECT_EQ(Store::GetFloat("volume"), 0.35f);
    EXPECT_EQ(Store::GetFloat("whole", -1), 3.0f);
    // The stored type decides, not the value: 3.0 would fit an integer, yet an integer read gives
    // the fallback.
    EXPECT_EQ(Store::GetInt("whole", -1), -1);
    EXPECT_EQ(Store::GetString("name"), "Zoë \"quoted\" ' -- ; DROP");
    EXPECT_TRUE(Store::HasKey("empty"));
    EXPECT_EQ(Store::GetString("empty", "fallback"), "");
    EXPECT_FALSE(Store::HasKey("gone"));
    EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(StoreFile, AFreshOrEmptyFileIsMadeAStoreInItsJournalMode) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty file" : "no file");
        // On the second pass this removes the store the first pass left, so the empty file really
        // starts empty.
        fs::remove(file);
        if (empty) {
            std::ofstream{file};
        }
        Store::Open(file);
        Store::SetInt("coins", 40);
        Store::Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::string mode;
        std::string coins;
        // SQLite takes a plain function pointer, so the lambda captures nothing and gets its
        // target string through the void pointer. An SQL NULL arrives as a null pointer, and
        // returning anything but 0 would abort the query.
        const auto keep = [](void* into, int, char** values, char**) {
            *static_cast<std::string*>(into) = values[0] ? values[0] : "";
            return 0;
        };
        sqlite3_exec(db, "PRAGMA journal_mode", keep, &mode, nullptr);
        sqlite3_exec(db, "SELECT value FROM settings WHERE key = 'coins'", keep, &coins, nullptr);
        sqlite3_close(db);
        // WAL mode is recorded in the database file itself, so even a new connection that never
        // asked for it reports it.
        EXPECT_EQ(mode, "wal");
        EXPECT_EQ(coins, "40");
        EXPECT_TRUE(SetAsideFiles().empty());
    }
}

TEST(Store, AKeyHasOneTypeAndTheWrongTypeReadsAsTheFallback) {
    // No file is open in this test, so memory alone answers.
    Store::SetInt("k", 5);
    EXPECT_EQ(Store::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Store::GetString("k", "x"), "x");
    Store::SetString("k", "text");
    EXPECT_EQ(Store::GetInt("k", -1), -1);
    EXPECT_EQ(Store::GetString("k"), "text");
    Store::SetFloat("k", 2.5f);
    EXPECT_EQ(Store::GetFloat("k"), 2.5f);
    EXPECT_EQ(Store::GetString("k", "x"), "x");
    EXPECT_EQ(Store::GetInt("missing", 42), 42);

    Store::SetInt("a", 1);
    Store::DeleteAll();
    EXPECT_FALSE(Store::HasKey("a"));
    EXPECT_FALSE(Store::HasKey("k"));
}

TEST_F(StoreFile, DeletionsAndReplacedTypesAreStoredLikeOtherChanges) {
    Store::Open(file);
    Store::SetInt("a", 1);
    Store::SetInt("b", 2);
    Store::SetInt("c", 3);
    Store::Flush();

    // The order within a frame matters: "a", "b" and "c" go, then "b" returns as text. The next
    // frame deletes "b" and sets "c" to 3.5, so "c" is the one key left after reopening.
    Store::DeleteAll();
    Store::SetString("b", "two");  // After the delete-all in the same frame: kept.
    Store::Commit();
    Store::DeleteKey("b");
    Store::SetFloat("c", 3.5f);
    Store::Commit();
    Reopen();

    EXPECT_FALSE(Store::HasKey("a"));
    EXPECT_FALSE(Store::HasKey("b"));
    EXPECT_EQ(Store::GetFloat("c"), 3.5f);
    EXPECT_EQ(Store::GetInt("c", -1), -1);
}

TEST_F(StoreFile, WhatWasSetBeforeOpeningIsKeptAndWritten) {
    Store::Open(file);
    Store::SetInt("old", 1);
    Store::SetInt("overwritten", 1);
    Store::Close();

    Store::SetInt("overwritten", 2);
    Store::SetInt("early", 3);
    Store::Commit();  // No file yet: the changes wait for one.
    Store::Open(file);
    // Opening merges both sides: "old" comes from the file, while the waiting value 2 wins over
    // the file's 1. The reopening below then shows that the waiting values were written and not
    // just remembered.
    EXPECT_EQ(Store::GetInt("old"), 1);
    EXPECT_EQ(Store::GetInt("overwritten"), 2);
    Reopen();
    EXPECT_EQ(Store::GetInt("overwritten"), 2);
    EXPECT_EQ(Store::GetInt("early"), 3);
}

TEST_F(StoreFile, SnapshotListsEveryKeyInOrderAsText) {
    Store::Open(file);
    Store::SetString("b", "hello");
    Store::SetInt("a", 12);
    Store::SetFloat("c", 0.5f);
    const std::vector<std::pair<std::string, std::string>> expected = {{"a", "12"}, {"b", "hello"}, {"c", "0.5"}};
    EXPECT_EQ(Store::Snapshot(), expected);
}

/// A second connection that holds the file's write lock, as another process would.
class FileLock {
public:
    explicit FileLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // IMMEDIATE takes the write lock right away; a plain BEGIN would wait for the first write
        // and leave the store free to commit.
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileLock() {
        Release();
        sqlite3_close(db_);
    }
    bool Locked() const { return locked_; }
    void Release() {
        // The exchange lets the rollback run once, whether a test releases early or leaves it to
        // the destructor.
        if (std::exchange(locked_, false)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST_F(StoreFile, AFailedCommitKeepsWhatWasStoredAndIsRetriedAtTheNextCommit) {
    Store::Open(file);
    Store::SetInt("coins", 100);
    Store::SetInt("gems", 5);
    Store::Flush();
    const int warningsBefore = Console::Count(LogType::Warning);

    FileLock lock(file);
    ASSERT_TRUE(lock.Locked());
    Store::SetInt("coins", 50);  // A purchase: both change in one frame.
    Store::SetInt("gems", 6);
    Store::Flush();
    // By now coins 50 and gems 6 have failed once; level 2 joins them, and the second failure must
    // neither lose the earlier changes nor warn again.
    Store::SetInt("level", 2);
    Store::Flush();
    EXPECT_EQ(Console::Count(LogType::Warning), warningsBefore + 1);  // Warned once, not per attempt.
    EXPECT_EQ(Store::GetInt("coins"), 50);                            // Memory answers the newest values.

    lock.Release();
    Store::Commit();  // Nothing new this frame; the pending changes go again.
    Store::Flush();
    Reopen();
    EXPECT_EQ(Store::GetInt("coins"), 50);
    EXPECT_EQ(Store::GetInt("gems"), 6);
    EXPECT_EQ(Store::GetInt("level"), 2);
    EXPECT_EQ(Console::Count(LogType::Warning), warningsBefore + 1);
}

TEST_F(StoreFile, AFailedCommitStoresNothingOfItsFrame) {
    Store::Open(file);
    Store::SetInt("coins", 100);
    Store::SetInt("gems", 5);
    Store::Flush();

    FileLock lock(file);
    ASSERT_TRUE(lock.Locked());
    Store::SetInt("coins", 50);
    Store::SetInt("gems", 6);
    Store::Flush();
    Store::Close();  // Gives up on the pending frame, with a warning.
    // The lock is held until after Close, because a last attempt to write would otherwise succeed
    // and store the frame.
    lock.Release();

    Store::Open(file);
    // Both values must be the old ones; 50 beside 5 would mean that half a frame was stored.
    EXPECT_EQ(Store::GetInt("coins"), 100);
    EXPECT_EQ(Store::GetInt("gems"), 5);
}

TEST_F(StoreFile, AnUnreadableFileIsSetAsideWithoutOverwritingAnEarlierOne) {
    const int warningsBefore = Console::Count(LogType::Warning);
    for (int round = 1; round <= 2; ++round) {
        // In round 2 the store still has the good file of round 1 open, so it is closed before the
        // file is overwritten with junk.
        Store::Close();
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "not a settings file, round " << round << std::string(4096, 'x');
        Store::Open(file);
        EXPECT_EQ(Console::Count(LogType::Warning), warningsBefore + round);
        Store::SetInt("fresh", round);
        Store::Flush();
    }
    const auto setAside = SetAsideFiles();
    ASSERT_EQ(setAside.size(), 2u);
    EXPECT_EQ(setAside[0].filename(), "settings.db.corrupt-1");
    EXPECT_EQ(setAside[1].filename(), "settings.db.corrupt-2");
    std::string firstContent;
    std::getline(std::ifstream(setAside[0]), firstContent);
    // Finding round 1's text under the first number shows that round 2 took a new name instead of
    // replacing it.
    EXPECT_TRUE(firstContent.starts_with("not a settings file, round 1"));

    Reopen();
    EXPECT_EQ(Store::GetInt("fresh"), 2);
    EXPECT_EQ(SetAsideFiles().size(), 2u);
}

TEST_F(StoreFile, ADamagedDatabaseIsSetAside) {
    Store::Open(file);
    for (int i = 0; i < 2000; ++i) {
        Store::SetString(fmt::format("key{}", i), std::string(40, 'v'));
    }
    Store::Close();
    // A log left beside the file could supply intact copies of the pages damaged below, and hide
    // the damage.
    fs::remove(file.string() + "-wal");
    {
        // Scribble over the middle of the file, leaving its header intact.
        std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
        damage.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
        const std::string junk(8192, '\x5a');
        damage.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Store::Open(file);
    EXPECT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_FALSE(Store::HasKey("key0"));
    Store::SetInt("fresh", 1);
    Reopen();
    EXPECT_EQ(Store::GetInt("fresh"), 1);
}

// A nearly full disk, as the process sees it: no file may grow past `bytes` while this lives (the write that would
// fails as a full disk's does). Writes within a file's present size still succeed.
class DiskRoom {
public:
    explicit DiskRoom(rlim_t bytes) {
        // By default this signal ends the process; ignored, it leaves the write to fail with an
        // error the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        Limit(bytes);
    }
    ~DiskRoom() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    DiskRoom(const DiskRoom&) = delete;
    DiskRoom& operator=(const DiskRoom&) = delete;

    void Limit(rlim_t bytes) {
        rlimit limit = before_;
        // Only the soft limit changes, capped at the hard one because setrlimit refuses more. With
        // the hard limit untouched, the old soft limit can be put back without privileges.
        limit.rlim_cur = std::min(bytes, before_.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    void Free() { ::setrlimit(RLIMIT_FSIZE, &before_); }

private:
    rlimit before_{};
};

std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code missing;
    // With an error code the call does not throw, so a log that does not exist counts as 0 bytes.
    const auto size = fs::file_size(path, missing);
    return missing ? 0 : size;
}

/// One frame of play as the game writes it: a few counters and a longer text, all changed.
void PlayFrame(int frame) {
    Store::SetInt("frames", frame);
    Store::SetFloat("distance", static_cast<float>(frame) * 0.5f);
    Store::SetString("coinsValueString", std::to_string(1000 + frame));
    // The 40 keys repeat, so this text levels off at 40 * 200 = 8000 bytes. Data stops growing
    // while the log gets new writes every frame.
    Store::SetString(fmt::format("seen_{}", frame % 40), std::string(200, 'x'));
    Store::Flush();
}

TEST_F(StoreFile, TheLogStaysNearTheDataSoANearlyFullDiskTakesEveryFrame) {
    Store::Open(file);
    const int warningsBefore = Console::Count(LogType::Warning);
    const fs::path log = file.string() + "-wal";
    // The limit holds for each file separately. Even a single 4 KB page per frame would add up to
    // about 2.4 MB over 600 frames, so a log that only grew would hit it.
    DiskRoom room(200 * 1024);
    std::uintmax_t largestLog = 0;
    constexpr int kFrames = 600;  // Ten seconds of play that writes every frame.
    for (int frame = 1; frame <= kFrames; ++frame) {
        PlayFrame(frame);
        largestLog = std::max(largestLog, SizeOf(log));
    }
    // The log may reach 96 KB, or 32 KB more than the data once that is larger: a 40 KB file
    // allows 96 KB, an 80 KB file 112 KB.
    EXPECT_LE(largestLog, std::max<std::uintmax_t>(96 * 1024, SizeOf(file) + 32 * 1024));
    EXPECT_EQ(Console::Count(LogType::Warning), warningsBefore) << "a commit failed on the small disk";
    Reopen();
    EXPECT_EQ(Store::GetInt("frames"), kFrames);
    EXPECT_EQ(Store::GetString("coinsValueString"), std::to_string(1000 + kFrames));
}

TEST_F(StoreFile, AFullDiskCostsOnlyTheFramesWrittenWhileItWasFull) {
    Store::Open(file);
    PlayFrame(1);
    const int warningsBefore = Console::Count(LogType::Warning);
    DiskRoom room(1);
    for (int frame = 2; frame <= 30; ++frame) {
        PlayFrame(frame);
    }
    EXPECT_EQ(Console::Count(LogType::Warning), warningsBefore + 1);
    room.Free();
    for (int frame = 31; frame <= 40; ++frame) {
        PlayFrame(frame);
    }
    Reopen();
    EXPECT_EQ(Store::GetInt("frames"), 40);
    EXPECT_EQ(Store::GetString("coinsValueString"), "1040");

    // Closed while the disk is full: what the last frames wrote is gone, what came before is whole.
    room.Limit(1);
    PlayFrame(41);
    Store::Close();
    room.Free();
    Store::Open(file);
    // Both values belong to frame 40; 41 beside "1040" would be a torn frame.
    EXPECT_EQ(Store::GetInt("frames"), 40);
    EXPECT_EQ(Store::GetString("coinsValueString"), "1040");
}

TEST_F(StoreFile, ANearlyFullDiskAtTheStartKeepsTheProgressItHolds) {
    // The log's index needs 32 KB beside the file as it opens; a disk with less room than that to spare must not
    // cost a returning player what the file holds.
    Store::Open(file);
    Store::SetString("coinsValueString", "1234");
    Store::SetInt("level", 3);
    Store::Close();
    // The file has to fit under the 16 KB limit set below, so that what runs short is room for the
    // index and not for the data.
    ASSERT_LT(SizeOf(file), 16 * 1024u);
    const int warningsBefore = Console::Count(LogType::Warning);
    {
        DiskRoom room(16 * 1024);
        Store::Open(file);
        EXPECT_EQ(Store::GetString("coinsValueString"), "1234");
        EXPECT_EQ(Store::GetInt("level"), 3);
        EXPECT_EQ(Console::Count(LogType::Warning), warningsBefore + 1) << "one warning that it holds the file alone";
        Store::SetInt("level", 4);
        Store::Flush();
        // Closed while the limit still holds, so level 4 has to reach the file without more room.
        Store::Close();
    }
    EXPECT_TRUE(SetAsideFiles().empty());
    Store::Open(file);
    EXPECT_EQ(Store::GetString("coinsValueString"), "1234");
    EXPECT_EQ(Store::GetInt("level"), 4) << "a frame written on the nearly full disk";
}

TEST_F(StoreFile, ALargeLogLeftByAnEarlierRunIsFoldedAtTheStart) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The last connection to close normally folds the log into the database and deletes it.
        // This switch, with automatic checkpoints off below, leaves the whole log behind as a
        // killed process might.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value)",
                     nullptr, nullptr, nullptr);
        for (int i = 0; i < 300; ++i) {
            // Each insert commits by itself and adds to the log, while the data stays at 20 keys.
            // The last write to k19 is i = 299, since 299 % 20 = 19.
            const auto sql = fmt::format("INSERT OR REPLACE INTO settings VALUES ('k{}', '{}')", i % 20, i);
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    const fs::path log = file.string() + "-wal";
    ASSERT_GT(SizeOf(log), 512 * 1024);
    Store::Open(file);
    EXPECT_EQ(Store::GetString("k19"), "299");
    EXPECT_LE(SizeOf(log), 64 * 1024);
}

TEST_F(StoreFile, AValueOfATypeTheStoreDoesNotWriteIsPresentAndKept) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value);"
                     "INSERT INTO settings VALUES ('blob', x'0102'), ('null', NULL)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Store::Open(file);
    for (const char* key : {"blob", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Store::HasKey(key));
        EXPECT_EQ(Store::GetString(key, "fallback"), "fallback");
        EXPECT_EQ(Store::GetInt(key, -3), -3);
    }
    // Writing another key must leave the two foreign rows alone, although no getter can return
    // their values.
    Store::SetInt("other", 1);
    Reopen();
    EXPECT_TRUE(Store::HasKey("blob"));
    EXPECT_TRUE(Store::HasKey("null"));
    Store::SetString("blob", "text");
    Reopen();
    EXPECT_EQ(Store::GetString("blob"), "text");
}

// The kill test: a child process writes pairs of keys that one frame always sets to the same value, and is killed
// at random moments. Whatever the moment, the file must open cleanly and every pair must match.

constexpr int kPairs = 16;

[[noreturn]] void WritePairsUntilKilled(const fs::path& file, int ready) {
    Console::SetPrintLevel(LogType::Exception);
    Store::Open(file);
    // Counting goes on from the stored value, so values rise from round to round and the parent
    // can detect a lost frame.
    int value = Store::GetInt("a_0");
    bool announced = false;
    while (true) {
        ++value;
        for (int pair = 0; pair < kPairs; ++pair) {
            Store::SetInt(fmt::format("a_{}", pair), value);
            // The length runs from 0 to 299 and starts over, so frames differ in size and kills
            // land at different points of a write.
            Store::SetString(fmt::format("padding_{}", pair), std::string(static_cast<size_t>(value % 300), 'p'));
            Store::SetInt(fmt::format("b_{}", pair), value);
        }
        Store::Commit();
        if (!announced) {
            // The first frame is flushed before the parent hears of it, so the random delay starts
            // with at least one new frame stored.
            Store::Flush();
            announced = ::write(ready, "r", 1) == 1;
        }
    }
}

TEST_F(StoreFile, KilledWhileWritingLeavesEveryFrameWholeOrAbsent) {
    constexpr int kRounds = 40;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 30000);
    int lastValue = 0;
    Console::SetPrintLevel(LogType::Error);
    const int warningsBefore = Console::Count(LogType::Warning);

    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The store is closed at every fork, because an SQLite connection must not be carried into
        // a child process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            WritePairsUntilKilled(file, ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its own write end, so a child that dies early makes this read
        // return 0 instead of blocking forever.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the writer did not start";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Store::Open(file);
        ASSERT_TRUE(SetAsideFiles().empty()) << "round " << round;
        const int value = Store::GetInt("a_0");
        EXPECT_GT(value, lastValue) << "a committed frame was lost in round " << round;
        for (int pair = 0; pair < kPairs; ++pair) {
            // The fallbacks -1 and -2 differ from each other and from any value written, so a
            // missing key cannot pass as a match.
            ASSERT_EQ(Store::GetInt(fmt::format("a_{}", pair), -1), value) << "round " << round << ", pair " << pair;
            ASSERT_EQ(Store::GetInt(fmt::format("b_{}", pair), -2), value) << "round " << round << ", pair " << pair;
            ASSERT_EQ(Store::GetString(fmt::format("padding_{}", pair)).size(), static_cast<size_t>(value % 300));
        }
        lastValue = value;
        Store::Close();
    }
    EXPECT_GE(lastValue, kRounds);  // Each child stored at least its first frame before it could be killed.
    EXPECT_EQ(Console::Count(LogType::Warning), warningsBefore);
}

}  // namespace
}  // namespace Engine
