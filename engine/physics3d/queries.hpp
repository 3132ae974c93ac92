#pragma once
// Private: ray and sweep helpers over the Bullet world, shared by the queries and the wheels.

#include <vector>

#include "engine/physics3d/world.hpp"

struct btDbvtNode;

namespace Engine::Physics3D {

struct QueryFilter {
    uint32_t layerMask = kAllLayers;
    bool hitTriggers = true;
    const ColliderState* self = nullptr;  ///< A collider whose body, layer rules and ignored pairs apply too.
    bool withoutBody = false;             ///< Only colliders on no body: no body's shapes are tested at all.
};

struct QueryHit {
    ColliderState* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    float fraction = 1;
};

/// Every collider the segment from `from` to `to` passes, unsorted.
void CastRayAll(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                std::vector<QueryHit>& hits);
/// The nearest one. Both meet boxes and balls exactly, other shapes with Bullet's own test.
bool CastRay(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter, QueryHit& hit);
/// The broadphase's leaves whose bounds meet the box from `lowest` to `highest`, in the order in which the walk
/// of a ray through the broadphase meets them: a body's wheels gather what lies around all of their casts once.
/// With `kept`, the fixed tree's leaves come from those it kept around an earlier box while they still hold, and
/// are gathered again into it, around this box, when they do not; the leaves given are the same either way.
void GatherLeaves(World& world, const btVector3& lowest, const btVector3& highest,
                  std::vector<const btDbvtNode*>& leaves, KeptLeaves* kept = nullptr);
/// Takes out of `leaves` those that no cast through `filter` may hit, whichever collider of the body of the filter's
/// `self` it is cast for: the body's own, and what the filter refuses whatever the caster's layer and ignored
/// pairs. The others keep their order.
void DropLeavesNoneMayHit(const World& world, const QueryFilter& filter, std::vector<const btDbvtNode*>& leaves);
/// The nearest hit among leaves gathered around the segment, which the walk of the whole broadphase would meet
/// in the same order. Each convex shape is tested by Bullet's iterative cast (`CastPointAtConvex`), as the wheels
/// have always been: it stops within a centimetre or more of a box's face and rounds its edges, where the exact
/// test of the other queries meets the end face of the next piece of a track at a seam, whose normal would kick a
/// wheel sideways.
bool CastRayAmong(World& world, const std::vector<const btDbvtNode*>& leaves, const btVector3& from,
                  const btVector3& to, const QueryFilter& filter, QueryHit& hit);
/// Bullet's iterative ray test of one convex shape at `pose`, as its world's ray test and the wheels' casts make it:
/// the fraction along the segment and the unit normal of its hit, if nearer than `nearest`. It gives Bullet's
/// answer to the bit, with less of its work.
bool CastPointAtConvex(const btVector3& from, const btVector3& to, const btConvexShape& shape, const btTransform& pose,
                       btScalar nearest, btScalar& fraction, btVector3& normal);
/// A sphere swept from `from` to `to`; every collider it meets, unsorted.
void SweepSphereAll(World& world, float radius, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                    std::vector<QueryHit>& hits);

}  // namespace Engine::Physics3D
