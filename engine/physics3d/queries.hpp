#pragma once
// Private: ray and sweep helpers over the Bullet world, shared by the queries and the wheels.

#include <vector>

#include "engine/physics3d/world.hpp"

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
/// The nearest one.
bool CastRay(World& world, const btVector3& from, const btVector3& to, const QueryFilter& filter, QueryHit& hit);
/// A sphere swept from `from` to `to`; every collider it meets, unsorted.
void SweepSphereAll(World& world, float radius, const btVector3& from, const btVector3& to, const QueryFilter& filter,
                    std::vector<QueryHit>& hits);

}  // namespace Engine::Physics3D
