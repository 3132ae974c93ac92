#pragma once
// The game's own figures, measured in a process of their own (the game's state is the process's).

#include <chrono>
#include <string>

namespace Bench {

struct GameOptions {
    std::string variant = "Marvesh";
    bool draw = false;
    int runs = 200;
};

/// Plays the variant from its start through `runs` runs and prints its figures; non-zero when it got stuck.
int BenchGame(const GameOptions& options, std::chrono::steady_clock::time_point processStart);

}  // namespace Bench
