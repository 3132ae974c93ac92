#pragma once
// What every desktop stand-in of an outside service shares: how a test makes it answer (normally, with a failure,
// never, or late), where it keeps its files, the bounded log of what it was sent (one JSON line each), and a delay
// on the real clock, which goes on at time scale 0.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace StandIns {

/// How a stand-in answers a request.
enum class Answer {
    Normal,  ///< As the real service would, on a later frame.
    Fail,    ///< With its failure callback.
    Silent,  ///< Never.
    Late,    ///< Normally, after `Settings::lateSeconds`.
};

struct Settings {
    /// The data folder; nothing is written to disk while it is empty.
    static std::filesystem::path& DataFolder();
    /// Seconds of real time a late answer waits.
    static inline double lateSeconds = 20;
    /// Largest size of one log file, in bytes; a full file is moved aside to "<name>.1" and started afresh.
    static inline size_t maxLogBytes = 256 * 1024;
    /// Lines each log keeps in memory, the latest; the older ones are only in its files.
    static inline size_t keptLogLines = 200;

    /// Every setting back to its default, the data folder empty; for tests.
    static void Reset();
};

/// Runs `action` after `seconds` of real time, on the main thread; 0 is the next frame.
void AnswerAfter(double seconds, std::function<void()> action);
/// Runs `action` as `answer` says: next frame, after the late delay, or never. Returns false for Silent, and then
/// keeps `action` for good, as a platform keeps a listener it never calls.
bool AnswerAs(Answer answer, std::function<void()> action);

/// What one stand-in was sent: one JSON line each, the latest kept in memory for tests and all of
/// them in a bounded file.
class EventLog {
public:
    explicit EventLog(std::string name) : name_(std::move(name)) {}
    /// Writes {"event": name, ...fields} as one line.
    void Write(const std::string& event, const std::map<std::string, std::string>& fields = {});
    std::vector<std::string> Lines() const;
    /// The events' names, in order.
    std::vector<std::string> Events() const;
    bool Has(const std::string& event) const;
    void Clear();
    std::filesystem::path File() const;

private:
    std::string name_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::deque<std::string> events_;
};

/// JSON text of a string.
std::string Quote(const std::string& text);
/// A flat JSON object of text (or number and boolean) values; nothing when the text is not one.
std::optional<std::map<std::string, std::string>> ParseFlatObject(const std::string& text);

}  // namespace StandIns
