/*
 * Lays a smooth curve through way points and resamples it at nearly even spacing, so that equal
 * steps of progress cover nearly equal distances. The constructor pads the points, then takes the
 * resampling and length from a shared list of recent curves or works them out and adds them.
 * GetNonUniformPoint and both GetLength methods read the padded way points, while GetPoint and the
 * searches and directions built on it read the resampled list. Progress 0 is the start and 1 the
 * end; GetPoint goes on in a straight line beyond both.
 */
#include "game/level/hermit_spline.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"

using Engine::Vec3;

ENGINE_TYPE(UniformSpline, Engine::NoBase, FIELDS(linearPoints));
ENGINE_TYPE(HermitSpline, Engine::NoBase, FIELDS(points, length, precision, minY, maxXDeviation, uniformSpline, delta));

namespace {

/// A windowed search walks at most this many samples, whatever window and precision it is given.
constexpr int kMaxSearchSamples = 1 << 20;

// The curve runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape the bend. That is why every
// list of points needs one extra at each end.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (-p0 + p1 * 3 - p2 * 3 + p3) * u3) *
           0.5f;
}

/// `index` into a list of `count`, wrapped round as many times as it takes.
size_t Wrap(int index, int count) {
    // The remainder keeps the sign of index: -1 with a count of 5 stays -1 and becomes 4. The
    // count must not be 0.
    const int wrapped = index % count;
    return static_cast<size_t>(wrapped < 0 ? wrapped + count : wrapped);
}

Vec3 Level(Vec3 v) { return {v.x, 0, v.z}; }

/// A curve's resampling and length, which follow from its stored points and precision alone. A level built again
/// lays the same curves, and each took some twenty thousand points of the curve at every build.
struct Resampled {
    std::vector<Vec3> points;
    uint32_t precisionBits = 0;
    std::vector<Vec3> linearPoints;
    float length = 0;
};

/// The curves of the last levels built: a race path and a lane or two each.
constexpr size_t kResampledKept = 16;

std::mutex& ResampledGuard() {
    // Never destroyed, for the same reason as the list it guards.
    static auto* guard = new std::mutex();
    return *guard;
}

std::deque<Resampled>& ResampledCurves() {
    static auto* curves = new std::deque<Resampled>();  // Levels may be built while the program's statics go.
    return *curves;
}

/// The same points to the bit: a point written differently (even 0 and -0) is another curve.
bool SamePoints(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    // The test for empty lists keeps memcmp from being handed null pointers.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}

}  // namespace

UniformSpline::UniformSpline(const HermitSpline& owner, float precision) : spline(&owner) {
    Initialze(precision);
    // The owner is needed only while resampling. Dropping the pointer keeps copies of this object
    // from pointing at a spline that has moved or gone.
    spline = nullptr;
}

void UniformSpline::Initialze(float precision) {
    // Walks the raw curve in steps ten times finer than the precision. At precision 100 and length
    // 50 the step is 0.001 and the wanted spacing 0.5.
    const float step = 1 / (precision * 10);
    const float segment = spline->GetLength(step) / precision;
    const float segmentSquared = segment * segment;
    auto last = spline->GetNonUniformPoint(0);
    // The start goes in twice, as the extra outer point for CatmullRom; the end is doubled after
    // the loop.
    std::vector<Vec3> list{last, last};
    float s = 0;
    do {
        auto q = spline->GetNonUniformPoint(s);
        while ((q - last).SquaredLength() <= segmentSquared) {
            s += step;
            q = spline->GetNonUniformPoint(s);
            // If all points coincide, the distance and the wanted spacing are both 0 and the inner
            // loop would never end. Passing 4 also ends the outer loop.
            if (s > 4) {
                break;
            }
        }
        list.push_back(q);
        last = q;
    } while (s <= 1);
    list.push_back(last);
    linearPoints = std::move(list);
}

Vec3 UniformSpline::GetPoint(float t) const {
    const int count = static_cast<int>(linearPoints.size());
    if (count < 4) {
        return count == 0 ? Vec3{} : linearPoints.front();  // Nothing was resampled: an empty curve.
    }
    // Ten points make seven sections. At t = 0.5 that is 3.5, so i = 3 and u = 0.5, halfway
    // between points 4 and 5. At t = 1 the cap gives i = 6 and u = 1, which is point 8, the end.
    const int sections = count - 3;
    int i = std::min(static_cast<int>(std::floor(static_cast<float>(sections) * t)), sections - 1);
    if (i < 0) {
        i += count;
    }
    const float u = static_cast<float>(sections) * t - static_cast<float>(i);
    return CatmullRom(linearPoints[Wrap(i, count)], linearPoints[Wrap(i + 1, count)],
                      linearPoints[Wrap(i + 2, count)], linearPoints[Wrap(i + 3, count)], u);
}

int UniformSpline::ControlPointCount() const { return spline ? spline->ControlPointCount() : 0; }

HermitSpline::HermitSpline(std::vector<Vec3>& given, float precision) {
    if (given.size() < 2) {
        return;
    }
    if (given.size() == 2) {
        // The caller's own list grows here: A, B becomes A, B, B.
        given.push_back(given[1]);
    }
    SetSplineParameters(given);
    this->precision = precision;
    points.reserve(given.size() + 2);
    // Doubling the ends makes the curve start and finish on the first and last way points. Three
    // way points become five points with two sections.
    points.push_back(given.front());
    points.insert(points.end(), given.begin(), given.end());
    points.push_back(given.back());
    const uint32_t precisionBits = std::bit_cast<uint32_t>(precision);
    // Held during the resampling as well, so a second thread laying the same curve waits and then
    // finds it ready.
    const std::lock_guard lock(ResampledGuard());
    auto& curves = ResampledCurves();
    const auto kept = std::find_if(curves.begin(), curves.end(), [&](const Resampled& curve) {
        return curve.precisionBits == precisionBits && SamePoints(curve.points, points);
    });
    if (kept != curves.end()) {
        uniformSpline.linearPoints = kept->linearPoints;
        length = kept->length;
    } else {
        // Reads this spline's points, so they must be filled in by now.
        uniformSpline = UniformSpline(*this, precision);
        length = GetLength(1 / precision);
        if (curves.size() == kResampledKept) {
            // The oldest entry goes; finding a curve again does not renew its place.
            curves.pop_front();
        }
        curves.push_back({points, precisionBits, uniformSpline.linearPoints, length});
    }
    // Way points that all coincide give no length: the progress then stands still rather than jumping to infinity.
    delta = length > 0 ? 1 / length : 0;
}

void HermitSpline::SetSplineParameters(const std::vector<Vec3>& given) {
    for (const auto& p : given) {
        minY = std::min(minY, p.y);
    }
    // Restarts for the given points, while minY can only sink from the value it holds. For x
    // values 2, 5 and -3 the result is 5, the distance from 2 to -3.
    maxXDeviation = std::numeric_limits<float>::lowest();
    for (const auto& p : given) {
        maxXDeviation = std::max(maxXDeviation, std::abs(p.x - given.front().x));
    }
}

Vec3 HermitSpline::GetPoint(float t, float step) const {
    if (t < 0) {
        const auto start = uniformSpline.GetPoint(0);
        // Extends the line through the first two samples. At t = -0.02 and step 0.001 the small
        // difference is taken 20 times. The offset stays in movement even though the method is
        // const, and a t within the curve leaves it unchanged.
        movement = (start - uniformSpline.GetPoint(step)) * (std::abs(t) / step);
        return start + movement;
    }
    if (t > 1) {
        const auto end = uniformSpline.GetPoint(1);
        movement = (end - uniformSpline.GetPoint(1 - step)) * ((t - 1) / step);
        return end + movement;
    }
    return uniformSpline.GetPoint(t);
}

// Looks forward from progress over dist units of length and returns the nearest sample's progress.
// With length 200, dist 10 and precision 2, the window is 0.05 and the step 0.0025, about 21
// samples half a unit apart. A negative or NaN window gives 0.
float HermitSpline::FindProgress(Vec3 worldPoint, float progress, float dist, bool eachDimension,
                                 float precision) const {
    const float step = delta / precision;
    const float len = delta * dist;
    if (!(len >= 0)) {
        return 0;
    }
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(len)) {
        return progress;  // An empty curve or no step: the search could never move on.
    }
    // Without eachDimension both sides lose their height, so a vehicle in the air is matched by
    // its place over the ground.
    const auto target = eachDimension ? worldPoint : Level(worldPoint);
    float bestDistance = std::numeric_limits<float>::max();
    float best = 0;
    float i = 0;
    for (int samples = 0; samples < kMaxSearchSamples; ++samples) {
        const auto p = GetPoint(progress + i, 0.001f);
        const float distance = ((eachDimension ? p : Level(p)) - target).SquaredLength();
        // The strict comparison keeps the earliest of equally near samples.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = progress + i;
        }
        const float next = i + step;
        // A step too small to change i in float would repeat the same sample, so the search ends
        // there; the negated test also stops on NaN.
        if (next == i || !(next <= len)) {
            break;
        }
        i = next;
    }
    return best;
}

float HermitSpline::FindProgress(Vec3 worldPoint, float precision) const {
    const float n = 2 * length * precision;
    if (!(n > 0) || !std::isfinite(n)) {
        return 0;
    }
    float bestDistance = std::numeric_limits<float>::max();
    float best = 0;
    for (float c = -n; c <= n; c += 1) {
        // Runs from -2 to 2, so a point before the start or past the end is matched on the
        // straight extensions and the result may lie outside 0 to 1. With length 100 and precision
        // 1, n is 200 and the samples are 0.01 apart.
        const float t = 2 * c / n;
        const float distance = (GetPoint(t, 0.001f) - worldPoint).SquaredLength();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = t;
        }
    }
    return best;
}

HermitSpline::Point HermitSpline::FindClosest(Vec3 worldPoint, float precision) const {
    // The number of samples does not depend on the length: precision 1 tries 1025 points from 0 to
    // 1, never the extensions. A precision that is not positive and finite returns a default
    // Point.
    const float n = 1024 * precision;
    Point best;
    if (!(n > 0) || !std::isfinite(n)) {
        return best;
    }
    float bestDistance = std::numeric_limits<float>::max();
    for (float k = 0; k <= n; k += 1) {
        const float t = k / n;
        const auto p = GetPoint(t, 0.001f);
        const float distance = (p - worldPoint).SquaredLength();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = Point(p, t);
        }
    }
    return best;
}

Vec3 HermitSpline::GetForward(float t, float step) const {
    // Near the start the pair of samples moves forward instead of reaching before 0, and still
    // spans two steps: at t = 0 and step 0.001 they are 0 and 0.002.
    const bool atStart = t - step < 0;
    const auto a = GetPoint(atStart ? t : t - step, 0.001f);
    const auto b = GetPoint(atStart ? t + 2 * step : t + step, 0.001f);
    return (b - a).Normalized();
}

Vec3 HermitSpline::GetRight(float t) const {
    const auto f = GetForward(t, 0.001f);
    // Forward turned a quarter about the vertical, with its height dropped so that right stays
    // level: (0, 0, 1) gives (1, 0, 0).
    return Vec3{f.z, 0, -f.x}.Normalized();
}

Vec3 HermitSpline::GetUp(float t) const {
    const auto d = (GetPoint(t + 0.001f, 0.001f) - GetPoint(t - 0.001f, 0.001f)).Normalized();
    const auto r = GetRight(t);
    // The cross product of direction and right; (0, 0, 1) and (1, 0, 0) give (0, 1, 0). The order
    // matters, since swapping them would point down.
    return {d.y * r.z - d.z * r.y, d.z * r.x - d.x * r.z, d.x * r.y - d.y * r.x};
}

std::vector<Vec3> HermitSpline::GetPoints(float p, float delta, int counter) const {
    std::vector<Vec3> result;
    // The parameter delta hides the member of that name: here it is the caller's step in progress.
    for (int k = 0; k < counter; ++k, p += delta) {
        result.push_back(GetPoint(p, 0.001f));
    }
    return result;
}

std::vector<Vec3> HermitSpline::GetLefts(float p, float delta, int counter) const {
    std::vector<Vec3> result;
    for (int k = 0; k < counter; ++k, p += delta) {
        result.push_back(GetLeft(p));
    }
    return result;
}

Vec3 HermitSpline::GetPointBy(float distance) const {
    // At length 50 a distance of 10 is progress 0.2. A curve without length would divide by zero,
    // so its first point answers for every distance.
    return length > 0 ? uniformSpline.GetPoint(distance / length) : FirstPoint();
}

float HermitSpline::GetLength(float step) const {
    auto previous = GetNonUniformPoint(0);
    float sum = 0;
    for (float t = 0; t < 1; t += step) {
        const auto p = GetNonUniformPoint(t);
        // Adds straight chords, so a smaller step follows the bends more closely. The first round
        // adds 0.
        sum += (p - previous).Length();
        previous = p;
    }
    return sum;
}

// Here start and end are parameters of the raw curve, not the even progress that GetPoint takes.
float HermitSpline::GetLength(float start, float end, float step) const {
    auto previous = GetNonUniformPoint(start);
    float sum = 0;
    for (float t = start; t <= end; t += step) {
        const auto p = GetNonUniformPoint(t);
        sum += (p - previous).Length();
        previous = p;
    }
    return sum;
}

Vec3 HermitSpline::GetNonUniformPoint(float t) const {
    if (points.size() > 3) {
        return Hermite(t);
    }
    Engine::Console::Error("not enough points");
    return {};
}

Vec3 HermitSpline::Hermite(float t) const {
    const int n = ControlPointCount();
    const float s = static_cast<float>(n - 3) * t;
    // Each section gets an equal share of t however long it is, which is why the raw curve moves
    // unevenly. With five points, t = 0.5 is exactly the middle one. Past t = 1 the last section
    // simply goes on, and the resampling steps into that stretch before it stops.
    const int a = std::min(static_cast<int>(std::floor(s)), n - 4);
    return CatmullRom(GetPointByIndex(a), GetPointByIndex(a + 1), GetPointByIndex(a + 2), GetPointByIndex(a + 3),
                      s - static_cast<float>(a));
}

Vec3 HermitSpline::GetPointByIndex(int i) const {
    const int n = ControlPointCount();
    return n == 0 ? Vec3{} : points[Wrap(i, n)];
}

HermitSpline HermitSpline::GetReverse() const {
    // The padded list is reversed and the constructor pads it again, so five points become seven.
    std::vector<Vec3> reversed(points.rbegin(), points.rend());
    return HermitSpline(reversed, precision);
}

Vec3 HermitSpline::Interpolate(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) { return CatmullRom(a, b, c, d, t); }

float HermitSpline::CubicInterpolate(float y0, float y1, float y2, float y3, float mu) {
    // Gives y1 at mu = 0 and y2 at mu = 1. The slope at y1 is y2 - y0, twice that of CatmullRom,
    // so the two do not trace the same curve.
    const float a0 = y3 - y2 - y0 + y1;
    const float a1 = y0 - y1 - a0;
    const float a2 = y2 - y0;
    const float a3 = y1;
    return a0 * mu * mu * mu + a1 * mu * mu + a2 * mu + a3;
}

// Treats all the points as controls of one Bezier curve, so the result meets the first and last
// but is only drawn towards the others. Four points at smoothness 3 give 12; a smoothness below 1
// counts as 1.
std::vector<Vec3> SplineUtility::MakeSmoothCurve(const std::vector<Vec3>& arrayToSmooth, float smoothness) {
    smoothness = std::max(smoothness, 1.0f);
    const int n = static_cast<int>(std::nearbyint(static_cast<float>(arrayToSmooth.size()) * smoothness));
    std::vector<Vec3> curve;
    curve.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const float t = n == 1 ? 0 : std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f);
        auto work = arrayToSmooth;
        // Each round blends neighbours until one value is left: 0, 10, 20 at t = 0.5 become 5, 15
        // and then 10. An empty input makes n zero, so size() - 1 is never reached with nothing in
        // the list.
        for (size_t j = work.size() - 1; j > 0; --j) {
            for (size_t k = 0; k < j; ++k) {
                work[k] = work[k] * (1 - t) + work[k + 1] * t;
            }
        }
        curve.push_back(work.front());
    }
    return curve;
}
