#include "engine/physics3d/queries.hpp"

#include <algorithm>

#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine::Physics3D {
namespace {

bool Accepts(const World& world, const QueryFilter& filter, const ColliderState* c) {
    if (!c || !c->attached) {
        return false;
    }
    if (c->trigger && !filter.hitTriggers) {
        return false;
    }
    if (filter.withoutBody && c->body) {
        return false;
    }
    if (!(filter.layerMask & (1u << (c->layer & 31)))) {
        return false;
    }
    return !filter.self || world.ShouldCollide(filter.self, c);
}

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

/// Whether anything of the object may pass the filter, asked before Bullet tests the ray against its shape: the
/// body the filter's own collider belongs to, and triggers and single colliders that the filter refuses, are
/// never tested at all.
bool MayAccept(const World& world, const QueryFilter& filter, const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) {
        return false;
    }
    if (info->kind == ObjectKind::Body) {
        return !filter.withoutBody && !(filter.self && filter.self->body && info->body == filter.self->body);
    }
    return Accepts(world, filter, info->collider);
}

/// Fills `hit` from one of Bullet's ray results, if the filter takes its collider.
bool RayHit(World& world, const QueryFilter& filter, const btCollisionWorld::LocalRayResult& result,
            bool normalInWorldSpace, const btVector3& from, const btVector3& to, QueryHit& hit) {
    const btCollisionObject* object = result.m_collisionObject;
    const bool compound = object->getCollisionShape()->isCompound();
    ColliderState* c = world.ColliderAt(object, compound ? ChildIndex(result.m_localShapeInfo) : -1);
    if (!Accepts(world, filter, c)) {
        return false;
    }
    hit.collider = c;
    hit.fraction = result.m_hitFraction;
    hit.point = from.lerp(to, result.m_hitFraction);
    hit.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return true;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    World* world;
    const QueryFilter* filter;
    std::vector<QueryHit>* hits;
    btVector3 from, to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(*world, *filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        QueryHit hit;
        if (RayHit(*world, *filter, result, normalInWorldSpace, from, to, hit)) {
            hits->push_back(hit);
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;  // Keep the whole segment: every hit is wanted.
    }
};

/// The nearest hit that passes the filter. Bullet skips what lies beyond the nearest so far, and a hit as near as
/// an earlier one is not reported, so the first of equally near hits stands.
struct NearestRayCollector : btCollisionWorld::RayResultCallback {
    World* world;
    const QueryFilter* filter;
    QueryHit* hit;
    btVector3 from, to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(*world, *filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction < m_closestHitFraction &&
            RayHit(*world, *filter, result, normalInWorldSpace, from, to, *hit)) {
            m_collisionObject = result.m_collisionObject;
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    World* world;
    const QueryFilter* filter;
    std::vector<QueryHit>* hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserPointer() != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        const bool compound = object->getCollisionShape()->isCompound();
        ColliderState* c = world->ColliderAt(object, compound ? ChildIndex(result.m_localShapeInfo) : -1);
        if (!Accepts(*world, *filter, c)) {
            return m_closestHitFraction;
        }
        QueryHit hit;
        hit.collider = c;
        hit.fraction = result.m_hitFraction;
        hit.point = result.m_hitPointLocal;
        hit.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                        : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hits->push_back(hit);
        return m_closestHitFraction;
    }
};

}  // namespace

void CastRayAll(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                std::vector<QueryHit>& hits) {
    RayCollector collector;
    collector.world = &world;
    collector.filter = &filter;
    collector.hits = &hits;
    collector.from = from;
    collector.to = to;
    // Bullet reports each child of a compound and each object once; keep the nearest per collider.
    const size_t start = hits.size();
    world.Dynamics()->rayTest(from, to, collector);
    std::sort(hits.begin() + long(start), hits.end(),
              [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
    // Compacted in place, nearest first, so that a wheel's cast every step allocates nothing.
    size_t kept = start;
    for (size_t i = start; i < hits.size(); ++i) {
        const auto same = [&](const QueryHit& u) { return u.collider == hits[i].collider; };
        if (std::none_of(hits.begin() + long(start), hits.begin() + long(kept), same)) {
            hits[kept++] = hits[i];
        }
    }
    hits.resize(kept);
}

bool CastRay(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter, QueryHit& hit) {
    NearestRayCollector collector;
    collector.world = &world;
    collector.filter = &filter;
    collector.hit = &hit;
    collector.from = from;
    collector.to = to;
    world.Dynamics()->rayTest(from, to, collector);
    return collector.hasHit();
}

void SweepSphereAll(World& world, float radius, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                    std::vector<QueryHit>& hits) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCollector collector;
    collector.world = &world;
    collector.filter = &filter;
    collector.hits = &hits;
    const size_t start = hits.size();
    world.Dynamics()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), collector);
    std::sort(hits.begin() + long(start), hits.end(),
              [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
}

}  // namespace Engine::Physics3D
