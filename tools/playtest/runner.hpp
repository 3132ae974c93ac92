#pragma once
// Runs a playthrough script against the real game on a virtual clock of 1/60 s a frame, as fast as it can.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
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
    bool skipShots = false;  ///< `shot` does nothing: for many runs of a script, where only the outcome counts.
    int width = 540;
    int height = 960;
    std::filesystem::path report;
    std::filesystem::path script;
    /// Kill the process at the end of this frame (0: never), as a phone's system or a flat battery would.
    int64_t killAtFrame = 0;
    /// Append the whole store here after every frame that changed it, one line a frame.
    std::filesystem::path trace;
};

/// The outcome of a run. `failure` is empty when every command held and nothing was left uncaught.
struct Result {
    std::string failure;
    int64_t frames = 0;
    bool ended = false;  ///< Asked to end from outside, between two frames.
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
    void SetRemoteValue(const std::string& key, const std::string& value) const;
    void Monkey(const Command& command);
    void Recover(const Command& command);
    /// Taps the first of these that can be tapped; returns its name, or null.
    const char* TapFirstShown(std::initializer_list<const char*> names);
    bool AnyShown(std::initializer_list<const char*> names);
    bool AnyTappable(std::initializer_list<const char*> names);
    void Away(double seconds);
    void Trace();
    void SettleExchanges();
    [[noreturn]] void Fail(const Command& command, const std::string& message) const;

    const Options& options_;
    Engine::VirtualClock& clock_;
    Driver& driver_;
    uint64_t monkeyState_;
    uint64_t NextRandom();
    std::vector<std::pair<std::string, std::string>> traced_;
    int64_t frames_ = 0;
    std::vector<double> frameMs_;
    uint64_t uncaughtBefore_ = 0;
};

/// One line of a store trace: the frame, then each key and value, tab-separated, with tabs, line ends and
/// backslashes escaped.
std::string TraceLine(int64_t frame, const std::vector<std::pair<std::string, std::string>>& values);
/// Reads a line back; false when it is not one.
bool ParseTraceLine(const std::string& line, int64_t& frame, std::vector<std::pair<std::string, std::string>>& values);

/// FNV-1a over the path, position and rotation of every object, in hierarchy order.
uint64_t StateHash();

}  // namespace Playtest
