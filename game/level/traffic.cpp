/*
 * Lays a spline through way points, fills it with vehicles made from templates and moves each one
 * along it by physics steps. The Traffic component owns the spline. Its vehicles refer back to it
 * and read the spline anew in every step, keeping their own progress as a share of the road from 0
 * to 1. The spline must therefore exist before a vehicle is initialized, which fixes the order of
 * the creation calls.
 */
#include "game/level/traffic.hpp"

#include <fmt/format.h>

#include "engine/content/content_error.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/race_path.hpp"

ENGINE_TYPE(Traffic, Engine::Component,
            FIELDS(carTemplates, vehicles, maxVehicles, wayPointsParent, wayPoints, spline, speedMultiplier,
                   repositioningOnStart, forceVectorUp),
            METHODS(CreateTraffic, CreateSpline, ShuffleCars, RemoveCars, Reverse, ClampWaypoints));
ENGINE_TYPE(TrafficVehicle, Engine::Component, FIELDS(traffic, progress, speed, t, lenght, forceVectorUp));

namespace {

constexpr float kRoadLift = 0.1f;  ///< Metres a way point is laid above the road.
// When this many random places all clash, the last one is used anyway, so a crowded road cannot
// hang the search.
constexpr int kPlaceAttempts = 100;
constexpr float kGap = 3.5f;  ///< Metres kept free between two vehicles beyond their half sizes.

}  // namespace

void Traffic::OnContentBuilt() {
    if (!spline.points.empty() || !wayPointsParent) {
        return;
    }
    CheckedWayPoints(*this, "traffic", *wayPointsParent, [](const Engine::Transform& mark) {
        Engine::RaycastHit hit;
        return PathPoint::GetRay(mark.Position(), hit, {"Road"});
    });
    // Vehicles that came with the content are kept and only their road is laid.
    if (vehicles.empty()) {
        CreateTraffic();
    } else {
        CreateSpline();
    }
}

void Traffic::OnStart() {
    // Without this flag, vehicles read from the file go on from their stored progress, speed, t
    // and lenght.
    if (repositioningOnStart) {
        Repositioning();
    }
}

void Traffic::CreateTraffic() {
    CreateSpline();
    ShuffleCars();
}

void Traffic::CreateSpline() {
    if (!wayPointsParent) {
        return;
    }
    const auto marks = ActiveDescendants(*wayPointsParent);
    wayPoints.assign(marks.begin(), marks.end());
    std::vector<Engine::Vec3> points;
    for (auto* mark : marks) {
        Engine::RaycastHit hit;
        // Only the height is changed. A mark for which the ray finds no road keeps its own height
        // and still becomes a point of the spline.
        if (PathPoint::GetRay(mark->Position(), hit, {"Road"})) {
            const auto p = mark->Position();
            mark->SetPosition({p.x, hit.point.y + kRoadLift, p.z});
        }
        points.push_back(mark->Position());
    }
    spline = HermitSpline(points, 1000);
}

void Traffic::ShuffleCars() {
    RemoveCars();
    if (carTemplates.empty()) {
        return;
    }
    for (int i = 0; i < maxVehicles; ++i) {
        // Each draw is independent, so one template may appear several times and another not at
        // all.
        const auto& name = carTemplates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(carTemplates.size())))];
        const auto* carTemplate = Engine::Resources::LoadTemplate(name);
        if (!carTemplate) {
            throw Engine::ContentProblem(fmt::format("the traffic '{}' has no vehicle template '{}'", object().Name(), name));
        }
        auto& car = carTemplate->Instantiate(&object());
        auto* vehicle = car.GetComponent<TrafficVehicle>();
        if (!vehicle) {
            throw Engine::ContentProblem(fmt::format("the traffic vehicle '{}' has no TrafficVehicle", name));
        }
        // Spreads the vehicles evenly: five of them start at 0, 0.2, 0.4, 0.6 and 0.8. The share 1
        // is left out, as a vehicle reaching it starts again at 0.
        vehicle->Initialize(*this, spline, speedMultiplier, static_cast<float>(i) / static_cast<float>(maxVehicles),
                            forceVectorUp);
        vehicles.emplace_back(*vehicle);
    }
    // Has to wait until all vehicles exist, because each place is tested against the positions of
    // the others.
    if (repositioningOnStart) {
        Repositioning();
    }
}

void Traffic::RemoveCars() {
    for (auto& vehicle : vehicles) {
        if (auto* v = vehicle.Get()) {
            Engine::DestroyNow(v->object());
        }
    }
    vehicles.clear();
}

void Traffic::Reverse() {
    if (!wayPointsParent) {
        return;
    }
    auto marks = ActiveDescendants(*wayPointsParent);
    size_t k = 0;
    // Marks A, B, C under one parent become C, B, A. The spline keeps its old direction until
    // CreateSpline is run again.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it, ++k) {
        (*it)->object().SetSiblingIndex(k);
    }
}

void Traffic::ClampWaypoints() {
    if (!wayPointsParent) {
        return;
    }
    for (auto* mark : ActiveDescendants(*wayPointsParent)) {
        Engine::RaycastHit hit;
        // Unlike CreateSpline, this takes the whole hit point without the lift, and accepts
        // "Default" as well as "Road".
        if (PathPoint::GetRay(mark->Position(), hit, {"Road", "Default"})) {
            mark->SetPosition(hit.point);
        }
    }
}

void Traffic::Repositioning() {
    // A negative maxVehicles counts as 0, since the cast to size_t would turn it into a huge
    // number. Vehicles beyond the limit are not moved but still block places.
    const size_t count = std::min(vehicles.size(), static_cast<size_t>(std::max(maxVehicles, 0)));
    for (size_t index = 0; index < count; ++index) {
        auto* v = vehicles[index].Get();
        if (!v) {
            continue;
        }
        v->object().SetParent(&object());
        float progress = 0;
        for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
            progress = Engine::Random::Range(0.0f, 1.0f);
            const auto p = spline.GetPoint(progress, 0.001f);
            bool clash = false;
            for (size_t j = 0; j < vehicles.size() && !clash; ++j) {
                auto* other = vehicles[j].Get();
                if (j == index || !other) {
                    continue;
                }
                // Vehicles with largest sizes of 4 m and 6 m need 5 + 3.5 = 8.5 m between their
                // positions. The distance is a straight line, so it also holds where two stretches
                // of road run side by side.
                const float room = (v->MaxSize() + other->MaxSize()) * 0.5f + kGap;
                clash = Engine::Vec3::Distance(other->CurrentPosition(), p) < room;
            }
            if (!clash) {
                break;
            }
        }
        v->Initialize(*this, spline, speedMultiplier, progress, forceVectorUp);
    }
}

void TrafficVehicle::Initialize(Traffic& owner, const HermitSpline& road, float metresPerStep, float startProgress,
                                bool keepUpright) {
    traffic = owner;
    forceVectorUp = keepUpright;
    progress = startProgress;
    speed = metresPerStep;
    // A road of 100 m at 0.5 m per step takes 200 steps. A negative speed gives a negative t, and
    // OnPhysicsStep then leaves the vehicle standing.
    t = road.length / metresPerStep;
    lenght = road.length;
    // No body is passed, so the vehicle jumps to its start instead of sweeping there and pushing
    // things.
    Place(road);
}

void TrafficVehicle::OnPhysicsStep() {
    auto* owner = traffic.Get();
    // Written as a negation so that a NaN, from a zero length over a zero speed, also stops here.
    if (!owner || !(t > 0)) {
        return;
    }
    const auto& road = owner->spline;
    // The quotient gives back the metres per step, 100 / 200 = 0.5 in the example of Initialize.
    progress += road.delta * (lenght / t);
    Place(road, GetComponent<Engine::Body>());
    // Tested after placing, so the vehicle is shown at the end of the road for one step before it
    // starts over. Any overshoot is dropped.
    if (progress >= 1) {
        progress = 0;
    }
}

void TrafficVehicle::Place(const HermitSpline& road, Engine::Body* body) {
    currPosition = road.GetPoint(progress, 0.001f);
    const auto f = road.GetForward(progress, 0.001f);
    if (forceVectorUp) {
        // Dropping the height of the direction removes the pitch but keeps the heading.
        vectorFwd = Engine::Vec3{f.x, 0, f.z}.Normalized();
        vectorUp = Engine::Vec3::Up();
    } else {
        vectorFwd = f;
        vectorUp = road.GetUp(progress);
    }
    const auto rotation = Engine::Quat::LookRotation(vectorFwd, vectorUp);
    if (body && body->Kinematic()) {
        body->MovePosition(currPosition);  // Pushes what stands in the way.
        body->MoveRotation(rotation);
    } else {
        transform().SetPose(currPosition, rotation);
    }
}

float TrafficVehicle::MaxSize() {
    // Zero doubles as "not measured yet". The box is taken in world space, so its size reflects
    // the way the vehicle faces at the first call.
    if (maxSize == 0) {
        const auto size = GetBounds(object()).Size();
        maxSize = std::max({size.x, size.y, size.z});
    }
    return maxSize;
}

Engine::Bounds TrafficVehicle::GetBounds(const Engine::SceneObject& object) {
    std::vector<Engine::Renderer*> renderers;
    object.FindAllInChildren(renderers, true);
    Engine::Bounds bounds{};
    for (size_t i = 0; i < renderers.size(); ++i) {
        const auto box = renderers[i]->WorldBounds();
        // The first box replaces the zero box. Growing the zero box instead would stretch the
        // result to the world's origin.
        if (i == 0) {
            bounds = box;
        } else {
            bounds.Encapsulate(box);
        }
    }
    return bounds;
}
