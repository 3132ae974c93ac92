#pragma once
// The centre line of a race road, laid through way points dropped onto the road when the level loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/level/hermit_spline.hpp"

namespace Engine {
class Transform;
struct RaycastHit;
}  // namespace Engine

class RacePath;

/// The active objects below `parent` (children, grandchildren ...), in hierarchy order, without the parent itself.
std::vector<Engine::Transform*> ActiveDescendants(const Engine::Transform& parent);
/// The way points below `parent` of the `kind` ("race path", "traffic") `owner`, checked for the content tools:
/// two or more, each `onRoad`; otherwise a content problem naming the owner and the way point.
std::vector<Engine::Transform*> CheckedWayPoints(const Engine::Component& owner, std::string_view kind,
                                                 const Engine::Transform& parent,
                                                 const std::function<bool(const Engine::Transform&)>& onRoad);

/// A place on one of the scene's race roads: the answer of the nearest-road search.
struct RacePoint {
    Engine::Ref<RacePath> path;
    Engine::Vec3 point;
    Engine::Quat rotation;
    float progress = 0;
    const HermitSpline* spline = nullptr;
};

/// The centre line of a race level's road: the vehicle steers along it after its landing, and the lanes of the
/// road are counted from it. Its way points are the objects below `wayPointsParent`; when the level loads they are
/// dropped onto the road and the spline is laid through them, so that a level file holds only the way points.
class RacePath : public Engine::Component {
public:
    static inline Engine::Ref<RacePath> Ins;  ///< The race path that woke last.

    Engine::Ref<Engine::Transform> wayPointsParent;
    std::vector<Engine::Vec3> wayPoints;  ///< Dropped onto the road, in hierarchy order.
    std::vector<Engine::Ref<Engine::Transform>> ptss;  ///< The way-point objects of the last collection.
    HermitSpline spline;
    Engine::Vec3 startPosition;        ///< 15 m along the road and 0.5 m above it, plus the offset.
    Engine::Vec3 startPositionOffset;
    float startProgress = 0;
    float laneWidth = 5;  ///< Metres.
    int lanes = 2;        ///< 2, 3 or 4 have lane offsets.
    float halfRoadWidth = 0;  ///< Metres, worked out on waking.

    /// The sideways offset of lane `lane` (counted from the left) from the centre line at `progress`.
    Engine::Vec3 GetOffset(int lane, float progress);
    /// The nearest place over every race road of the scene, each laid again from its way points; null without one.
    static std::unique_ptr<RacePoint> FindClosestPath(Engine::Vec3 position);

    // Content tools, run when the level loads unless the file already holds a spline.
    void CreateSpline();
    void GetWaypoints();
    void ClampWaypoints();
    void Rename();
    void Reverse();

    /// The road point under `t`: the first "Road" surface on a ray from 500 m above down 1000 m; `t`'s own
    /// position without one.
    static Engine::Vec3 GetPoint(const Engine::Transform& t);

protected:
    void OnCreate() override;
    void OnContentBuilt() override;

private:
    Engine::Vec3 right;
};

/// Says how its way point is dropped onto the road. Seen only while a level is laid out.
class PathPoint : public Engine::Component {
public:
    bool onlyDown = false;  ///< Cast from 100 m above instead of 500 m, to pass under a road overhead.
    bool noRay = false;     ///< Keep the way point's own position.
    bool ignore = false;    ///< Keep the way point's own position.

    /// Where the way point lies on the road.
    Engine::Vec3 GetPoint() const;
    /// The ray from 500 m above `position` down 1000 m against `layers`.
    static bool GetRay(Engine::Vec3 position, Engine::RaycastHit& hit, const std::vector<std::string>& layers);

protected:
    void OnCreate() override;
};

/// A marker among the way points that works out where another object lies along the road.
class PathTrigger : public Engine::Component {
public:
    Engine::Ref<RacePath> racePath;
    Engine::Ref<Engine::Transform> newProgressTransform;
    float calculatedProgress = 0;

    void CalculateNewProgress();

protected:
    void OnCreate() override;
};
