#pragma once
// Named stopwatches for timing code by hand; each result is written to the log. Wall-clock time, one thread at a
// time.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantorel::Diagnostics {

class Performance {
public:
    static constexpr const char* Preamble = "Performance:";

    /// Starts the key's stopwatch, from zero again when it ran before.
    static void StartExecution(const std::string& key);
    /// Stops it and logs how long it ran.
    static void EndExecution(const std::string& key);
    /// In 100-nanosecond ticks.
    static bool TryGetExecutionTimeTicks(const std::string& key, int64_t& ticks);
    static bool TryGetExecutionTimeSeconds(const std::string& key, float& seconds);
    static void BeginProfilerSample(std::string_view /*sampleName*/) {}
    static void EndProfilerSample() {}
};

}  // namespace Vantorel::Diagnostics
