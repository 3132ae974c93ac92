#pragma once
// The game's own figures, measured in a process of their own (the game's state is the process's).

#include <chrono>
#include <string>
#include <vector>

namespace Bench {

/// Runs a game plays when none are asked for: enough for the memory's hold over many runs without drawing, and a
/// few minutes with it.
inline constexpr int kUndrawnRuns = 200;
inline constexpr int kDrawnRuns = 3;

struct GameOptions {
    std::string variant = "Marvesh";
    bool draw = false;
    int runs = kUndrawnRuns;
};

/// The delivery games, measured driving a ten-railcar train round their levels instead of whole runs.
bool IsDeliveryGame(const std::string& variant);

/// The names of the figures that `BenchGame` prints with these options.
std::vector<std::string> GameFigures(const GameOptions& options);

/// Plays the variant from its start through `runs` runs and prints its figures; non-zero when it got stuck.
int BenchGame(const GameOptions& options, std::chrono::steady_clock::time_point processStart);

}  // namespace Bench
