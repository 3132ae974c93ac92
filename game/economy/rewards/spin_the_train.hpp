#pragma once
// TODO(unbuilt): the delivery games' daily wheel; only what the reminders read so far.

#include "game/flow/scene_singleton.hpp"

/// The daily wheel of the delivery games.
class SpinTheTrain : public SceneSingleton<SpinTheTrain> {
public:
    bool wasUsedToday = false;
    /// The stored date of its last use is today.
    bool WasUsedToday() const { return wasUsedToday; }
};
