#pragma once
// The short slow motion of a rider's big moment, and clip speeds that keep their real-time pace in slow motion.

#include "engine/core/routine.hpp"

namespace RiderSlowMotion {

/// Brings the time scale down to `floor` within a few frames, holds it `holdSeconds` of real time, then brings it
/// back to 1. It marks the scene as having had its slow motion, so that no bone injury slows time again.
Engine::Routine Play(float holdSeconds, float floor);

/// `speed` divided by the time scale, so that a clip keeps its pace in slow motion; undivided while time is stopped.
float RealTimeSpeed(float speed);

}  // namespace RiderSlowMotion
