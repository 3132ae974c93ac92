/*
 * Keeps one stopwatch for each key in a table made on first use, and reports through the log.
 * StartExecution creates or resets the entry, and EndExecution stops it but leaves it in the
 * table, so the time can be read afterwards as well as during a run. Asking for a key that was
 * never started writes a message and changes no stopwatch. The table has no lock.
 */
#include "framework/foundation/performance.hpp"

#include <chrono>
#include <map>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::Diagnostics {
namespace {

struct Stopwatch {
    using Clock = std::chrono::steady_clock;
    Clock::time_point started;
    Clock::duration elapsed{};
    bool running = false;

    int64_t Ticks() const {
        const auto total = running ? elapsed + (Clock::now() - started) : elapsed;
        // One tick is 100 nanoseconds and the remainder is dropped: 1,250 ns are 12 ticks.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(total).count() / 100;
    }
};

std::map<std::string, Stopwatch>& Executions() {
    static std::map<std::string, Stopwatch> executions;
    return executions;
}

template <class... Args>
void Write(const char* format, Args&&... args) {
    // Timing may start before the log exists; the message then goes to the engine's console.
    if (Log::IsCreated()) {
        Log::InfoFormat(format, std::forward<Args>(args)...);
    } else {
        Engine::Console::Info(std::string_view(Engine::Format(Engine::Culture::Invariant(), format, args...)));
    }
}

}  // namespace

void Performance::StartExecution(const std::string& key) {
    auto& watch = Executions()[key];
    watch.elapsed = {};
    watch.started = Stopwatch::Clock::now();
    watch.running = true;
}

void Performance::EndExecution(const std::string& key) {
    const auto found = Executions().find(key);
    if (found == Executions().end()) {
        Write("{0} The key \"{1}\" not being currently measured. ignoring", Preamble, key);
        return;
    }
    auto& watch = found->second;
    // Ending a stopped key again adds nothing and logs the same time once more.
    if (watch.running) {
        watch.elapsed += Stopwatch::Clock::now() - watch.started;
        watch.running = false;
    }
    const int64_t ticks = watch.Ticks();
    // A millisecond is 10,000 ticks and the division drops the fraction, so 25,999 ticks show as 2
    // ms.
    Write("{0} Execution of \"{1}\" took {2} ms ({3} ticks)", Preamble, key, static_cast<int32_t>(ticks / 10000),
          ticks);
}

bool Performance::TryGetExecutionTimeTicks(const std::string& key, int64_t& ticks) {
    const auto found = Executions().find(key);
    if (found == Executions().end()) {
        Write("{0} The key \"{1}\" has not been measured", Preamble, key);
        ticks = 0;
        return false;
    }
    ticks = found->second.Ticks();
    return true;
}

bool Performance::TryGetExecutionTimeSeconds(const std::string& key, float& seconds) {
    int64_t ticks = 0;
    const bool found = TryGetExecutionTimeTicks(key, ticks);
    // A failed lookup has set ticks to 0, so seconds is 0 as well. Otherwise 15,000,000 ticks give
    // 1.5.
    seconds = static_cast<float>(static_cast<double>(ticks) / 1e7);
    return found;
}

}  // namespace Vantorel::Diagnostics
