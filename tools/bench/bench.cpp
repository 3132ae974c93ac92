// bench: prints one `name value unit` line per figure of the engine and the games.
//   bench                      every figure: the engine's here, each game's in a process of its own
//   bench --game NAME [--draw] [--runs N]   one game's figures

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "engine/core/termination.hpp"
#include "tools/bench/bench_physics.hpp"
#include "tools/bench/bench_report.hpp"
#include "tools/bench/game_bench.hpp"

extern char** environ;

namespace Bench {
void BenchCore();
void BenchFramework();
void BenchRender();
}

namespace {

/// The games the bench plays: a car game and a ragdoll game, where their content is there.
const char* const kGames[] = {"Marvesh", "Talvessa"};

int RunSelf(std::vector<std::string> arguments) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    arguments.insert(arguments.begin(), self);
    std::vector<char*> argv;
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
    Engine::Termination::Forget(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    Bench::GameOptions game;
    std::string variant;
    CLI::App app{"Prints the figures of the engine and the games, one `name value unit` a line."};
    app.add_option("--game", variant, "measure only this game");
    app.add_flag("--draw", game.draw, "with --game: draw its frames");
    app.add_option("--runs", game.runs, "with --game: runs to play without drawing")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    if (!variant.empty()) {
        game.variant = variant;
        return Bench::BenchGame(game, processStart);
    }

    Bench::BenchCore();
    Bench::BenchPhysics();
    Bench::BenchFramework();
    Bench::BenchRender();
    int failures = 0;
    for (const char* name : kGames) {
        if (!std::filesystem::exists(App::ContentRoot(VANTOREL_CONTENT_DIR) / "variants" / name)) {
            continue;
        }
        for (auto arguments : {std::vector<std::string>{"--game", name, "--runs", std::to_string(game.runs)},
                               std::vector<std::string>{"--game", name, "--draw"}}) {
            failures += RunSelf(std::move(arguments)) != 0;
            if (Engine::Termination::Caught() != 0) {
                return Engine::Termination::ExitStatus();
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
