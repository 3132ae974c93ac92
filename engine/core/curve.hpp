#pragma once
// A value over time drawn as Hermite segments between keys: throttle response, fall-off, easing of a tween.
// Before the first key the curve holds the first value, after the last key the last one.

#include <vector>

namespace Engine {

/// One point of a curve. Tangents are slopes: value units per time unit. An infinite tangent on either side of a
/// segment makes the segment a step that holds the earlier key's value.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    /// Sorted by time. Authored data may fill it directly; `SetKeys` sorts.
    std::vector<Keyframe> keys;

    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    /// The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    /// Inserts a key in time order and returns its index, or -1 when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    /// Index out of range is ignored.
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys.size()); }

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// The same value between two times.
    static Curve Constant(float timeStart, float timeEnd, float value);
    /// Flat at both ends, smooth in between.
    static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    bool operator==(const Curve&) const = default;
};

}  // namespace Engine
