/*
 * Answers the game's physics queries and holds the checks in front of the world's settings. A
 * query refuses bad input first, then syncs the world, runs the cast or contact test, and turns
 * what it found into the caller's types. Casts work in fractions of a ray of finite length, so the
 * length used for the cast must also be the one that turns a fraction back into metres.
 */
#include "engine/physics3d/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/console.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/queries.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {
namespace {

using Physics3D::QueryFilter;
using Physics3D::QueryHit;
using Physics3D::World;

constexpr float kUnlimited = 1e5f;  ///< Metres: how far an unlimited query reaches.

/// The direction made unit length, or false when it is zero or not a number.
bool Direction(Vec3 direction, btVector3& unit) {
    // A direction that is not finite is logged as an error, while one too short to normalize fails
    // silently: it simply hits nothing.
    if (!direction.IsFinite()) {
        Console::Error("Physics: a query direction is not a finite number");
        return false;
    }
    const float length = direction.Length();
    if (length <= kNormalizeEpsilon) {
        return false;
    }
    unit = Physics3D::ToBt(direction / length);
    return true;
}

// An infinite distance becomes `kUnlimited`, since the ray's end point must be finite. The queries
// here refuse NaN and negative distances before they call this.
float Reach(float maxDistance) {
    return std::isfinite(maxDistance) ? std::max(maxDistance, 0.0f) : kUnlimited;
}

// `length` must be the length the ray was cast with: a fraction of 0.25 along 20 metres gives a
// distance of 5. A zero normal is passed on as it is, because normalizing it would divide by zero.
RaycastHit ToHit(const QueryHit& h, float length) {
    RaycastHit hit;
    hit.collider = h.collider->owner;
    hit.point = Physics3D::FromBt(h.point);
    hit.normal = Physics3D::FromBt(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
    hit.distance = h.fraction * length;
    return hit;
}

/// The nearest collider along a ray that the filter lets through.
bool NearestOnRay(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, const QueryFilter& filter) {
    btVector3 unit;
    // Written as a negated comparison so that NaN is refused along with negative distances;
    // infinity passes and is cut down by `Reach`.
    if (!Direction(direction, unit) || !origin.IsFinite() || !(maxDistance >= 0)) {
        return false;
    }
    World& world = World::Get();
    world.Sync();
    const float length = Reach(maxDistance);
    const btVector3 from = Physics3D::ToBt(origin);
    QueryHit h;
    if (!Physics3D::CastRay(world, from, from + unit * length, filter, h)) {
        return false;
    }
    hit = ToHit(h, length);
    return true;
}

}  // namespace

Body* RaycastHit::body() const {
    return collider ? collider->AttachedBody() : nullptr;
}
// Needs a hit that has a collider: unlike `body`, it does not test for null.
SceneObject& RaycastHit::object() const {
    return collider->object();
}
SceneObject& Collision::object() const {
    return collider->object();
}

Vec3 Physics::Gravity() {
    return World::Get().gravity;
}
void Physics::SetGravity(Vec3 gravity) {
    if (!gravity.IsFinite()) {
        Console::Error("Physics: refused a gravity that is not a finite number");
        return;
    }
    World::Get().SetGravity(gravity);
}
float Physics::BounceThreshold() {
    return World::Get().bounceThreshold;
}
void Physics::SetBounceThreshold(float metresPerSecond) {
    // A refused value leaves the old threshold in place.
    if (!std::isfinite(metresPerSecond) || metresPerSecond < 0) {
        Console::Error("Physics: refused a bounce threshold of {}", metresPerSecond);
        return;
    }
    World::Get().bounceThreshold = metresPerSecond;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores which layers collide, not which are ignored, hence the negation.
    World::Get().SetLayerCollision(layerA, layerB, !ignore);
}
void Physics::ResetSettings() {
    SetGravity({0, -9.81f, 0});
    SetBounceThreshold(2.0f);
    for (int a = 0; a < 32; ++a) {
        // Starting at `a` visits each unordered pair once, a layer with itself included: 528 calls
        // for 32 layers.
        for (int b = a; b < 32; ++b) {
            IgnoreLayerCollision(a, b, false);
        }
    }
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Keeps both the row index and the shift within 32 bits; a layer out of range is reported as
    // not ignored.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        return false;
    }
    // A set bit means the layers collide. For layers 3 and 5, this tests bit 5 (value 32) of row
    // 3.
    return !(World::Get().layerMatrix[layerA] & (1u << layerB));
}
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    World::Get().SetIgnored(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return World::Get().IsIgnored(a, b);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    return NearestOnRay(origin, direction, hit, maxDistance, {layerMask, hitTriggers, nullptr});
}

bool Physics::RaycastWithoutBodies(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                                   uint32_t layerMask, bool hitTriggers) {
    QueryFilter filter{layerMask, hitTriggers, nullptr};
    // Set on the filter rather than checked on the result, so that a collider with a body does not
    // hide one without a body further along the ray.
    filter.withoutBody = true;
    return NearestOnRay(origin, direction, hit, maxDistance, filter);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                            bool hitTriggers) {
    std::vector<RaycastHit> result;
    RaycastAll(origin, direction, result, maxDistance, layerMask, hitTriggers);
    return result;
}

void Physics::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& result, float maxDistance,
                         uint32_t layerMask, bool hitTriggers) {
    // Cleared before the checks, so a refused query leaves an empty list and not the caller's
    // earlier hits.
    result.clear();
    btVector3 unit;
    if (!Direction(direction, unit) || !origin.IsFinite() || !(maxDistance >= 0)) {
        return;
    }
    World& world = World::Get();
    world.Sync();
    const float length = Reach(maxDistance);
    const btVector3 from = Physics3D::ToBt(origin);
    // Kept for the next query on this thread.
    thread_local std::vector<QueryHit> hits;
    // The vector still holds the last query's hits here; clearing it keeps its storage.
    hits.clear();
    Physics3D::CastRayAll(world, from, from + unit * length, {layerMask, hitTriggers, nullptr}, hits);
    for (const QueryHit& h : hits) {
        result.push_back(ToHit(h, length));
    }
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, bool hitTriggers) {
    // The direction need not be unit length, as `Raycast` normalizes it and the distance carries
    // the length. From the origin to (0, 0, 4) it casts 4 metres along z. Equal end points give a
    // zero direction, and so no hit.
    return Raycast(start, end - start, hit, (end - start).Length(), layerMask, hitTriggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, bool hitTriggers) {
    auto hits = SphereCastAll(origin, radius, direction, maxDistance, layerMask, hitTriggers);
    if (hits.empty()) {
        return false;
    }
    // Relies on the order in which `SweepSphereAll` gives its hits, which `SphereCastAll` keeps;
    // nothing is sorted here.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> result;
    btVector3 unit;
    if (!Direction(direction, unit) || !origin.IsFinite() || !std::isfinite(radius) || !(maxDistance >= 0)) {
        return result;
    }
    World& world = World::Get();
    world.Sync();
    const float length = Reach(maxDistance);
    const btVector3 from = Physics3D::ToBt(origin);
    std::vector<QueryHit> hits;
    Physics3D::SweepSphereAll(world, radius, from, from + unit * length, {layerMask, hitTriggers, nullptr}, hits);
    std::vector<const Collider*> seen;
    for (const QueryHit& h : hits) {
        // Keeps the first hit of each collider, so one that the sweep reports several times
        // appears once in the result.
        if (std::find(seen.begin(), seen.end(), h.collider->owner) != seen.end()) {
            continue;
        }
        seen.push_back(h.collider->owner);
        result.push_back(ToHit(h, length));
    }
    return result;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers) {
    std::vector<Collider*> result;
    if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) {
        return result;
    }
    World& world = World::Get();
    world.Sync();
    // A radius of 0 is allowed and tested as a sphere of 0.1 millimetres.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is given no user pointer, and the callback below tells it from the world's
    // colliders by that.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Physics3D::ToBt(center)));

    struct Collect : btCollisionWorld::ContactResultCallback {
        World* world;
        uint32_t mask;
        bool triggers;
        std::vector<Physics3D::ColliderState*> found;
        // Replaces Bullet's own group and mask test, so layers and triggers are filtered later,
        // for each collider.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer() != nullptr;
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Bullet also reports points where the shapes are still apart; a positive distance is
            // such a gap, not an overlap.
            if (point.getDistance() > 0) {
                return 0;
            }
            // The probe may come as either side of the pair, so the side with a user pointer is
            // the one found.
            const btCollisionObjectWrapper* other = a->getCollisionObject()->getUserPointer() ? a : b;
            auto* c = static_cast<Physics3D::ColliderState*>(other->getCollisionShape()->getUserPointer());
            if (!c) {
                // A triangle of a mesh: the mesh's collider is the object's.
                c = world->ColliderAt(other->getCollisionObject(), -1);
            }
            // One collider can yield many contact points, so it is added only if not yet found.
            // Masking the layer with 31 keeps the shift in range.
            if (c && c->attached && (triggers || !c->trigger) && (mask & (1u << (c->layer & 31))) &&
                std::find(found.begin(), found.end(), c) == found.end()) {
                found.push_back(c);
            }
            return 0;
        }
    } collect;
    collect.world = &world;
    collect.mask = layerMask;
    collect.triggers = hitTriggers;
    world.Dynamics()->contactTest(&probe, collect);
    // Makes the result follow the colliders' own `order` instead of the order in which Bullet came
    // upon them.
    std::sort(collect.found.begin(), collect.found.end(),
              [](const auto* x, const auto* y) { return x->order < y->order; });
    for (auto* c : collect.found) {
        result.push_back(c->owner);
    }
    return result;
}

}  // namespace Engine
