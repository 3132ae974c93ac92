// bench: prints one `name value unit` line per figure of the engine and the games.
//   bench [FIGURE...]          every figure, or those named: the engine's here, each game's in a process of its own
//   bench --game NAME [--draw] [--runs N] [FIGURE...]   one game's figures

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "engine/core/termination.hpp"
#include "tools/bench/bench_physics.hpp"
#include "tools/bench/bench_report.hpp"
#include "tools/bench/game_bench.hpp"

// Handed to posix_spawn, so that a game's process gets the same environment as this one.
extern char** environ;

namespace Bench {

// Declared here rather than through a header, so a parameter list changed in a definition shows
// only when linking.
void BenchCore();
void BenchFramework();
void BenchRender();

// Built on first use and shared by whatever prints a figure. main fills it before anything is
// measured.
std::vector<std::string>& Wanted() {
    static std::vector<std::string> patterns;
    return patterns;
}

bool IsWanted(std::string_view name) {
    // fnmatch needs a terminated string, which a string_view does not promise, hence the copy. One
    // matching pattern is enough: '*_frame_p50' takes 'Marvesh_undrawn_frame_p50'.
    const std::string text(name);
    return Wanted().empty() || std::any_of(Wanted().begin(), Wanted().end(), [&](const std::string& pattern) {
               return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
           });
}

}  // namespace Bench

namespace {

/// Every game whose content is there, in the order of their names.
std::vector<std::string> Games() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(App::ContentRoot(VANTOREL_CONTENT_DIR) / "variants")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            names.push_back(name);
        }
    }
    // A directory iterator gives its entries in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs this program again with other arguments and waits for it, so that a game starts from a
// fresh process and its peak memory is its own. Returns the child's exit status, or 1 when it
// could not be started or a signal killed it.
int RunSelf(std::vector<std::string> arguments) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    arguments.insert(arguments.begin(), self);
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, so the program's path is inserted before this
    // loop and the vector must stay as it is until the spawn.
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    Engine::Termination::Catch();  // Asked to end while a game is measured, the game is told too.
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return 1;
    }
    Engine::Termination::Watch(child);
    int status = 0;
    waitpid(child, &status, 0);
    // Once waited for, the child's process number may be given to another process, which must not
    // get its signals.
    Engine::Termination::Forget(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken first, so that a game's start_to_menu includes reading the options.
    const auto processStart = std::chrono::steady_clock::now();
    Bench::GameOptions game;
    std::string variant;
    std::vector<std::string> figures;
    CLI::App app{"Prints the figures of the engine and the games, one `name value unit` a line. Without --game it "
                 "measures the engine, then every game in a process of its own, without drawing and drawn: more "
                 "than an hour; name the figures to print to measure only what gives them."};
    app.add_option("figures", figures, "print only these figures: names or shell patterns, such as "
                                       "'Marvesh_undrawn_frame_p50', '*_start_to_menu' or 'pile_*'");
    app.add_option("--game", variant, "measure only this game");
    app.add_flag("--draw", game.draw, "with --game: draw its frames");
    app.add_option("--runs", game.runs,
                   fmt::format("runs each game plays: {} without drawing, {} drawn", Bench::kUndrawnRuns,
                               Bench::kDrawnRuns));
    CLI11_PARSE(app, argc, argv);
    Bench::Wanted() = figures;
    // The value of game.runs does not tell whether it was typed or is the default; only a typed
    // one may override the drawn default.
    const bool runsGiven = app.count("--runs") > 0;
    if (!variant.empty()) {
        game.variant = variant;
        if (!runsGiven && game.draw) {
            game.runs = Bench::kDrawnRuns;
        }
        return Bench::BenchGame(game, processStart);
    }

    Bench::BenchCore();
    Bench::BenchPhysics();
    Bench::BenchFramework();
    Bench::BenchRender();
    int failures = 0;
    for (const std::string& name : Games()) {
        for (const bool draw : {false, true}) {
            Bench::GameOptions options{.variant = name, .draw = draw};
            // A typed --runs holds for both passes: with --runs 5 a game plays five runs undrawn
            // and five drawn. This comes before GameFigures, whose names depend on it: 25 undrawn
            // runs add 'memory_after_25_runs_vs_20'.
            options.runs = runsGiven ? game.runs : draw ? Bench::kDrawnRuns : Bench::kUndrawnRuns;
            const auto names = Bench::GameFigures(options);
            if (std::none_of(names.begin(), names.end(), [](const std::string& figure) {
                    return Bench::IsWanted(figure);
                })) {
                continue;  // None of its figures is asked for: the game is not played.
            }
            std::vector<std::string> arguments{"--game", name, "--runs", std::to_string(options.runs)};
            if (draw) {
                arguments.push_back("--draw");
            }
            // The child filters its own output, so it needs the same patterns.
            arguments.insert(arguments.end(), figures.begin(), figures.end());
            // Adds one for a game that failed, whatever its status; the games after it are still
            // measured.
            failures += RunSelf(std::move(arguments)) != 0;
            // A signal caught during a game ends the whole bench, not that game alone.
            if (Engine::Termination::Caught() != 0) {
                return Engine::Termination::ExitStatus();
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
