#pragma once
// What happens to an exception that leaves a callback, routine or task: it is logged with where it happened,
// counted, and ends only that call.

#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

namespace Engine {

/// Logs the exception as an error that names `where`, and counts it.
void ReportUncaught(std::string_view where, std::exception_ptr error);
/// Exceptions reported since the process started.
uint64_t UncaughtCount();
/// Counts from none again, as a process starts; for tests that share one process.
void ResetUncaughtCount();

/// Runs `call`; an exception that leaves it is reported under the text `describe()` gives, built only then.
template <class Call, class Describe>
void Guard(Call&& call, Describe&& describe) {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        ReportUncaught(describe(), std::current_exception());
    }
}

}  // namespace Engine
