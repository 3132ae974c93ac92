/*
 * Checks the playtest script reader from three sides: a script with many commands is read and its
 * fields compared, malformed scripts must fail with a message that names file and line, and
 * includes are followed on disk. ParseText takes the script itself and the name to report it
 * under, while ParseFile starts from a path. Nothing is played; the tests look at the parsed
 * commands or the error alone.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/playtest/script.hpp"

namespace Playtest {
namespace {

using ::testing::HasSubstr;

TEST(PlaytestScript, ReadsEveryCommandWithItsArguments) {
    const auto commands = ParseText(R"(# a comment
wait 1.5
until Play 5
until Result
tap Play   # trailing comment
tap? Close
press 0.5 0.25
move 0.6 0.3
release
key Escape
background 3
network off
expect coins > 10
shot menu.png
monkey 600
recover
recover 60
remote _GAME_RATE_ME_FIRST_ATTEMPT 4
repeat 2
  wait 0.5
  repeat 3
    tap Go
  end
end
)",
                                    "t.play");
    // The comment gives no command and the outer repeat counts as one, its contents kept in its
    // body, so the indexes run from 0 to 17. A shorter list must stop the test here, as the lines
    // below index into it.
    ASSERT_EQ(commands.size(), 18u);
    EXPECT_EQ(commands[0].op, Op::Wait);
    EXPECT_DOUBLE_EQ(commands[0].number, 1.5);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_DOUBLE_EQ(commands[1].number, 5);
    EXPECT_DOUBLE_EQ(commands[2].number, 30) << "until waits 30 s by default";
    EXPECT_EQ(commands[3].words, std::vector<std::string>{"Play"});
    EXPECT_EQ(commands[4].op, Op::TapIfShown);
    EXPECT_DOUBLE_EQ(commands[5].x, 0.5);
    EXPECT_DOUBLE_EQ(commands[5].y, 0.25);
    EXPECT_EQ(commands[11].words, (std::vector<std::string>{"coins", ">", "10"}));
    EXPECT_EQ(commands[14].op, Op::Recover);
    EXPECT_DOUBLE_EQ(commands[14].number, 180) << "recover gives up after three minutes by default";
    EXPECT_DOUBLE_EQ(commands[15].number, 60);
    EXPECT_EQ(commands[16].op, Op::Remote);
    EXPECT_EQ(commands[16].words, (std::vector<std::string>{"_GAME_RATE_ME_FIRST_ATTEMPT", "4"}));
    const auto& repeat = commands[17];
    ASSERT_EQ(repeat.op, Op::Repeat);
    EXPECT_DOUBLE_EQ(repeat.number, 2);
    // The body holds the wait and the inner repeat; the tap belongs to the inner one, as an 'end'
    // closes the nearest open repeat.
    ASSERT_EQ(repeat.body.size(), 2u);
    EXPECT_EQ(repeat.body[1].op, Op::Repeat);
    EXPECT_EQ(repeat.body[1].body.size(), 1u);
}

TEST(PlaytestScript, NamesTheBadLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"wait 1\njump 3", "bad.play:2: unknown command 'jump'"},
        {"wait", "bad.play:1: 'wait' takes 1 argument"},
        {"wait soon", "bad.play:1: 'soon' is not a number"},
        {"wait -1", "bad.play:1: seconds cannot be negative"},
        {"press 0.5", "bad.play:1: 'press' takes 2 arguments"},
        {"press 2 0.5", "bad.play:1: X and Y are fractions"},
        {"remote _GAME_RATE_ME_ENABLED", "bad.play:1: 'remote' takes 2 arguments"},
        {"network maybe", "bad.play:1: 'network' takes on or off"},
        {"expect coins >= 3", "bad.play:1: '>=' is not one of"},
        {"monkey 1.5", "bad.play:1: 'monkey' takes a whole number"},
        {"recover 0", "bad.play:1: 'recover' needs a positive number of seconds"},
        {"\n\nrepeat 2\nwait 1", "bad.play:3: 'repeat' without 'end'"},
        {"end", "bad.play:1: 'end' without 'repeat'"},
        {"include missing.play", "bad.play:1: cannot read 'missing.play'"},
    };
    for (const auto& c : cases) {
        try {
            ParseText(c.text, "bad.play");
            // Reached only when ParseText did not throw. It records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

TEST(PlaytestScript, IncludesResolveBesideTheIncludingFileAndCyclesAreRefused) {
    const auto folder = std::filesystem::temp_directory_path() / ("playtest_script_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "common");
    std::ofstream(folder / "main.play") << "include common/start.play\nshot end.png\n";
    // tap.play is named without a folder and lies in common, so it is found only when looked for
    // beside start.play, not beside main.play.
    std::ofstream(folder / "common" / "start.play") << "wait 2\ninclude tap.play\n";
    std::ofstream(folder / "common" / "tap.play") << "tap Play\n";
    const auto commands = ParseFile(folder / "main.play");
    // An include leaves no command of its own: the list is wait, tap, shot, with the tap at index
    // 1.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].op, Op::Tap);
    EXPECT_THAT(commands[1].file, HasSubstr("tap.play"));

    std::ofstream(folder / "loop.play") << "include loop.play\n";
    EXPECT_THROW(ParseFile(folder / "loop.play"), ScriptError);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Playtest
