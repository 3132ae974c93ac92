#pragma once
// Runs a playthrough script against the real game on a virtual clock of 1/60 s a frame, as fast as it can.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/playtest/driver.hpp"
#include "tools/playtest/script.hpp"

namespace Engine {
class VirtualClock;
}

namespace Playtest {

struct Options {
    std::string variant = "Marvesh";
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    double now = 1767225600.0;  ///< UTC seconds at the first frame: 2026-01-01, so that runs repeat.
    bool draw = false;
    int width = 540;
    int height = 960;
    std::filesystem::path report;
    std::filesystem::path script;
};

/// The outcome of a run. `failure` is empty when every command held and nothing was left uncaught.
struct Result {
    std::string failure;
    int64_t frames = 0;
};

class Runner {
public:
    Runner(const Options& options, Engine::VirtualClock& clock, Driver& driver);

    /// Runs the commands in order; stops at the first that fails.
    Result Run(const std::vector<Command>& commands);
    /// Writes the JSON report of the run so far.
    void WriteReport(const std::filesystem::path& file) const;

private:
    void Execute(const Command& command);
    void Frame();
    void RunFor(double seconds);
    void Tap(const Command& command, bool required);
    void Expect(const Command& command);
    void Monkey(const Command& command);
    [[noreturn]] void Fail(const Command& command, const std::string& message) const;

    const Options& options_;
    Engine::VirtualClock& clock_;
    Driver& driver_;
    uint64_t monkeyState_;
    int64_t frames_ = 0;
    std::vector<double> frameMs_;
    uint64_t uncaughtBefore_ = 0;
};

/// FNV-1a over the path, position and rotation of every object, in hierarchy order.
uint64_t StateHash();

}  // namespace Playtest
