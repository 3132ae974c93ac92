#pragma once
// The smooth curve that race roads and traffic lanes are laid along.

#include <vector>

#include "engine/core/math.hpp"

class HermitSpline;

/// The curve resampled at equal distances, so that its parameter grows with the distance travelled.
class UniformSpline {
public:
    /// The start point twice, then points about length / precision apart, the last of them twice.
    std::vector<Engine::Vec3> linearPoints;
    /// The spline being resampled; set only while the resampling is built.
    const HermitSpline* spline = nullptr;

    UniformSpline() = default;
    UniformSpline(const HermitSpline& spline, float precision);

    /// Fills `linearPoints` with `precision` equal-length pieces of the owning spline.
    void Initialze(float precision);
    /// The point at `t`, 0..1 along the resampled curve.
    Engine::Vec3 GetPoint(float t) const;
    /// The owning spline's stored point count, while the back reference is set; 0 otherwise.
    int ControlPointCount() const;
};

/// A smooth path through way points, walked by a progress that is 0 at the first point, 1 at the last and grows
/// with the distance travelled; past either end it goes on in a straight line. Built once when its level loads.
class HermitSpline {
public:
    /// A place on the curve and its progress.
    struct Point {
        Engine::Vec3 point;
        float progress = 0;
        Point() = default;
        Point(Engine::Vec3 point, float progress) : point(point), progress(progress) {}
    };

    /// The given points with the first in front once more and the last at the end once more.
    std::vector<Engine::Vec3> points;
    float length = 0;            ///< Metres along the curve through the stored points.
    float precision = 1000;      ///< Equal-length pieces of the resampling.
    float minY = -20;            ///< Metres: the lower of -20 and the lowest given point.
    float maxXDeviation = 0;     ///< Metres: the farthest a given point lies sideways of the first one.
    UniformSpline uniformSpline;
    float delta = 0;             ///< Progress per metre, 1 / length.
    /// The offset of the latest straight continuation past an end; a scratch value of the queries.
    mutable Engine::Vec3 movement;

    HermitSpline() = default;
    /// Builds the curve through `given`, which needs two points or more; two points are stored as A, A, B, B, B
    /// (and `given` gains the second B), so such a curve overshoots B: lay three points or more.
    HermitSpline(std::vector<Engine::Vec3>& given, float precision);
    HermitSpline(std::vector<Engine::Vec3>&& given, float precision) : HermitSpline(given, precision) {}

    /// The point at progress `t`; outside 0..1 on the straight line through the chord of `step` at that end.
    Engine::Vec3 GetPoint(float t, float step = 0.001f) const;
    /// The progress of the sample nearest `worldPoint` from `progress` up to `dist` metres ahead, `precision`
    /// samples a metre, by 3D distance or (when `eachDimension` is false) by horizontal distance.
    float FindProgress(Engine::Vec3 worldPoint, float progress, float dist, bool eachDimension, float precision) const;
    /// The progress nearest `worldPoint` over -2..2, `precision` samples a metre.
    float FindProgress(Engine::Vec3 worldPoint, float precision) const;
    /// The nearest place over 0..1, in 1024 × `precision` steps.
    Point FindClosest(Engine::Vec3 worldPoint, float precision) const;

    // The travel frame: unit vectors, zero where the curve gives no direction. Right is always level.
    Engine::Vec3 GetForward(float t, float step = 0.001f) const;
    Engine::Vec3 GetBackward(float t) const { return -GetForward(t, 0.001f); }
    Engine::Vec3 GetRight(float t) const;
    Engine::Vec3 GetLeft(float t) const { return -GetRight(t); }
    Engine::Vec3 GetUp(float t) const;
    Engine::Vec3 GetDown(float t) const { return -GetUp(t); }

    /// `counter` points from progress `p`, `delta` apart.
    std::vector<Engine::Vec3> GetPoints(float p, float delta, int counter) const;
    /// The left vectors at the same progresses as `GetPoints`.
    std::vector<Engine::Vec3> GetLefts(float p, float delta, int counter) const;
    /// The resampled curve `distance` metres from the start, without the straight continuation.
    Engine::Vec3 GetPointBy(float distance) const;
    /// The progress `distance` metres on from `p`.
    float FollowDistance(float p, float distance) const { return p + delta * distance; }

    /// Metres along the curve through the stored points, summed over chords of `step`.
    float GetLength(float step) const;
    float GetLength(float start, float end, float step) const;

    /// The curve through the stored points, equal parameter steps per segment.
    Engine::Vec3 GetNonUniformPoint(float t) const;
    Engine::Vec3 Hermite(float t) const;
    /// The stored point `i`, wrapped round the stored count.
    Engine::Vec3 GetPointByIndex(int i) const;
    Engine::Vec3 GetControlPoint(int index) const { return points.at(static_cast<size_t>(index)); }
    Engine::Vec3 FirstPoint() const { return points.empty() ? Engine::Vec3{} : points.front(); }
    Engine::Vec3 LastPoint() const { return points.empty() ? Engine::Vec3{} : points.back(); }
    int ControlPointCount() const { return static_cast<int>(points.size()); }

    /// Lowers `minY` to the lowest of `given` and measures `maxXDeviation` over it.
    void SetSplineParameters(const std::vector<Engine::Vec3>& given);
    /// A new spline through the stored points in reverse order.
    HermitSpline GetReverse() const;

    /// The Catmull-Rom point between `b` and `c` at `t`.
    static Engine::Vec3 Interpolate(Engine::Vec3 a, Engine::Vec3 b, Engine::Vec3 c, Engine::Vec3 d, float t);
    static float CubicInterpolate(float y0, float y1, float y2, float y3, float mu);
};

/// Polyline smoothing for authoring.
class SplineUtility {
public:
    /// A Bézier curve of about count × `smoothness` points over `arrayToSmooth` (one point or more).
    static std::vector<Engine::Vec3> MakeSmoothCurve(const std::vector<Engine::Vec3>& arrayToSmooth, float smoothness);
};
