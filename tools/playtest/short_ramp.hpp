#pragma once
// A line a player draws on the drawn-ramp game's panel when the prepared one ends a run without a result page.

#include "engine/core/math.hpp"

namespace Playtest {

/// A short ramp straight down from the tower and out, in fractions of the screen, the pen resting at the tower's
/// top: it clears the river of the second level, where the prepared line drops the car into the water and the
/// level starts again without a result page. Drawn a segment every few frames, as a finger would.
inline constexpr Engine::Vec2 kShortRamp[] = {{0.097f, 0.681f}, {0.13f, 0.66f}, {0.16f, 0.64f},  {0.19f, 0.62f},
                                              {0.22f, 0.60f},   {0.25f, 0.58f}, {0.28f, 0.56f},  {0.31f, 0.555f},
                                              {0.34f, 0.55f},   {0.37f, 0.55f}, {0.40f, 0.555f}, {0.43f, 0.56f}};

}  // namespace Playtest
