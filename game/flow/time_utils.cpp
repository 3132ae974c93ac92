/*
 * Turns the engine's UTC clock into whole seconds, and makes countdowns and clock texts from
 * second counts.
 */
#include "game/flow/time_utils.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"

namespace Utils {

int TimeUtils::GetNowSeconds() {
    const double rounded = std::nearbyint(Engine::Time::UtcNow());  // The default rounding mode: half to even.
    return Engine::Math::ToInt(rounded);
}

int TimeUtils::SecondsLeft(int start, int interval) {
    // Summed in 64 bits: a start of 2000000000 plus an interval of 1000000000 would overflow an
    // int.
    const int64_t left = static_cast<int64_t>(start) + interval - GetNowSeconds();
    return static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

std::string TimeUtils::GetTimeString(int sec) {
    const int hours = std::max(sec / 3600, 0);
    // 3725 gives 1 hour, 62 - 60 = 2 minutes and 5 seconds, so "01:02:05".
    const int minutes = std::max(sec / 60 - hours * 60, 0);
    const int seconds = std::max(sec - minutes * 60 - hours * 3600, 0);
    if (hours == 0) {
        return Engine::Format("{0:00}:{1:00}", minutes, seconds);
    }
    return Engine::Format("{0:00}:{1:00}:{2:00}", hours, minutes, seconds);
}

}  // namespace Utils
