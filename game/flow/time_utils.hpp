#pragma once
// The wall clock as whole seconds, and durations as clock texts for timers ("01:02:05", "00:59").

#include <string>

namespace Utils {

class TimeUtils {
public:
    /// UTC seconds since 1970-01-01 00:00, rounded half to even; saturates past 2038-01-19.
    static int GetNowSeconds();
    /// "mm:ss" below an hour, else "hh:mm:ss"; a negative duration reads 00:00.
    static std::string GetTimeString(int sec);
    /// Seconds from now to `interval` seconds after the UTC second `start`, negative once that has passed; saturates,
    /// so that a stored start far off in either direction never wraps around.
    static int SecondsLeft(int start, int interval);
};

}  // namespace Utils
