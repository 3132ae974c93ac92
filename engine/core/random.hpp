#pragma once
// The one seedable random source. Float ranges include both ends; integer ranges exclude the upper one.

#include <cstdint>

#include "engine/core/math.hpp"

namespace Engine {

/// Until it is seeded, the sequence differs from run to run.
class Random {
public:
    static void Seed(uint64_t seed);
    /// In [min, max]. Equal bounds give min.
    static float Range(float min, float max);
    /// In [min, max). Equal bounds, or max below min, give min.
    static int Range(int min, int max);
    /// In [0, 1].
    static float Value();
    static Vec3 InsideUnitSphere();
    static Vec2 InsideUnitCircle();
    static Vec3 OnUnitSphere();
    static Quat Rotation();
    /// A raw 64-bit draw, for code that needs its own generator seeded from this one.
    static uint64_t Next();
};

}  // namespace Engine
