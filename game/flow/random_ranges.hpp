#pragma once
// Authored random ranges: a component carries one as a setting ("spin between these") and draws from it.

#include <span>
#include <vector>

#include "engine/core/math.hpp"

struct RandomVector2 {
    Engine::Vec2 minRange{0, 0};
    Engine::Vec2 maxRange{1, 1};

    /// Per component between the two ends, both included.
    Engine::Vec2 Range() const;
};

struct RandomVector3 {
    Engine::Vec3 minRange{0, 0, 0};
    Engine::Vec3 maxRange{1, 1, 1};

    Engine::Vec3 Range() const;
};

/// One of several ranges, picked at random on each draw.
struct RandomListVector3 {
    std::vector<RandomVector3> randoms;

    RandomListVector3() = default;
    explicit RandomListVector3(std::span<const RandomVector3> ranges) : randoms(ranges.begin(), ranges.end()) {}

    bool CanUse() const { return !randoms.empty(); }
    /// Zero, without a draw, when the list is empty.
    Engine::Vec3 Range() const;
};
