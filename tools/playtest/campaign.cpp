/*
 * Tries the game in child processes and judges it by how they exit and by the files they leave.
 * Both campaigns play a reference run on its own first and stop there if it fails; then they fill
 * a Pool, and no further game starts until its Run. Run calls the jobs' callbacks one after
 * another on the parent's thread, so these share the Tally and the campaign's locals without
 * locks. A killed run's callback compares the store with the reference's trace and queues a
 * restart on the same folder. The bad-values campaign prepares all its folders before the first of
 * those games starts.
 */
#include "tools/playtest/campaign.hpp"

#include <fcntl.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "engine/core/store.hpp"
#include "engine/core/termination.hpp"
#include "tools/playtest/purchases.hpp"
#include "tools/playtest/runner.hpp"

namespace Playtest {
namespace {

namespace fs = std::filesystem;
using Values = StoredValues;

// Must be the name under which the playtest program opens its store in the data folder; the checks
// and the spoiling look for it there.
constexpr const char* kStoreFile = "settings.sqlite";

/// One child process of a campaign, and what to do with the way it ended.
struct Job {
    std::string name;
    fs::path folder;  ///< Its data folder; its output goes to "log.txt" beside the data.
    // Placed after the arguments common to all games; the script to play comes last among them.
    std::vector<std::string> arguments;
    // Gets the raw status from waitpid and runs inside Pool::Run. Whatever it captures by
    // reference must therefore live until Run returns.
    std::function<void(int status)> ended;
};

/// Runs jobs, at most `width` at once; a job's `ended` may queue more.
class Pool {
public:
    Pool(const CampaignOptions& options) : options_(options) {}

    void Add(Job job) { queue_.push_back(std::move(job)); }

    void Run() {
        while (!queue_.empty() || !running_.empty()) {
            // Checked on each pass because the callback of a game that has just ended may have
            // queued another. Dropped jobs never get their `ended` call, so they are not reported
            // as failures; main returns the termination's exit status instead of the campaign's.
            if (Engine::Termination::Caught() != 0) {
                queue_.clear();  // Asked to end: the running games were told too; wait for them alone.
            }
            // A `jobs` of 0 or less counts as 1: with a width of 0 nothing would start, and
            // waitpid would have no child to wait for.
            while (!queue_.empty() && static_cast<int>(running_.size()) < std::max(1, options_.jobs)) {
                Start(std::move(queue_.front()));
                queue_.pop_front();
            }
            int status = 0;
            const pid_t pid = waitpid(-1, &status, 0);
            if (pid < 0) {
                return;
            }
            // Once waitpid has reaped the child the system may give its pid to another process, so
            // the pid must not stay on the watch list.
            Engine::Termination::Forget(pid);
            if (auto found = running_.find(pid); found != running_.end()) {
                // The job leaves the map before its callback runs, which frees its slot: a restart
                // queued by the callback can start on the next pass.
                Job job = std::move(found->second);
                running_.erase(found);
                job.ended(status);
            }
        }
    }

private:
    void Start(Job job) {
        fs::create_directories(job.folder);
        std::vector<std::string> words = {options_.program.string()};
        words.insert(words.end(), options_.gameArguments.begin(), options_.gameArguments.end());
        words.insert(words.end(), {"--data-dir", job.folder.string()});
        words.insert(words.end(), job.arguments.begin(), job.arguments.end());
        // For the folder "out/kill-3" the log is "out/kill-3.log", next to the data folder, so
        // emptying the folder leaves the log alone. LogOf must build the same path, since failure
        // messages point there.
        const std::string log = (job.folder.parent_path() / (job.folder.filename().string() + ".log")).string();
        std::vector<char*> argv;
        // argv points into the strings of `words`, so every word must be in place before this
        // loop; a later insert could move them and leave the pointers dangling.
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // O_TRUNC means that a second job on the same folder replaces the first one's log:
            // after a restart, only the restart's output is left.
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execv(argv[0], argv.data());
            // Reached only if execv fails. The status 127 makes Passed false, so the case is
            // reported, and _exit leaves without flushing the output buffers copied from the
            // parent, which would print its lines twice.
            _exit(127);
        }
        if (pid > 0) {
            Engine::Termination::Watch(pid);
        }
        running_.emplace(pid, std::move(job));
    }

    // Held by reference: the options must outlive the pool.
    const CampaignOptions& options_;
    std::deque<Job> queue_;
    std::map<pid_t, Job> running_;
};

// waitpid is called without flags that report stopped children, so a status here means either
// death by a signal or an exit.
std::string Describe(int status) {
    if (WIFSIGNALED(status)) {
        return fmt::format("died of signal {}", WTERMSIG(status));
    }
    return fmt::format("exited with {}", WEXITSTATUS(status));
}

bool Passed(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path LogOf(const fs::path& folder) {
    return folder.parent_path() / (folder.filename().string() + ".log");
}

/// Counts what passed and prints what failed.
struct Tally {
    int cases = 0;
    std::vector<std::string> failures;

    void Fail(const std::string& what) {
        // Failures are counted apart from `cases`: a failed reference run or purchase check adds a
        // failure without a case, so a summary can read "0 cases, 1 failed".
        failures.push_back(what);
        fmt::print("playtest: {}\n", what);
        // Shows the failure while the campaign is still running, even when the output goes to a
        // file or a pipe, where it would otherwise sit in the buffer.
        std::fflush(stdout);
    }
    int Finish(const char* campaign, std::chrono::steady_clock::time_point start) const {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fmt::print("playtest: {} campaign: {} cases, {} failed, {:.0f} s\n", campaign, cases, failures.size(), seconds);
        return failures.empty() ? 0 : 1;
    }
};

// Plays the script alone on an emptied folder and returns when it has ended. `ok` is written only
// by the job's callback; if a termination request drops the job it keeps the caller's value, so
// callers start it as false.
void PlayReference(const CampaignOptions& options, const fs::path& folder, std::vector<std::string> extra,
                   Tally& tally, bool& ok) {
    fs::remove_all(folder);
    Pool pool(options);
    extra.push_back(options.script.string());
    pool.Add({"reference", folder, extra, [&](int status) {
                  ok = Passed(status);
                  if (!ok) {
                      tally.Fail(fmt::format("the reference playthrough {}; see {}", Describe(status),
                                             LogOf(folder).string()));
                  }
              }});
    pool.Run();
}

// ---------------------------------------------------------------------------------------------------------------
// Kills

std::vector<TracedState> ReadTrace(const fs::path& file) {
    // Thanks to this entry the list is never empty, so its last element can be read without a
    // check, and a game killed before its first write has a state to match.
    std::vector<TracedState> states = {{0, {}}};  // The empty store of a fresh install.
    std::ifstream in(file);
    std::string line;
    TracedState state;
    while (std::getline(in, line)) {
        if (ParseTraceLine(line, state.frame, state.values)) {
            states.push_back(state);
        }
    }
    return states;
}

/// Every frame that lowered a balance stored what was bought in the same write; returns the purchases seen.
int CheckPurchases(const std::vector<TracedState>& states, Tally& tally) {
    const auto purchases = FindPurchases(states);
    for (const auto& purchase : purchases) {
        if (purchase.goods.empty()) {
            tally.Fail(fmt::format("frame {} took {} from '{}' and stored nothing else with it", purchase.frame,
                                   purchase.spent, purchase.balance));
            continue;
        }
        // Any other key written in the same frame passes, so the keys are listed for a reader to judge.
        std::string stored;
        for (const auto& good : purchase.goods) {
            stored += (stored.empty() ? "" : ", ") + good;
        }
        fmt::print("playtest: frame {} took {} from '{}' and stored with it: {}\n", purchase.frame, purchase.spent,
                   purchase.balance, stored);
    }
    return static_cast<int>(purchases.size());
}

/// The store as a restart finds it, read the way the game reads it.
std::optional<Values> ReadStore(const fs::path& folder, std::string& problem) {
    // The order matters: opening comes first, because a store that cannot be read is set aside
    // under a new name at that point, and the search below looks for that name. The store is
    // closed again before the callback queues a restart on the same folder.
    Engine::Store::Open(folder / kStoreFile);
    auto values = Engine::Store::Snapshot();
    Engine::Store::Close();
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(std::string(kStoreFile) + ".corrupt")) {
            problem = fmt::format("the store could not be read and was set aside as {}", entry.path().string());
            return std::nullopt;
        }
    }
    return values;
}

}  // namespace

int RunKillCampaign(const CampaignOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    Tally tally;
    const fs::path reference = options.folder / "reference";
    const fs::path trace = options.folder / "reference.trace";
    // The game appends to its trace, so states left from an earlier campaign would mix with the
    // new ones.
    fs::remove(trace);
    bool ok = false;
    PlayReference(options, reference, {"--trace", trace.string()}, tally, ok);
    if (!ok) {
        return tally.Finish("kill", start);
    }
    const auto states = ReadTrace(trace);
    // The frame of the last change to the store, not the last frame of the script; random kills
    // fall no later than this.
    const int64_t lastFrame = states.back().frame;
    const int purchases = CheckPurchases(states, tally);

    // The generator's sequence is fixed by the standard and is reduced with a plain remainder, so
    // the same seed and trace give the same kill frames.
    std::mt19937_64 random(options.seed);
    int64_t mostLost = 0;
    Pool pool(options);
    for (int i = 1; i <= options.kills; ++i) {
        // Every other kill lands on a frame that wrote to the store, while its transaction may be under way.
        const int64_t killAt = i % 2 == 1 && states.size() > 1
                                   ? states[1 + random() % (states.size() - 1)].frame
                                   : 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(lastFrame));
        const fs::path folder = options.folder / fmt::format("kill-{}", i);
        fs::remove_all(folder);
        ++tally.cases;
        const auto restarted = [&tally, folder, killAt](int status) {
            if (!Passed(status)) {
                tally.Fail(fmt::format("killed at frame {}, the game did not come back: it {}; see {}", killAt,
                                       Describe(status), LogOf(folder).string()));
            }
        };
        // Runs after this loop has finished, so the loop's own variables are captured by copy; the
        // pool, the states and the tally outlive Run and are captured by reference.
        const auto killed = [&, folder, killAt, restarted](int status) {
            // Only SIGKILL counts as the planned end. A run that crashed earlier, or finished its
            // script before reaching the frame, is a failure and gets no restart.
            if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
                tally.Fail(fmt::format("the run to be killed at frame {} {}; see {}", killAt, Describe(status),
                                       LogOf(folder).string()));
                return;
            }
            std::string problem;
            const auto found = ReadStore(folder, problem);
            if (!found) {
                tally.Fail(fmt::format("killed at frame {}: {}", killAt, problem));
                return;
            }
            // The newest state at or before the kill that the store holds whole.
            auto match = std::find_if(states.rbegin(), states.rend(), [&](const TracedState& state) {
                return state.frame <= killAt && state.values == *found;
            });
            if (match == states.rend()) {
                tally.Fail(fmt::format("killed at frame {}: the store holds a state that no frame ended with",
                                       killAt));
                return;
            }
            const auto next = match.base();  // The state after the one found, if any.
            // Frames are lost from the first change that is missing. With states at frames 0, 10,
            // 25 and 40 and a kill at 30, a store holding the state of 10 has lost 30 - 25 + 1 = 6
            // frames; one holding the state of 25 has lost none, as 40 comes after the kill.
            const int64_t lost = next == states.end() || next->frame > killAt ? 0 : killAt - next->frame + 1;
            mostLost = std::max(mostLost, lost);
            // Uses the killed game's folder as it is, so the restart has to cope with exactly what
            // the kill left behind. Run is still looping and picks the job up.
            pool.Add({"restart", folder, {options.then.string()}, restarted});
        };
        pool.Add({"kill", folder, {"--kill-at-frame", std::to_string(killAt), options.script.string()}, killed});
    }
    pool.Run();
    fmt::print("playtest: {} frames, {} stored states, {} purchases; a restart lost at most {} frames\n", lastFrame,
               states.size() - 1, purchases, mostLost);
    return tally.Finish("kill", start);
}

// ---------------------------------------------------------------------------------------------------------------
// Bad values

namespace {

/// Each stored key's SQLite type, as the game wrote it.
std::vector<std::pair<std::string, std::string>> StoredTypes(const fs::path& file) {
    std::vector<std::pair<std::string, std::string>> types;
    sqlite3* db = nullptr;
    // Opened read-only because the copies for later cases are made from this same reference store.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM settings ORDER BY key", -1, &select, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                // SQLite's text pointers are valid only until the next step, so both are copied
                // into strings here.
                types.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                   reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return types;
}

/// SQL literals of values that a key of this type should never hold: the wrong type, negative, huge.
std::vector<std::string> BadValues(const std::string& type) {
    // The results are pieces of SQL, with their own quotes, that Spoil puts into its statement. An
    // integer key gets 5 cases, a real one 4 and any other type 8.
    if (type == "integer") {
        return {"'garbage'", "-1", "-2147483648", "2147483647", "9223372036854775807"};
    }
    if (type == "real") {
        return {"'garbage'", "-1e9", "3.0e38", "-3.0e38"};
    }
    // The last literal is an expression that SQLite evaluates: hex writes two digits for each
    // byte, so 50000 zero bytes become a text of 100000 characters.
    return {"12345", "'garbage'", "''", "'-1'", "'99999999999999999999'", "'1e39'",
            "'{\"\":['", "hex(zeroblob(50000))"};
}

// Sets one key to an SQL literal. The literal is joined into the statement because a bound string
// would be stored as text, not evaluated; the key is bound, so quotes in it do no harm.
bool Spoil(const fs::path& file, const std::string& key, const std::string& literal) {
    sqlite3* db = nullptr;
    // Without the CREATE flag a missing file is an error instead of a new empty database.
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* update = nullptr;
    const std::string sql = "UPDATE settings SET value = " + literal + " WHERE key = ?1";
    ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(update, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so the count of changes is
        // what shows that the key was there.
        ok = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    // Runs on failure too: finalizing a null statement does nothing, and a handle from a failed
    // open still has to be closed.
    sqlite3_finalize(update);
    sqlite3_close(db);
    return ok;
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        out += c == '"' ? "\\\"" : c == '\\' ? "\\\\" : std::string(1, c);
    }
    return out + "\"";
}

/// The outside services, each made to fail or fall silent in turn.
const std::vector<std::string> kAnswers = {
    "consent=fail",        "consent=silent",       "consent=garbled",    "adid=fail",
    "adid=silent",         "remote-init=fail",     "remote-init=silent", "remote-fetch=fail",
    "remote-fetch=silent", "remote-fetch=late",    "attribution=fail",   "attribution=silent",
    "social=fail",         "social=silent",        "ads-start=fail",     "ads-start=silent",
    "ads-load=fail",       "ads-load=silent",      "ads-show=fail",      "ads-show=early"};

/// What a remote value could be when the service sends garbage.
const std::vector<std::string> kRemoteGarbage = {"", "garbage", "-1", "1e99", "{\"", "[]", "TRUE\u0001"};

}  // namespace

int RunBadValuesCampaign(const CampaignOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    Tally tally;
    const fs::path reference = options.folder / "reference";
    const fs::path askedKeys = options.folder / "reference.remote-keys";
    bool ok = false;
    PlayReference(options, reference, {"--asked-remote-keys", askedKeys.string()}, tally, ok);
    if (!ok) {
        return tally.Finish("bad values", start);
    }
    Pool pool(options);
    int next = 0;
    // Prepares a case's folder at once but only queues its game. `prepare` may therefore capture
    // the caller's loop variables by reference, while the job's callback needs its own copies of
    // `what` and `folder`.
    const auto play = [&](const std::string& what, bool fromReference, std::vector<std::string> extra,
                          const std::function<bool(const fs::path&)>& prepare) {
        const fs::path folder = options.folder / fmt::format("case-{}", ++next);
        fs::remove_all(folder);
        if (fromReference) {
            fs::copy(reference, folder, fs::copy_options::recursive);
        }
        // Needed for a first start, where nothing was copied; after a copy it does nothing.
        fs::create_directories(folder);
        // A failed setup is reported as a failure but not counted as a case, and its folder number
        // is not used again.
        if (!prepare(folder)) {
            tally.Fail(fmt::format("{}: the case could not be set up", what));
            return;
        }
        ++tally.cases;
        extra.push_back(options.then.string());
        pool.Add({what, folder, extra, [&tally, what, folder](int status) {
                      if (!Passed(status)) {
                          tally.Fail(fmt::format("{}: the game {}; see {}", what, Describe(status),
                                                 LogOf(folder).string()));
                      }
                  }});
    };

    const auto types = StoredTypes(reference / kStoreFile);
    for (const auto& [key, type] : types) {
        for (const auto& literal : BadValues(type)) {
            // Only the label is cut to 40 characters; Spoil gets the whole literal.
            play(fmt::format("stored '{}' ({}) set to {}", key, type, literal.substr(0, 40)), true, {},
                 [&](const fs::path& folder) { return Spoil(folder / kStoreFile, key, literal); });
        }
    }
    // The values the service sends and every one the game asked for, sent or not.
    std::set<std::string> remoteKeys(options.remoteKeys.begin(), options.remoteKeys.end());
    std::ifstream asked(askedKeys);
    for (std::string key; std::getline(asked, key);) {
        if (!key.empty()) {
            remoteKeys.insert(key);
        }
    }
    for (const auto& garbage : kRemoteGarbage) {
        play(fmt::format("every remote value is {}", JsonText(garbage)), true, {}, [&](const fs::path& folder) {
            std::string json = "{";
            for (const auto& key : remoteKeys) {
                // The size is 1 while only the opening brace is there, which keeps a comma from
                // the first pair. Keys a and b with the garbage -1 give {"a":"-1","b":"-1"}: the
                // garbage is always sent as a JSON string.
                json += (json.size() > 1 ? "," : "") + JsonText(key) + ":" + JsonText(garbage);
            }
            // The unnamed stream closes at the end of the statement, so the file is complete
            // before any game starts.
            std::ofstream(folder / "remote_config.json") << json << "}";
            return true;
        });
    }
    play("the remote values are no JSON at all", true, {}, [](const fs::path& folder) {
        std::ofstream(folder / "remote_config.json") << "\x01{{{ not json";
        return true;
    });
    for (const auto& answer : kAnswers) {
        // Each answer is tried on an empty folder and on a copy of the reference data: 20 answers
        // make 40 cases.
        for (const bool fresh : {true, false}) {
            play(fmt::format("{} ({})", answer, fresh ? "a first start" : "a returning player"), !fresh,
                 {"--answer", answer}, [](const fs::path&) { return true; });
        }
    }
    for (const bool fresh : {true, false}) {
        play(fmt::format("offline ({})", fresh ? "a first start" : "a returning player"), !fresh, {"--offline"},
             [](const fs::path&) { return true; });
    }
    fmt::print("playtest: {} stored keys spoilt in turn, {} remote values, {} service answers\n", types.size(),
               remoteKeys.size(), kAnswers.size());
    // Everything above only queued; the games of these cases run here, and their callbacks use the
    // locals of this function.
    pool.Run();
    return tally.Finish("bad values", start);
}

}  // namespace Playtest
