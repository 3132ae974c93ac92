#include "engine/physics3d/queries.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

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

/// Where the segment from `from` to `to` (in the box's frame) enters a box of half extents `half`, with the
/// outward normal of the face it enters by. A segment that starts inside meets nothing, as with any other shape.
bool RayIntoBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (std::fabs(from[i]) > half[i]) {
                return false;
            }
            continue;
        }
        const btScalar inverse = 1 / d[i];
        btScalar near = (-half[i] - from[i]) * inverse;
        btScalar far = (half[i] - from[i]) * inverse;
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
    }
    if (axis < 0 || enter > exit || enter < 0 || enter > 1) {
        return false;
    }
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

/// Where the segment enters a ball of `radius` about the origin of its frame, and the outward normal there.
bool RayIntoBall(const btVector3& from, const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    const btScalar a = d.length2();
    const btScalar c = from.length2() - radius * radius;
    if (a == 0 || c < 0) {
        return false;
    }
    const btScalar b = from.dot(d);
    const btScalar discriminant = b * b - a * c;
    if (b >= 0 || discriminant < 0) {
        return false;
    }
    const btScalar t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > 1) {
        return false;
    }
    fraction = t;
    normal = (from + d * t).normalized();
    return true;
}

/// Reports a hit on the child `child` of a compound to the callback it is asked for, as Bullet's own walk over a
/// compound does: the hit carries the child's index unless a deeper shape gave one.
struct ChildHitAdder : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback* user;
    int child;

    ChildHitAdder(int i, btCollisionWorld::RayResultCallback* callback) : user(callback), child(i) {
        m_closestHitFraction = user->m_closestHitFraction;
        m_flags = user->m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return user->needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        if (!result.m_localShapeInfo) {
            result.m_localShapeInfo = &info;
        }
        const btScalar answer = user->addSingleResult(result, normalInWorldSpace);
        m_closestHitFraction = user->m_closestHitFraction;
        return answer;
    }
};

/// The segment against one shape of an object placed at `pose`, its hit (nearer than the callback's nearest so far)
/// told to `callback`. Boxes and balls, the ground and most parts of a level, are met exactly in their own frame;
/// a compound is walked child by child in the order of its tree; any other shape goes through Bullet's own test.
void RayAgainstShape(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject* object,
                     const btCollisionShape* shape, const btTransform& pose, int child,
                     btCollisionWorld::RayResultCallback& callback) {
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3 from = pose.invXform(fromPose.getOrigin());
        const btVector3 to = pose.invXform(toPose.getOrigin());
        btScalar fraction = 1;
        btVector3 normal;
        const bool met =
            type == BOX_SHAPE_PROXYTYPE
                ? RayIntoBox(from, to, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction,
                             normal)
                : RayIntoBall(from, to, static_cast<const btSphereShape*>(shape)->getRadius(), fraction, normal);
        if (!met || !(fraction < callback.m_closestHitFraction)) {
            return;
        }
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btVector3 worldNormal = pose.getBasis() * normal;
        btCollisionWorld::LocalRayResult result(object, child >= 0 ? &info : nullptr, worldNormal, fraction);
        callback.addSingleResult(result, true);
        return;
    }
    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        struct Children : btDbvt::ICollide {
            const btTransform *fromPose, *toPose, *pose;
            const btCollisionObject* object;
            const btCompoundShape* compound;
            btCollisionWorld::RayResultCallback* callback;
            using btDbvt::ICollide::Process;
            void Child(int i) {
                ChildHitAdder adder(i, callback);
                RayAgainstShape(*fromPose, *toPose, object, compound->getChildShape(i),
                                *pose * compound->getChildTransform(i), i, adder);
            }
            void Process(const btDbvtNode* leaf) override { Child(leaf->dataAsInt); }
        } children;
        children.fromPose = &fromPose;
        children.toPose = &toPose;
        children.pose = &pose;
        children.object = object;
        children.compound = compound;
        children.callback = &callback;
        if (const btDbvt* tree = compound->getDynamicAabbTree()) {
            btDbvt::rayTest(tree->m_root, pose.invXform(fromPose.getOrigin()), pose.invXform(toPose.getOrigin()),
                            children);
        } else {
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                children.Child(i);
            }
        }
        return;
    }
    const btCollisionObjectWrapper wrapped(nullptr, shape, object, pose, -1, child);
    btCollisionWorld::rayTestSingleInternal(fromPose, toPose, &wrapped, callback);
}

/// The ball of no size that Bullet's own ray test casts at a convex shape. Its support is the origin whatever the
/// direction, which the ball works out anew by normalising every direction its cast asks about.
struct CastPoint final : btSphereShape {
    CastPoint() : btSphereShape(0) { setMargin(0); }
    btVector3 localGetSupportingVertex(const btVector3&) const override { return btVector3(0, 0, 0); }
};

/// Bullet's own iterative ray test of one convex shape placed at `pose`, as its world's ray test makes it, its hit
/// (nearer than the callback's nearest so far) told to `callback`.
void IterativeRayAgainstConvex(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject* object,
                               const btConvexShape& shape, const btTransform& pose,
                               btCollisionWorld::RayResultCallback& callback) {
    static const CastPoint point;
    btConvexCast::CastResult result;
    result.m_fraction = callback.m_closestHitFraction;
    btVoronoiSimplexSolver simplex;
    btSubsimplexConvexCast cast(&point, &shape, &simplex);
    if (!cast.calcTimeOfImpact(fromPose, toPose, pose, pose, result) || !(result.m_normal.length2() > btScalar(0.0001)) ||
        !(result.m_fraction < callback.m_closestHitFraction)) {
        return;
    }
    result.m_normal = fromPose.getBasis() * result.m_normal;
    result.m_normal.normalize();
    btCollisionWorld::LocalRayResult hit(object, nullptr, result.m_normal, result.m_fraction);
    callback.addSingleResult(hit, true);
}

/// Bullet's walk of the broadphase for a ray, in its order, each object it meets tested as above, or with
/// Bullet's own test of each shape when not `exact`.
struct RayWalk : btBroadphaseRayCallback {
    btTransform fromPose, toPose;
    btCollisionWorld::RayResultCallback* callback;
    bool exact;

    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& c, bool exactShapes)
        : callback(&c), exact(exactShapes) {
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (callback->m_closestHitFraction == 0) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!callback->needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        if (exact) {
            RayAgainstShape(fromPose, toPose, object, object->getCollisionShape(), object->getWorldTransform(), -1,
                            *callback);
        } else if (object->getCollisionShape()->isConvex()) {
            IterativeRayAgainstConvex(fromPose, toPose, object,
                                      *static_cast<const btConvexShape*>(object->getCollisionShape()),
                                      object->getWorldTransform(), *callback);
        } else {
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                            object->getWorldTransform(), *callback);
        }
        return true;
    }
};

void RayTest(World& world, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
    RayWalk walk(from, to, callback, true);
    world.Dynamics()->getBroadphase()->rayTest(from, to, walk);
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

    NearestRayCollector(World& w, const QueryFilter& f, QueryHit& nearest, const btVector3& start,
                        const btVector3& end)
        : world(&w), filter(&f), hit(&nearest), from(start), to(end) {}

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
    RayTest(world, from, to, collector);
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
    NearestRayCollector collector(world, filter, hit, from, to);
    RayTest(world, from, to, collector);
    return collector.hasHit();
}

void GatherLeaves(World& world, const btVector3& lowest, const btVector3& highest,
                  std::vector<const btDbvtNode*>& leaves) {
    // Room for what a car meets in a busy level and the depth of a large tree from the first step on: a car
    // that drives into more leaves than the last step's allocates nothing.
    thread_local std::vector<const btDbvtNode*> stack;
    stack.reserve(128);
    leaves.clear();
    leaves.reserve(64);
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.Dynamics()->getBroadphase());
    const btDbvtVolume box = btDbvtVolume::FromMM(lowest, highest);
    // Depth first, the second child on top, as the ray's walk goes: the leaves come in the order it meets them.
    for (const btDbvt& set : broadphase.m_sets) {
        if (!set.m_root) {
            continue;
        }
        stack.clear();
        stack.push_back(set.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) {
                continue;
            }
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                leaves.push_back(node);
            }
        }
    }
}

void DropLeavesNoneMayHit(const World& world, const QueryFilter& filter, std::vector<const btDbvtNode*>& leaves) {
    QueryFilter anyCaster = filter;
    anyCaster.self = nullptr;
    std::erase_if(leaves, [&](const btDbvtNode* leaf) {
        const auto* object = static_cast<const btCollisionObject*>(
            static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        // A body is refused by the caster's body alone; a single collider by the caster's layer and pairs too.
        const bool body = info && info->kind == ObjectKind::Body;
        return !MayAccept(world, body ? filter : anyCaster, object);
    });
}

bool CastRayAmong(World& world, const std::vector<const btDbvtNode*>& leaves, const btVector3& from,
                  const btVector3& to, const QueryFilter& filter, QueryHit& hit) {
    NearestRayCollector collector(world, filter, hit, from, to);
    RayWalk walk(from, to, collector, false);
    btVector3 bounds[2];
    for (const btDbvtNode* leaf : leaves) {
        // The test the walk makes of each leaf's bounds.
        bounds[0] = leaf->volume.Mins();
        bounds[1] = leaf->volume.Maxs();
        btScalar nearest = 1;
        if (btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, nearest, 0, walk.m_lambda_max) &&
            !walk.process(static_cast<const btBroadphaseProxy*>(leaf->data))) {
            break;
        }
    }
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
