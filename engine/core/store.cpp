#include "engine/core/store.hpp"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>

#include "engine/core/console.hpp"

namespace Engine {
namespace {

/// A value of a type this store never writes (a blob, a null) holds its key without a value to read: every
/// getter gives its fallback, and the file keeps it until the key is written or deleted.
using Unreadable = std::monostate;
using Value = std::variant<Unreadable, int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

/// Changes not yet on disk, in the order that matters: a delete-all first, then each key's last value (absent:
/// deleted).
struct Batch {
    bool deleteAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> changes;

    bool Empty() const { return !deleteAll && changes.empty(); }
    size_t Size() const { return changes.size() + (deleteAll ? 1 : 0); }

    /// Adds changes made after these.
    void Append(Batch&& later) {
        if (later.deleteAll) {
            deleteAll = true;
            changes.clear();
        }
        for (auto& [key, value] : later.changes) {
            changes.insert_or_assign(key, std::move(value));
        }
    }
};

// ---------------------------------------------------------------------------------------------------------------
// The file: one table of (key, value), where the value's own SQLite type (integer, real or text) is the key's type.

constexpr int kBusyTimeoutMs = 100;  ///< How long a commit waits for another holder of the file's lock.
/// The write-ahead log is folded into the file and cut back to nothing once it outgrows the file itself or this
/// many bytes, whichever is more: a game that commits every frame would otherwise let it grow to megabytes, which
/// a nearly full disk has no room for.
constexpr std::uintmax_t kLogFloorBytes = 64 * 1024;

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            statement_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

class Database {
public:
    /// `NoRoom`: the disk refused to write (full, or an input/output error), so the file may be whole.
    enum class OpenResult { Ok, Corrupt, Busy, NoRoom, Failed };

    ~Database() { sqlite3_close_v2(db_); }

    /// Opens `file` and reads every value into `values`. On anything but Ok, `database` stays null. `alone`: the
    /// file is locked for this connection alone, whose log index then lives in memory instead of in a file of its
    /// own beside the store, which a nearly full disk may have no room for.
    static OpenResult Open(const std::filesystem::path& file, std::unique_ptr<Database>& database, Values& values,
                           std::string& error, bool alone = false) {
        auto opened = std::unique_ptr<Database>(new Database);
        std::error_code unknown;
        const bool fresh = !std::filesystem::exists(file, unknown) || std::filesystem::file_size(file, unknown) == 0;
        int code = sqlite3_open_v2(file.c_str(), &opened->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_busy_timeout(opened->db_, kBusyTimeoutMs);
            opened->file_ = file;
            opened->logFile_ = file.string() + "-wal";
            code = opened->Prepare(values, fresh && !unknown, alone);
        }
        if (code != SQLITE_OK) {
            error = opened->db_ ? sqlite3_errmsg(opened->db_) : sqlite3_errstr(code);
            const int primary = code & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
                return OpenResult::Busy;
            }
            if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
                return OpenResult::Corrupt;
            }
            return primary == SQLITE_FULL || primary == SQLITE_IOERR ? OpenResult::NoRoom : OpenResult::Failed;
        }
        database = std::move(opened);
        return OpenResult::Ok;
    }

    /// Writes `batch` in one transaction. On failure nothing of it is stored.
    bool Write(const Batch& batch, std::string& error) {
        if (Execute("BEGIN IMMEDIATE") && WriteChanges(batch) && Execute("COMMIT")) {
            KeepLogSmall();
            return true;
        }
        error = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        FoldLog();  // Gives back the space the log held, which may be what the next attempt lacks.
        return false;
    }

    /// Folds the log into the file when it has outgrown its bound.
    void KeepLogSmall() {
        std::error_code unknown;
        const auto log = std::filesystem::file_size(logFile_, unknown);
        if (unknown) {
            return;
        }
        const auto data = std::filesystem::file_size(file_, unknown);
        if (log > std::max(kLogFloorBytes, unknown ? 0 : data)) {
            FoldLog();
        }
    }

    /// Copies what the log holds into the file and empties the log. On a full disk this may fail, and the log
    /// stays as it was: nothing is lost, and it is tried again after the next commit.
    void FoldLog() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }

private:
    Database() = default;

    /// `fresh`: the file is new or empty, and is made without waiting for the disk. It holds nothing yet that a
    /// power cut could lose, and one left half made is made again, or set aside as unreadable, at the next start.
    /// Syncing the journal, the folder and the file at each step of making it cost the first start five waits on
    /// the disk, which took up to a second while other programs wrote a lot.
    int Prepare(Values& values, bool fresh, bool alone) {
        if (alone) {
            if (const int code = Run("PRAGMA locking_mode=EXCLUSIVE"); code != SQLITE_OK) {
                return code;
            }
        }
        if (fresh) {
            if (const int code = Run("PRAGMA synchronous=OFF"); code != SQLITE_OK) {
                return code;
            }
        }
        // The journal mode is the first read of the file's header, so a file that is not a store fails here.
        if (const int code = Run("PRAGMA journal_mode=WAL"); code != SQLITE_OK) {
            return code;
        }
        if (const int code = CheckIntegrity(); code != SQLITE_OK) {
            return code;
        }
        constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)";
        for (const char* sql : {kSchema, "PRAGMA synchronous=NORMAL"}) {
            if (const int code = Run(sql); code != SQLITE_OK) {
                return code;
            }
        }
        const int code = Load(values);
        if (code == SQLITE_OK) {
            FoldLog();  // A log left large by an earlier run would hold the space this run needs.
        }
        return code;
    }

    int CheckIntegrity() {
        Statement check(db_, "PRAGMA quick_check");
        if (!check) {
            return sqlite3_errcode(db_);
        }
        const int code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) {
            return code == SQLITE_DONE ? SQLITE_CORRUPT : code;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        return verdict && std::string_view(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }

    int Load(Values& values) {
        Statement select(db_, "SELECT key, value FROM settings");
        if (!select) {
            return sqlite3_errcode(db_);
        }
        int code;
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
            if (!key) {
                continue;
            }
            switch (sqlite3_column_type(select.get(), 1)) {
                case SQLITE_INTEGER: {
                    const auto stored = sqlite3_column_int64(select.get(), 1);
                    const auto value = std::clamp<sqlite3_int64>(stored, std::numeric_limits<int>::min(),
                                                                 std::numeric_limits<int>::max());
                    values.insert_or_assign(key, static_cast<int>(value));
                    break;
                }
                case SQLITE_FLOAT:
                    values.insert_or_assign(key, static_cast<float>(sqlite3_column_double(select.get(), 1)));
                    break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
                    const auto length = static_cast<size_t>(sqlite3_column_bytes(select.get(), 1));
                    values.insert_or_assign(key, std::string(text, length));
                    break;
                }
                default:
                    values.insert_or_assign(key, Unreadable{});
                    break;
            }
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    int Run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    bool Execute(const char* sql) { return Run(sql) == SQLITE_OK; }

    bool WriteChanges(const Batch& batch) {
        if (batch.deleteAll && !Execute("DELETE FROM settings")) {
            return false;
        }
        Statement upsert(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
        Statement remove(db_, "DELETE FROM settings WHERE key = ?1");
        if (!upsert || !remove) {
            return false;
        }
        for (const auto& [key, value] : batch.changes) {
            sqlite3_stmt* statement = value ? upsert.get() : remove.get();
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                BindValue(statement, *value);
            }
            if (sqlite3_step(statement) != SQLITE_DONE) {
                return false;
            }
        }
        return true;
    }

    static void BindValue(sqlite3_stmt* statement, const Value& value) {
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int64(statement, 2, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 2, *real);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_null(statement, 2);
        }
    }

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path logFile_;
};

/// Moves an unreadable store and its companion files to "<file>.corrupt-<n>", n being the first number not yet
/// taken, so that an earlier one is never overwritten. Returns the new name, or empty when the move failed.
std::filesystem::path SetAside(const std::filesystem::path& file) {
    std::error_code error;
    for (int n = 1;; ++n) {
        std::filesystem::path target = file;
        target += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(target, error) || std::filesystem::exists(target.string() + "-wal", error)) {
            continue;
        }
        std::filesystem::rename(file, target, error);
        if (error) {
            return {};
        }
        for (const char* companion : {"-wal", "-journal"}) {
            const std::filesystem::path from = file.string() + companion;
            if (std::filesystem::exists(from, error)) {
                std::filesystem::rename(from, target.string() + companion, error);
            }
        }
        std::filesystem::remove(file.string() + "-shm", error);  // Only a cache of the write-ahead log's index.
        return target;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The store: values in memory, the frame's changes, and the writer thread that puts them on disk.

struct StoreState {
    std::mutex mutex;
    Values values;
    Batch dirty;  ///< Written since the last commit (or, with no file open, since the start).
    std::atomic<uint64_t> generation{0};  ///< See Store::Generation.

    std::unique_ptr<Database> database;
    std::filesystem::path file;
    std::thread writer;
    std::condition_variable wake;  ///< Work for the writer, or its end.
    std::condition_variable idle;  ///< The writer finished a batch.
    Batch queued;                  ///< Handed to the writer and not yet on disk.
    bool writing = false;
    bool waitingToRetry = false;  ///< The last write failed; the next commit tries again.
    bool stopping = false;
    bool warnedFailure = false;
};

/// Built on first use and never destroyed: the store is closed at exit instead.
StoreState& State() {
    static StoreState* const state = new StoreState;
    return *state;
}

void RunWriter() {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    while (true) {
        state.wake.wait(lock, [&] { return state.stopping || (!state.queued.Empty() && !state.waitingToRetry); });
        if (state.queued.Empty() || state.waitingToRetry) {
            return;  // Stopping, with nothing that could be written.
        }
        Batch batch = std::move(state.queued);
        state.queued = {};
        state.writing = true;
        lock.unlock();

        std::string error;
        const bool written = state.database->Write(batch, error);

        lock.lock();
        state.writing = false;
        bool warn = false;
        if (written) {
            state.warnedFailure = false;
        } else {
            // What came in meanwhile is newer, so it goes after the batch that failed.
            batch.Append(std::move(state.queued));
            state.queued = std::move(batch);
            state.waitingToRetry = true;
            warn = !std::exchange(state.warnedFailure, true);
        }
        state.idle.notify_all();
        if (warn) {
            lock.unlock();
            Console::Warning("The settings could not be saved ({}); they are kept and saved with the next change.",
                             error);
            lock.lock();
        }
    }
}

/// Frames that come while the writer is busy join its next transaction, behind the earlier ones: each frame is
/// still stored whole or not at all.
void HandToWriter(StoreState& state) {
    if (!state.database) {
        return;  // In memory only: the changes wait for a file.
    }
    if (!state.dirty.Empty()) {
        state.queued.Append(std::move(state.dirty));
        state.dirty = {};
    }
    if (!state.queued.Empty()) {
        state.waitingToRetry = false;
        state.wake.notify_one();
    }
}

void Change(std::string_view key, std::optional<Value> value) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    if (value) {
        state.values.insert_or_assign(std::string(key), *value);
    } else if (const auto found = state.values.find(key); found != state.values.end()) {
        state.values.erase(found);
    }
    state.dirty.changes.insert_or_assign(std::string(key), std::move(value));
}

template <class T>
T Read(std::string_view key, T fallback) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.values.find(key);
    if (found == state.values.end()) {
        return fallback;
    }
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

/// Opens `file`, setting it aside when it cannot be read. Null when even a fresh file cannot be made.
std::unique_ptr<Database> OpenFile(const std::filesystem::path& file, Values& values) {
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::unique_ptr<Database> database;
    std::string error;
    switch (Database::Open(file, database, values, error)) {
        case Database::OpenResult::Ok:
            return database;
        case Database::OpenResult::Busy:
            Console::Warning("The settings file {} is in use ({}); settings are kept in memory only.", file.string(),
                             error);
            return nullptr;
        case Database::OpenResult::NoRoom: {
            // Most often the disk has no room for the log's index: the file itself is whole and holds the
            // player's progress, so it is read without that index, and never set aside for a fresh one.
            const std::string shared = error;
            values.clear();
            if (Database::Open(file, database, values, error, true) == Database::OpenResult::Ok) {
                Console::Warning("The settings file {} could not be shared ({}); this program holds it alone.",
                                 file.string(), shared);
                return database;
            }
            values.clear();
            Console::Warning("The settings file {} could not be opened ({}); it is left as it is, and settings are "
                             "kept in memory only.",
                             file.string(), error);
            return nullptr;
        }
        case Database::OpenResult::Corrupt:
        case Database::OpenResult::Failed:
            break;
    }
    values.clear();
    const auto setAside = SetAside(file);
    if (setAside.empty()) {
        Console::Warning("The settings file {} cannot be read ({}) nor moved aside; settings are kept in memory only.",
                         file.string(), error);
        return nullptr;
    }
    if (Database::Open(file, database, values, error) != Database::OpenResult::Ok) {
        Console::Warning(
            "The settings file {} could not be read ({}); it was moved to {}, and a new one cannot be "
            "made; settings are kept in memory only.",
            file.string(), error, setAside.string());
        return nullptr;
    }
    Console::Warning("The settings file {} could not be read ({}); it was moved to {} and the game starts afresh.",
                     file.string(), error, setAside.string());
    return database;
}

}  // namespace

void Store::Open(const std::filesystem::path& file) {
    static const bool closesAtExit = std::atexit([] { Store::Close(); }) == 0;
    (void)closesAtExit;
    Close();

    Values values;
    auto database = OpenFile(file, values);

    auto& state = State();
    const std::lock_guard lock(state.mutex);
    // What was set before the file opened stays, and is written with the next commit.
    if (state.dirty.deleteAll) {
        values.clear();
    }
    for (const auto& [key, value] : state.dirty.changes) {
        if (value) {
            values.insert_or_assign(key, *value);
        } else if (const auto found = values.find(key); found != values.end()) {
            values.erase(found);
        }
    }
    state.values = std::move(values);
    ++state.generation;
    state.file = file;
    state.database = std::move(database);
    if (state.database) {
        state.stopping = false;
        state.warnedFailure = false;
        state.writer = std::thread(RunWriter);
    }
}

void Store::Close() {
    auto& state = State();
    {
        std::unique_lock lock(state.mutex);
        if (!state.database) {
            return;
        }
        HandToWriter(state);
        state.stopping = true;
        state.wake.notify_one();
    }
    state.writer.join();
    size_t lost = 0;
    {
        const std::lock_guard lock(state.mutex);
        lost = state.queued.Size();
        state.queued = {};
        state.waitingToRetry = false;
        state.database.reset();
    }
    if (lost > 0) {
        Console::Warning("The settings store closed with {} changes that could not be saved.", lost);
    }
}

int Store::GetInt(std::string_view key, int fallback) {
    return Read<int>(key, fallback);
}

float Store::GetFloat(std::string_view key, float fallback) {
    return Read<float>(key, fallback);
}

std::string Store::GetString(std::string_view key, std::string_view fallback) {
    return Read<std::string>(key, std::string(fallback));
}

void Store::SetInt(std::string_view key, int value) {
    Change(key, Value(value));
}

void Store::SetFloat(std::string_view key, float value) {
    Change(key, Value(value));
}

void Store::SetString(std::string_view key, std::string_view value) {
    Change(key, Value(std::string(value)));
}

bool Store::HasKey(std::string_view key) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.values.contains(key);
}

void Store::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
    ++State().generation;
}

void Store::DeleteAll() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.values.clear();
    state.dirty.changes.clear();
    state.dirty.deleteAll = true;
    ++state.generation;
}

uint64_t Store::Generation() {
    return State().generation.load();
}

void Store::Reset() {
    Close();
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.values.clear();
    state.dirty = {};
    ++state.generation;
}

void Store::Commit() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    HandToWriter(state);
}

void Store::Flush() {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    HandToWriter(state);
    state.idle.wait(
        lock, [&] { return !state.database || (!state.writing && (state.queued.Empty() || state.waitingToRetry)); });
}

std::vector<std::pair<std::string, std::string>> Store::Snapshot() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    std::vector<std::pair<std::string, std::string>> snapshot;
    snapshot.reserve(state.values.size());
    for (const auto& [key, value] : state.values) {
        snapshot.emplace_back(key, std::visit(
                                       [](const auto& v) {
                                           if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Unreadable>) {
                                               return std::string();
                                           } else {
                                               return fmt::format("{}", v);
                                           }
                                       },
                                       value));
    }
    return snapshot;
}

}  // namespace Engine
