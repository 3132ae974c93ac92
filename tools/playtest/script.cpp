/*
 * Turns a playtest script into a list of commands, checking it as it goes so that a bad line is
 * reported before any command is returned. Parse first cuts the text into numbered lines of words,
 * then Block walks them and has Make build one command from each. Block and Make share one cursor
 * into those lines, which is how a repeat swallows its own body. An include is read by a Parser of
 * its own and its commands are spliced in place. Errors leave as ScriptError, and those tied to a
 * line begin with file and line number.
 */
#include "tools/playtest/script.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Playtest {
namespace {

constexpr int kMaxIncludeDepth = 16;

// The words are never empty, because Parse drops blank lines; the code below reads words[0]
// without a check.
struct Line {
    int number;
    std::vector<std::string> words;
};

// Any whitespace separates words, so tabs and the carriage return of a CRLF file vanish. There is
// no quoting: a name with a space in it becomes two words.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

class Parser {
public:
    Parser(std::string file, std::filesystem::path folder, int depth)
        : file_(std::move(file)), folder_(std::move(folder)), depth_(depth) {}

    // Meant for one call per Parser, since lines_ is added to and never cleared.
    std::vector<Command> Parse(const std::string& text) {
        std::istringstream stream(text);
        std::string raw;
        int number = 0;
        while (std::getline(stream, raw)) {
            // Blank and comment lines count too, so the number in an error is the line's place in
            // the file.
            ++number;
            // A '#' starts a comment even inside a word, so no argument can contain one.
            if (const auto hash = raw.find('#'); hash != std::string::npos) {
                raw.erase(hash);
            }
            auto words = Split(raw);
            if (!words.empty()) {
                lines_.push_back({number, std::move(words)});
            }
        }
        size_t next = 0;
        auto commands = Block(next, 0);
        return commands;
    }

private:
    // Never returns, which lets callers go on without a return of their own after a failed check.
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw ScriptError(fmt::format("{}:{}: {}", file_, line, message));
    }

    double Number(const Line& line, size_t index, const char* what) const {
        if (index >= line.words.size()) {
            Fail(line.number, fmt::format("'{}' needs {}", line.words[0], what));
        }
        const auto& word = line.words[index];
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be used up: "1.5" passes, while "5s" stops at the 's' and is
        // refused. from_chars also reads "inf" and "nan", which the last test turns away.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            Fail(line.number, fmt::format("'{}' is not a number", word));
        }
        return value;
    }

    void Arguments(const Line& line, size_t least, size_t most) const {
        // The command's own name is left out of the count.
        const size_t count = line.words.size() - 1;
        if (count < least || count > most) {
            Fail(line.number, least == most ? fmt::format("'{}' takes {} argument{}", line.words[0], least,
                                                          least == 1 ? "" : "s")
                                            : fmt::format("'{}' takes {} to {} arguments", line.words[0], least,
                                                          most));
        }
    }

    /// The commands up to the end of the text, or up to the `end` of the repeat opened at `repeatLine` (0: none).
    std::vector<Command> Block(size_t& next, int repeatLine) {
        std::vector<Command> commands;
        while (next < lines_.size()) {
            // The cursor moves on before the line is handled, so a repeat's body starts at the
            // line after it. The reference stays valid because lines_ no longer grows once Block
            // runs.
            const Line& line = lines_[next++];
            const std::string& name = line.words[0];
            if (name == "end") {
                // Line numbers start at 1, so 0 can stand for the top level.
                if (repeatLine == 0) {
                    Fail(line.number, "'end' without 'repeat'");
                }
                Arguments(line, 0, 0);
                return commands;
            }
            if (name == "include") {
                Arguments(line, 1, 1);
                auto included = Include(line);
                std::move(included.begin(), included.end(), std::back_inserter(commands));
                continue;
            }
            commands.push_back(Make(line, next));
        }
        // The text ran out inside a repeat; the error names the line that opened it, not the last
        // line of the file.
        if (repeatLine != 0) {
            Fail(repeatLine, "'repeat' without 'end'");
        }
        return commands;
    }

    std::vector<Command> Include(const Line& line) const {
        // The first script has depth 0, so a chain of 16 includes is allowed and a file at depth
        // 16 can include nothing more. Without the limit, a file that includes itself would
        // recurse until the stack ran out.
        if (depth_ >= kMaxIncludeDepth) {
            Fail(line.number, "includes nest too deeply (an include cycle?)");
        }
        // Relative to the folder of the file that holds the include, not to the working directory.
        const auto path = folder_ / line.words[1];
        std::ifstream in(path);
        if (!in) {
            Fail(line.number, fmt::format("cannot read '{}'", line.words[1]));
        }
        std::stringstream text;
        text << in.rdbuf();
        // The included text starts at its own top level, so each repeat must be closed in the file
        // that opened it: an 'end' in there cannot close a repeat out here.
        return Parser(path.string(), path.parent_path(), depth_ + 1).Parse(text.str());
    }

    // Builds the command for one line; `next` is touched only by a repeat, which moves it past its
    // body.
    Command Make(const Line& line, size_t& next) {
        Command command{};
        command.file = file_;
        command.line = line.number;
        // Only the arguments are kept, so each index is one lower than in line.words: for "expect
        // coins > 5" the operator is line.words[2] here but command.words[1] later.
        command.words.assign(line.words.begin() + 1, line.words.end());
        const std::string& name = line.words[0];
        if (name == "wait" || name == "background") {
            Arguments(line, 1, 1);
            command.op = name == "wait" ? Op::Wait : Op::Background;
            command.number = Number(line, 1, "SECONDS");
            if (command.number < 0) {
                Fail(line.number, "seconds cannot be negative");
            }
        } else if (name == "until") {
            Arguments(line, 1, 2);
            command.op = Op::Until;
            command.number = line.words.size() > 2 ? Number(line, 2, "SECONDS") : 30.0;
        } else if (name == "absent") {
            Arguments(line, 1, 1);
            command.op = Op::Absent;
        } else if (name == "tap" || name == "tap?") {
            Arguments(line, 1, 1);
            command.op = name == "tap" ? Op::Tap : Op::TapIfShown;
        } else if (name == "press" || name == "move") {
            Arguments(line, 2, 2);
            command.op = name == "press" ? Op::Press : Op::Move;
            command.x = Number(line, 1, "X");
            command.y = Number(line, 2, "Y");
            if (command.x < 0 || command.x > 1 || command.y < 0 || command.y > 1) {
                Fail(line.number, "X and Y are fractions of the screen, from 0 to 1");
            }
        } else if (name == "release") {
            Arguments(line, 0, 0);
            command.op = Op::Release;
        } else if (name == "key") {
            Arguments(line, 1, 1);
            command.op = Op::Key;
        } else if (name == "network") {
            Arguments(line, 1, 1);
            if (line.words[1] != "on" && line.words[1] != "off") {
                Fail(line.number, "'network' takes on or off");
            }
            command.op = Op::Network;
        } else if (name == "server") {
            Arguments(line, 1, 2);
            static const std::vector<std::string> modes = {"normal", "slow", "503", "garbage", "gone"};
            if (std::find(modes.begin(), modes.end(), line.words[1]) == modes.end()) {
                Fail(line.number, "'server' takes normal, slow [SECONDS], 503, garbage or gone");
            }
            // Three words are the name, the mode and the seconds.
            if (line.words.size() == 3) {
                if (line.words[1] != "slow") {
                    Fail(line.number, "only 'server slow' takes SECONDS");
                }
                command.number = Number(line, 2, "SECONDS");
            }
            command.op = Op::Server;
        } else if (name == "remote") {
            Arguments(line, 2, 2);
            command.op = Op::Remote;
        } else if (name == "expect") {
            Arguments(line, 3, 3);
            const auto& op = line.words[2];
            if (op != "==" && op != "!=" && op != "<" && op != ">") {
                Fail(line.number, fmt::format("'{}' is not one of ==, !=, <, >", op));
            }
            command.op = Op::Expect;
        } else if (name == "shot") {
            Arguments(line, 1, 1);
            command.op = Op::Shot;
        } else if (name == "recover") {
            Arguments(line, 0, 1);
            command.op = Op::Recover;
            command.number = line.words.size() > 1 ? Number(line, 1, "SECONDS") : 180.0;
            // Runner::Recover turns this into a deadline in frames; with zero, its first check
            // would already report a dead end.
            if (command.number <= 0) {
                Fail(line.number, "'recover' needs a positive number of seconds");
            }
        } else if (name == "monkey" || name == "repeat") {
            Arguments(line, 1, 1);
            command.number = Number(line, 1, name == "monkey" ? "FRAMES" : "N");
            // Tested on the value, not the spelling: "1e3" passes as 1000, while "2.5" is refused.
            if (command.number < 0 || command.number != std::floor(command.number)) {
                Fail(line.number, fmt::format("'{}' takes a whole number", name));
            }
            command.op = name == "monkey" ? Op::Monkey : Op::Repeat;
            if (command.op == Op::Repeat) {
                // Block returns just past the matching 'end', and inner repeats have taken theirs
                // by the same recursion. The body is parsed even for "repeat 0", so it still needs
                // its 'end' and valid commands.
                command.body = Block(next, line.number);
            }
        } else {
            Fail(line.number, fmt::format("unknown command '{}'", name));
        }
        return command;
    }

    std::string file_;
    std::filesystem::path folder_;
    int depth_;
    std::vector<Line> lines_;
};

}  // namespace

// The text need not come from disk: `file` only names the script in errors and gives the folder
// its includes start from.
std::vector<Command> ParseText(const std::string& text, const std::filesystem::path& file) {
    return Parser(file.string(), file.parent_path(), 0).Parse(text);
}

std::vector<Command> ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw ScriptError(fmt::format("{}: cannot read the script", file.string()));
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseText(text.str(), file);
}

}  // namespace Playtest
