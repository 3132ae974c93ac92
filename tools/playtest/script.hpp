#pragma once
// The playthrough script language: one command a line, `#` for comments, `repeat N` … `end` and `include FILE`.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Playtest {

/// A script that cannot be read; the message names file and line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Op {
    Wait,        ///< wait SECONDS
    Until,       ///< until NAME [SECONDS]
    Absent,      ///< absent NAME
    Tap,         ///< tap NAME
    TapIfShown,  ///< tap? NAME
    Press,       ///< press X Y
    Move,        ///< move X Y
    Release,     ///< release
    Key,         ///< key NAME
    Background,  ///< background SECONDS
    Network,     ///< network on|off
    Server,      ///< server normal|slow [SECONDS]|503|garbage|gone: how the cross-promotion server answers
    Remote,      ///< remote KEY VALUE
    Expect,      ///< expect KEY OP VALUE; KEY "server:COUNTER" reads a count of the cross-promotion server
    Shot,        ///< shot FILE
    Monkey,      ///< monkey FRAMES
    Recover,     ///< recover [SECONDS]: back to the menu from wherever the game is, then a run to its result page
    Repeat,      ///< repeat N … end: `body` holds the commands
};

struct Command {
    Op op;
    std::string file;  ///< Where it was written, for messages.
    int line = 0;
    std::vector<std::string> words;  ///< The arguments, as written.
    double number = 0;               ///< SECONDS, FRAMES or N where the command takes one.
    double x = 0, y = 0;             ///< press and move.
    std::vector<Command> body;       ///< repeat.

    std::string Where() const { return file + ":" + std::to_string(line); }
};

/// Reads a script, with its includes resolved relative to the including file. Throws ScriptError.
std::vector<Command> ParseFile(const std::filesystem::path& file);
/// Reads script text; `file` names it in messages and anchors its includes.
std::vector<Command> ParseText(const std::string& text, const std::filesystem::path& file);

}  // namespace Playtest
