/*
 * Builds a road's centre line from way-point objects and answers questions about lanes and nearest
 * places on it. On content build the way points are checked, moved onto the road by ClampWaypoints
 * and read by GetWaypoints, and CreateSpline lays the spline through them; only then can each
 * PathTrigger look up its progress, as it reads that spline. PathPoint changes how a single mark
 * is dropped, and the check, the clamping and the reading all follow its flags.
 */
#include "game/level/race_path.hpp"

#include <fmt/format.h>

#include "engine/content/content_error.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(RacePath, Engine::Component,
            FIELDS(wayPointsParent, wayPoints, ptss, spline, startPosition, startPositionOffset, startProgress,
                   laneWidth, lanes),
            METHODS(CreateSpline, GetWaypoints, ClampWaypoints, Rename, Reverse));
ENGINE_TYPE(PathPoint, Engine::Component, FIELDS(onlyDown, noRay, ignore));
ENGINE_TYPE(PathTrigger, Engine::Component, FIELDS(racePath, newProgressTransform, calculatedProgress),
            METHODS(CalculateNewProgress));

namespace {

constexpr float kRayHeight = 500;       ///< Metres above a way point that the road ray starts.
constexpr float kRayLength = 1000;      ///< Metres.
constexpr float kOnlyDownHeight = 100;  ///< Metres.
constexpr float kSplinePrecision = 1000;
constexpr float kStartMetres = 15;  ///< How far along the road the start point lies.

void CollectActive(const Engine::Transform& parent, std::vector<Engine::Transform*>& out) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        auto& child = parent.Child(i);
        // An inactive child is skipped with everything below it. A parent comes before its
        // children, and this order becomes the order of points along the road.
        if (child.object().ActiveInHierarchy()) {
            out.push_back(&child);
            CollectActive(child, out);
        }
    }
}

// The ray is 1000 m long whatever its start, so from 500 m up it reaches 500 m below the position,
// and from 100 m up 900 m below.
bool RoadBelow(Engine::Vec3 position, float height, Engine::RaycastHit& hit) {
    return Engine::Physics::Raycast(position + Engine::Vec3{0, height, 0}, Engine::Vec3::Down(), hit, kRayLength,
                                    Engine::Layers::Mask({"Road"}));
}

void HideMarker(const Engine::Component& marker) {
    if (auto* renderer = marker.GetComponent<Engine::MeshRenderer>()) {
        renderer->SetEnabled(false);
    }
}

}  // namespace

std::vector<Engine::Transform*> ActiveDescendants(const Engine::Transform& parent) {
    std::vector<Engine::Transform*> result;
    CollectActive(parent, result);
    return result;
}

std::vector<Engine::Transform*> CheckedWayPoints(const Engine::Component& owner, std::string_view kind,
                                                 const Engine::Transform& parent,
                                                 const std::function<bool(const Engine::Transform&)>& onRoad) {
    auto marks = ActiveDescendants(parent);
    // A single point gives no direction, so no line can be laid.
    if (marks.size() < 2) {
        throw Engine::ContentProblem(fmt::format("the {} '{}' needs two way points or more below '{}'", kind,
                                                 owner.object().Name(), parent.object().Name()));
    }
    for (auto* mark : marks) {
        if (!onRoad(*mark)) {
            throw Engine::ContentProblem(fmt::format("the way point '{}' of the {} '{}' has no road below it",
                                                     mark->object().Path(), kind, owner.object().Name()));
        }
    }
    return marks;
}

void RacePath::OnCreate() {
    Ins = *this;
    // Two lanes of 5 m give 5 m to each side of the centre line.
    halfRoadWidth = laneWidth * static_cast<float>(lanes) * 0.5f;
}

void RacePath::OnContentBuilt() {
    // A spline that came with the content is kept, and the way points are then neither checked nor
    // moved.
    if (!spline.points.empty() || !wayPointsParent) {
        return;
    }
    const auto marks = CheckedWayPoints(*this, "race path", *wayPointsParent, [](const Engine::Transform& mark) {
        const auto* point = mark.object().GetComponent<PathPoint>();
        Engine::RaycastHit hit;
        const float height = point && point->onlyDown ? kOnlyDownHeight : kRayHeight;
        // Uses the same start height as PathPoint::GetPoint, so a mark that passes here also finds
        // its road there. Marks with noRay or ignore need no road.
        return (point && (point->noRay || point->ignore)) || RoadBelow(mark.Position(), height, hit);
    });
    ClampWaypoints();
    CreateSpline();
    for (auto* mark : marks) {
        if (auto* trigger = mark->object().GetComponent<PathTrigger>()) {
            trigger->CalculateNewProgress();
        }
    }
}

Engine::Vec3 RacePath::GetPoint(const Engine::Transform& t) {
    const auto position = t.Position();
    Engine::RaycastHit hit;
    return RoadBelow(position, kRayHeight, hit) ? Engine::Vec3{position.x, hit.point.y, position.z} : position;
}

// Fills ptss and wayPoints in step, so the same index means the same mark. The objects themselves
// are not moved.
void RacePath::GetWaypoints() {
    if (!wayPointsParent) {
        return;
    }
    const auto marks = ActiveDescendants(*wayPointsParent);
    ptss.assign(marks.begin(), marks.end());
    wayPoints.clear();
    for (auto* mark : marks) {
        const auto* point = mark->object().GetComponent<PathPoint>();
        wayPoints.push_back(point ? point->GetPoint() : GetPoint(*mark));
    }
}

void RacePath::CreateSpline() {
    std::vector<Engine::Vec3> points;
    if (wayPointsParent) {
        GetWaypoints();
        points = wayPoints;
    }
    spline = HermitSpline(points, kSplinePrecision);
    // Turns metres into progress: with a delta of 0.002 per metre, 15 m become 0.03.
    startProgress = kStartMetres * spline.delta;
    startPosition = spline.GetPoint(startProgress, 0.001f) + Engine::Vec3{0, 0.5f, 0} + startPositionOffset;
}

void RacePath::ClampWaypoints() {
    if (!wayPointsParent) {
        return;
    }
    for (auto* mark : ActiveDescendants(*wayPointsParent)) {
        const auto* point = mark->object().GetComponent<PathPoint>();
        if (!point) {
            continue;
        }
        const auto p = point->GetPoint();
        // Marks with noRay or ignore get their own position back, so the difference is zero and
        // they stay put. The others end 0.2 m above the road; a second run measures from the road
        // again and does not add another 0.2 m.
        if ((mark->Position() - p).SquaredLength() >= 9.9999994e-11f) {
            mark->SetPosition(p + Engine::Vec3{0, 0.2f, 0});
        }
    }
}

void RacePath::Rename() {
    if (!wayPointsParent) {
        return;
    }
    int index = 0;
    for (auto* mark : ActiveDescendants(*wayPointsParent)) {
        mark->object().SetName(std::to_string(index++));
    }
}

void RacePath::Reverse() {
    if (!wayPointsParent) {
        return;
    }
    // The list is taken before any sibling moves, so the reordering cannot disturb the walk. Marks
    // A, B, C directly below the parent become C, B, A, named 0, 1, 2.
    auto marks = ActiveDescendants(*wayPointsParent);
    size_t k = 0;
    for (auto it = marks.rbegin(); it != marks.rend(); ++it, ++k) {
        (*it)->object().SetName(std::to_string(k));
        (*it)->object().SetSiblingIndex(k);
    }
}

// Spreads the lanes evenly about the centre: at 5 m width, two lanes lie at -2.5 and 2.5 m, four
// at -7.5, -2.5, 2.5 and 7.5 m. With two or three lanes a number too high means the rightmost
// lane; with four, one out of range gives the centre line, as does any other lane count.
Engine::Vec3 RacePath::GetOffset(int lane, float progress) {
    right = spline.GetRight(progress);
    float k = 0;
    switch (lanes) {
        case 2:
            k = lane == 0 ? -0.5f : 0.5f;
            break;
        case 3:
            k = lane == 0 ? -1.0f : lane == 1 ? 0.0f : 1.0f;
            break;
        case 4: {
            constexpr float kFour[] = {-1.5f, -0.5f, 0.5f, 1.5f};
            k = lane >= 0 && lane < 4 ? kFour[lane] : 0.0f;
            break;
        }
        default:
            break;
    }
    return right * laneWidth * k;
}

std::unique_ptr<RacePoint> RacePath::FindClosestPath(Engine::Vec3 position) {
    std::unique_ptr<RacePoint> best;
    float bestDistance = 0;
    for (auto* path : Engine::SceneObject::FindAll<RacePath>()) {
        path->CreateSpline();
        const auto closest = path->spline.FindClosest(position, 3);
        const float distance = Engine::Vec3::Distance(closest.point, position);
        // The first path is taken whatever its distance, so the starting 0 in bestDistance never
        // counts. On a tie the earlier path stays.
        if (!best || distance < bestDistance) {
            bestDistance = distance;
            best = std::make_unique<RacePoint>();
            best->path = *path;
            // Points into the path itself, so the result must not be used after that path is gone.
            best->spline = &path->spline;
            best->point = closest.point;
            best->progress = closest.progress;
            best->rotation = Engine::Quat::LookRotation(path->spline.GetForward(closest.progress, 0.001f));
        }
    }
    return best;
}

void PathPoint::OnCreate() { HideMarker(*this); }

Engine::Vec3 PathPoint::GetPoint() const {
    const auto position = transform().Position();
    if (noRay || ignore) {
        return position;
    }
    Engine::RaycastHit hit;
    return RoadBelow(position, onlyDown ? kOnlyDownHeight : kRayHeight, hit)
               ? Engine::Vec3{position.x, hit.point.y, position.z}
               : position;
}

bool PathPoint::GetRay(Engine::Vec3 position, Engine::RaycastHit& hit, const std::vector<std::string>& layers) {
    uint32_t mask = 0;
    for (const auto& layer : layers) {
        // Unknown layer names are left out of the mask. A layer with index 3 adds bit 8.
        if (const int index = Engine::Layers::NameToLayer(layer); index >= 0) {
            mask |= 1u << index;
        }
    }
    return Engine::Physics::Raycast(position + Engine::Vec3{0, kRayHeight, 0}, Engine::Vec3::Down(), hit, kRayLength,
                                    mask);
}

void PathTrigger::OnCreate() { HideMarker(*this); }

// Needs the spline of racePath to be laid already. With either reference unset, calculatedProgress
// keeps its old value.
void PathTrigger::CalculateNewProgress() {
    if (racePath && newProgressTransform) {
        calculatedProgress = racePath->spline.FindProgress(newProgressTransform->Position(), 1);
    }
}
