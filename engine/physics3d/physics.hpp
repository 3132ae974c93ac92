#pragma once
// World-wide settings and queries of the 3D physics.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"

namespace Engine {

class Physics {
public:
    /// m/s², (0, -9.81, 0) by default.
    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
    /// Contacts slower than this (m/s) do not bounce. 2 by default.
    static float BounceThreshold();
    static void SetBounceThreshold(float metresPerSecond);

    /// Whether colliders on the two layers meet. All pairs do by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Gravity, bounce threshold and layer pairs back to their defaults, as a fresh process has them.
    static void ResetSettings();
    /// Whether two colliders meet, whatever their layers say.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // Queries. A zero direction finds nothing; an infinite distance has no end. Triggers are hit unless
    // `hitTriggers` is false.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                        uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY, uint32_t layerMask = kAllLayers,
                        bool hitTriggers = true);
    /// The nearest collider along the ray that is attached to no body (the level's ground and standing props,
    /// triggers among them unless `hitTriggers` is false): what `RaycastAll` would list first among those, without
    /// testing any body's shapes.
    static bool RaycastWithoutBodies(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                                     uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// As above, into a list the caller keeps, so that a cast every frame allocates nothing once warm.
    static void RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance = INFINITY,
                           uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                         bool hitTriggers = true);
    /// A sphere swept along the ray; what it touches at the start is not reported.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                           uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                 float maxDistance = INFINITY, uint32_t layerMask = kAllLayers,
                                                 bool hitTriggers = true);
    /// Colliders that touch or lie inside the sphere, in the order they were created.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                                bool hitTriggers = true);
};

}  // namespace Engine
