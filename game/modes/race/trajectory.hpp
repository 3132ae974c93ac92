#pragma once
// The guide line drawn ahead of the player's vehicle along the race path.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class LineRenderer;
}  // namespace Engine

enum class TrajectoryTag : int32_t { AltSkin = 0, SkipAngleRating = 1 };

/// A span of smoothed path nodes, both ends included, drawn by the second line.
struct TrajectoryDataUnit {
    TrajectoryTag tag = TrajectoryTag::AltSkin;
    int startNode = 0;
    int endNode = 0;
};

/// Turns a few way points into a dense, smooth line through all of them.
class LineSmoother {
public:
    static std::vector<Engine::Vec3> SmoothLine(const std::vector<Engine::Vec3>& points, float segmentSize);
};

/// Draws the next stretch of the race path ahead of the player's vehicle, redrawn as the vehicle passes its nodes,
/// with a second line over authored spans in another look.
class Trajectory : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    float lineSegmentSize = 0.3f;  ///< Metres between smoothed nodes.
    int maxVisibleSegments = 20;
    int pathCheckNodeAhead = 12;
    int pathCheckNodeBehind = 5;
    Engine::Color matNormalColor = Engine::Color::White();
    Engine::Ref<Engine::LineRenderer> altLineRenderer;
    Engine::Color altMatNormalColor = Engine::Color::White();
    bool useAltSkin = false;
    std::vector<TrajectoryDataUnit> altSkinData;

    void Initialize(const std::vector<Engine::Vec3>& wayPoints);
    int NearestNodeIndex() const { return nearestNodeIndex; }
    int NodeCount() const { return nodeCount; }
    /// Steps the line for a vehicle at `position`: the nearest node, the redraw and the colours.
    void Follow(Engine::Vec3 position);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    int FindNearestNode() const;
    void Redraw();
    void EaseColours();

    std::vector<Engine::Vec3> nodes;
    int nodeCount = 0;
    int nearestNodeIndex = 0;
    Engine::Vec3 playerPos;
    Engine::Color currentColor = Engine::Color::White();
    Engine::Color altCurrentColor{0, 0, 0, 0};
};
