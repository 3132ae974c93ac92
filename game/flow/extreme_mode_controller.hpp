#pragma once
// TODO(unbuilt): the hard-mode switch; only what the economy calls so far.

#include "engine/core/store.hpp"

class ExtremeModeController {
public:
    /// The hard mode is on (stored "ExtremeMode" is 1).
    static bool IsExtreme() { return Engine::Store::GetInt("ExtremeMode", 0) == 1; }
};
