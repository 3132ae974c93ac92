#include "standins/common/stand_in.hpp"

#include <fmt/core.h>

#include <fstream>
#include <vector>

#include "engine/core/task.hpp"

namespace StandIns {

std::filesystem::path& Settings::DataFolder() {
    static std::filesystem::path folder;
    return folder;
}

void Settings::Reset() {
    // An empty folder also turns the log files off, since EventLog::File() then returns an empty
    // path.
    DataFolder().clear();
    lateSeconds = 20;
    maxLogBytes = 256 * 1024;
    keptLogLines = 200;
}

namespace {
// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// by the time the delay is over.
Engine::Task<void> Later(double seconds, std::function<void()> action) {
    co_await Engine::Delay(seconds);
    action();
}
}  // namespace

void AnswerAfter(double seconds, std::function<void()> action) {
    Later(seconds, std::move(action));
}

// Returns whether the action is going to be run: false for Silent, true otherwise.
bool AnswerAs(Answer answer, std::function<void()> action) {
    switch (answer) {
        case Answer::Silent:
            // A platform that never answers still holds the listener it was handed, and with it whatever waits
            // for the answer: dropped here, a question left open became an unreachable coroutine.
            static auto* unanswered = new std::vector<std::function<void()>>();
            // The vector is allocated once and not deleted, so the held actions are not destroyed
            // at exit either.
            unanswered->push_back(std::move(action));
            return false;
        case Answer::Late:
            AnswerAfter(Settings::lateSeconds, std::move(action));
            return true;
        default:
            // Covers Fail as well as Normal: only the timing is settled here, and a caller that
            // wants a failure passes an action that reports one.
            AnswerAfter(0, std::move(action));
            return true;
    }
}

std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    quoted += fmt::format("\\u{:04x}", static_cast<int>(c));
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

std::filesystem::path EventLog::File() const {
    const auto& folder = Settings::DataFolder();
    return folder.empty() ? std::filesystem::path() : folder / "standins" / (name_ + ".jsonl");
}

// The map sorts the fields, so their order in the line is by key and not as passed: a "loaded"
// event with placement a1 gives {"event":"loaded","creative":"PosterFizz","placement":"a1"}.
void EventLog::Write(const std::string& event, const std::map<std::string, std::string>& fields) {
    std::string line = "{\"event\":" + Quote(event);
    for (const auto& [key, value] : fields) {
        line += "," + Quote(key) + ":" + Quote(value);
    }
    line += "}";
    // Held to the end of the function, so the file gets its lines whole and in the same order as
    // memory.
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    // Both queues grow and shrink together, so the same index in Lines() and Events() means the
    // same event.
    events_.push_back(event);
    // A game played for hours sends thousands; the tests read back the last few, the file keeps the rest.
    while (lines_.size() > Settings::keptLogLines) {
        lines_.pop_front();
        events_.pop_front();
    }
    const auto file = File();
    if (file.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The 1 is for the newline. With a limit of 262144, a file of 262100 bytes and a line of 50
    // make 262151, so the file is first renamed with ".1" added, replacing the previous one, and
    // the line starts a new file.
    if (std::filesystem::exists(file, error) &&
        std::filesystem::file_size(file, error) + line.size() + 1 > Settings::maxLogBytes) {
        std::filesystem::rename(file, std::filesystem::path(file.string() + ".1"), error);
    }
    std::ofstream(file, std::ios::app) << line << '\n';
}

std::vector<std::string> EventLog::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}
std::vector<std::string> EventLog::Events() const {
    std::lock_guard lock(mutex_);
    return {events_.begin(), events_.end()};
}
bool EventLog::Has(const std::string& event) const {
    std::lock_guard lock(mutex_);
    return std::find(events_.begin(), events_.end(), event) != events_.end();
}
// Empties only what is in memory; the log file keeps its lines.
void EventLog::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    events_.clear();
}

namespace {
// A cursor over text it does not own, so the string must outlive it. A failed read does not move
// the cursor back.
struct Reader {
    const std::string& text;
    size_t at = 0;
    void Skip() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
    }
    // On a mismatch only the whitespace is consumed, so the caller can try another character at
    // the same place.
    bool Eat(char c) {
        Skip();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    std::optional<std::string> String() {
        if (!Eat('"')) {
            return std::nullopt;
        }
        std::string value;
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c == '\\' && at < text.size()) {
                const char e = text[at++];
                switch (e) {
                    case 'n':
                        c = '\n';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 'b':
                        c = '\b';
                        break;
                    case 'f':
                        c = '\f';
                        break;
                    case 'u': {
                        if (at + 4 > text.size()) {
                            return std::nullopt;
                        }
                        const int code = std::stoi(text.substr(at, 4), nullptr, 16);
                        at += 4;
                        if (code < 0x80) {
                            c = static_cast<char>(code);
                        } else {
                            value += '?';
                            continue;
                        }
                        break;
                    }
                    // Any other escaped character stands for itself, which covers the quote, the
                    // backslash and the slash.
                    default:
                        c = e;
                }
            }
            value += c;
        }
        // The text ended before a closing quote.
        if (at >= text.size()) {
            return std::nullopt;
        }
        ++at;
        return value;
    }
    // Numbers, true and null are kept as their text, so -1.5 becomes "-1.5". A nested object or
    // array starts with a character not accepted here, which makes the whole parse fail.
    std::optional<std::string> Bare() {
        Skip();
        const size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
                                    text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        return at > start ? std::optional(text.substr(start, at - start)) : std::nullopt;
    }
};
}  // namespace

// {"a":"x","n":12} gives a = "x" and n = "12". A repeated key keeps its last value, a comma before
// the closing brace fails because a key must follow it, and text after that brace is not looked
// at.
std::optional<std::map<std::string, std::string>> ParseFlatObject(const std::string& text) {
    Reader reader{text};
    if (!reader.Eat('{')) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    if (reader.Eat('}')) {
        return values;
    }
    do {
        auto key = reader.String();
        if (!key || !reader.Eat(':')) {
            return std::nullopt;
        }
        reader.Skip();
        auto value = reader.at < text.size() && text[reader.at] == '"' ? reader.String() : reader.Bare();
        if (!value) {
            return std::nullopt;
        }
        values[*key] = *value;
    } while (reader.Eat(','));
    if (!reader.Eat('}')) {
        return std::nullopt;
    }
    return values;
}

}  // namespace StandIns
