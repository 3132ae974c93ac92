#pragma once
// The parts of the program that only its start runs: the relocations the loader applies, the static initialisers,
// and the type registration of every class of the forty games (gathered in sections of their own, see
// ENGINE_STARTUP_CODE). Once the start is over their pages are let go: they stay in the file and come back by
// themselves should any of it run again.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

struct StartupCodeReleased {
    size_t bytes = 0;  ///< Whole pages let go.
    /// Where they are, from and to, each a section's whole pages.
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
};

/// Lets go of the pages of the program's start-only sections; harmless to call again or at any time.
StartupCodeReleased ReleaseStartupCode();

}  // namespace Engine
