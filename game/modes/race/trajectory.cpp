/*
 * Turns the race path's way points into a dense line raised above the road and shows the stretch
 * that starts at the node nearest the vehicle. Initialize builds the nodes; after that, each frame
 * with a vehicle searches around the last nearest node, redraws only if the nearest one changed,
 * and eases the line colours. nearestNodeIndex is both the result of one search and the centre of
 * the next, so Follow relies on being called often as the vehicle moves.
 */
#include "game/modes/race/trajectory.hpp"

#include "engine/core/curve.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/race_path.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_ENUM(TrajectoryTag, AltSkin, SkipAngleRating);
ENGINE_TYPE(TrajectoryDataUnit, Engine::NoBase, FIELDS(tag, startNode, endNode));
ENGINE_TYPE(Trajectory, Engine::Component,
            FIELDS(lineRenderer, lineSegmentSize, maxVisibleSegments, pathCheckNodeAhead, pathCheckNodeBehind,
                   matNormalColor, altLineRenderer, altMatNormalColor, useAltSkin, altSkinData));

namespace {

constexpr float kRaise = 1;        ///< Metres the line floats above the path.
constexpr float kColourRate = 15;  ///< Per second.

/// A curve through the values at times 0, 1, 2... with each inner key's tangent the mean of its two slopes.
Engine::Curve SmoothCurve(const std::vector<float>& values) {
    std::vector<Engine::Keyframe> keys(values.size());
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        // The first key has no slope behind it and borrows the one ahead; the last key does the
        // reverse, and a single value gets 0. For values 0, 2, 6 the slopes are 2 and 4, which
        // gives tangents 2, 3 and 4.
        const float in = i > 0 ? values[i] - values[i - 1] : (n > 1 ? values[1] - values[0] : 0);
        const float out = i + 1 < n ? values[i + 1] - values[i] : in;
        const float tangent = (in + out) * 0.5f;
        keys[i] = Engine::Keyframe{static_cast<float>(i), values[i], tangent, tangent};
    }
    return Engine::Curve(std::move(keys));
}

Engine::Color Ease(Engine::Color current, Engine::Color target, float k) {
    return Engine::Color::LerpUnclamped(current, target, k);
}

}  // namespace

std::vector<Engine::Vec3> LineSmoother::SmoothLine(const std::vector<Engine::Vec3>& points, float segmentSize) {
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<float> zs;
    for (const auto& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        zs.push_back(p.z);
    }
    // Each axis gets its own curve over the same time scale, where time i is way point i.
    // Evaluating all three at one time gives a point between two way points.
    const Engine::Curve x = SmoothCurve(xs);
    const Engine::Curve y = SmoothCurve(ys);
    const Engine::Curve z = SmoothCurve(zs);
    std::vector<Engine::Vec3> result;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        result.push_back(points[i]);
        if (i + 1 >= n) {
            break;
        }
        const float quotient = Engine::Vec3::Distance(points[i], points[i + 1]) / segmentSize;
        // A segment size of 0 makes the quotient infinite or NaN, and converting that to int is
        // undefined. Such a span keeps its end points and gets no nodes between.
        if (!std::isfinite(quotient)) {
            continue;
        }
        // The count is rounded down, so a span of 1 with size 0.3 gives 3 segments and two extra
        // nodes, at i + 1/3 and i + 2/3. A span shorter than two segments gets none.
        const int segments = static_cast<int>(quotient);
        for (int s = 1; s < segments; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(segments) + static_cast<float>(i);
            result.emplace_back(x.Evaluate(t), y.Evaluate(t), z.Evaluate(t));
        }
    }
    return result;
}

void Trajectory::OnStart() {
    if (RacePath::Ins) {
        Initialize(RacePath::Ins->wayPoints);
    }
}

void Trajectory::Initialize(const std::vector<Engine::Vec3>& wayPoints) {
    currentColor = matNormalColor;
    std::vector<Engine::Vec3> raised = wayPoints;
    for (auto& p : raised) {
        p.y += kRaise;
    }
    nearestNodeIndex = 0;
    nodes = LineSmoother::SmoothLine(raised, lineSegmentSize);
    nodeCount = static_cast<int>(nodes.size());
    if (lineRenderer) {
        lineRenderer->SetPositionCount(nodeCount);
    }
}

void Trajectory::OnFrame() {
    const auto* roster = NewCarCounterManager::Instance();
    const auto* vehicle = roster ? roster->CarScript() : nullptr;
    if (vehicle) {
        Follow(vehicle->transform().Position());
    }
}

void Trajectory::Follow(Engine::Vec3 position) {
    playerPos = position;
    const int nearest = FindNearestNode();
    if (nearest != nearestNodeIndex) {
        nearestNodeIndex = nearest;
        Redraw();
    }
    EaseColours();
}

int Trajectory::FindNearestNode() const {
    // The window is clamped to the node list. With the last nearest node at 50 of 200 and the
    // default reach, nodes 45 to 61 are tested. It starts no lower than 1 because node 0 is always
    // compared as the seed below.
    int first = std::min(std::max(nearestNodeIndex - pathCheckNodeBehind, 1), nodeCount);
    int last = std::max(std::min(nearestNodeIndex + pathCheckNodeAhead, nodeCount), 0);
    if (first >= last || nodes.empty()) {
        return 0;
    }
    float best = Engine::Vec3::Distance(playerPos, nodes[0]);
    int result = 0;
    for (int i = first; i < last; ++i) {
        const float d = Engine::Vec3::Distance(playerPos, nodes[i]);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

void Trajectory::Redraw() {
    const int k = std::min(nodeCount - nearestNodeIndex, maxVisibleSegments);
    // Near the end of the path the window shrinks: from node 190 of 200, with a limit of 20, only
    // 10 nodes are copied.
    std::vector<Engine::Vec3> visible(nodes.begin() + nearestNodeIndex, nodes.begin() + nearestNodeIndex + k);
    std::vector<Engine::Vec3> alt;
    if (useAltSkin) {
        for (int i = 0; i < k; ++i) {
            const int index = nearestNodeIndex + i;
            for (const auto& unit : altSkinData) {
                // Spans are given in smoothed node indices, not way points, so changing
                // lineSegmentSize moves every authored span along the road.
                if (unit.startNode <= index && index <= unit.endNode) {
                    alt.push_back(nodes[index]);
                }
            }
        }
    }
    if (lineRenderer) {
        lineRenderer->SetPositions(std::move(visible));
    }
    // The list is handed over even when empty, so the second line loses its old points once the
    // window has left the last span.
    if (altLineRenderer) {
        altLineRenderer->SetPositions(std::move(alt));
    }
}

void Trajectory::EaseColours() {
    // Clamping is needed because Ease does not clamp: a long frame would otherwise overshoot the
    // target colour. At 60 frames a second k is 15 / 60 = 0.25, a quarter of the remaining
    // difference per frame.
    const float k = Engine::Math::Clamp01(Engine::Time::Delta() * kColourRate);
    currentColor = Ease(currentColor, matNormalColor, k);
    // This colour starts fully transparent, so the second line fades in, while Initialize sets the
    // first one straight to its normal colour.
    altCurrentColor = Ease(altCurrentColor, altMatNormalColor, k);
    if (lineRenderer) {
        lineRenderer->startColor = currentColor;
        lineRenderer->endColor = currentColor;
    }
    if (altLineRenderer) {
        altLineRenderer->startColor = altCurrentColor;
        altLineRenderer->endColor = altCurrentColor;
    }
}
