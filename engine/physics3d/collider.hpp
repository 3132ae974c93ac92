#pragma once
// The shapes things collide with. A collider belongs to the nearest body on its object or above it; without one
// it is static scenery. Its shape is scaled by its transform.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

namespace Physics3D {
struct ColliderState;
class World;
}  // namespace Physics3D

/// Base of every collider. A trigger reports what enters it and stops nothing.
class Collider : public Component {
public:
    bool trigger = false;
    Vec3 center;                              ///< Offset of the shape in the object's axes, in metres.
    std::optional<PhysicsMaterial> material;  ///< The default surface when empty.

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return trigger; }
    /// Switches between trigger and solid at run time.
    void SetTrigger(bool isTrigger);
    PhysicsMaterial Material() const { return material.value_or(PhysicsMaterial{}); }
    void SetMaterial(const PhysicsMaterial& surface);

    /// The body it moves with, or null when static.
    Body* AttachedBody() const;
    /// World axis-aligned bounds.
    Bounds WorldBounds() const;
    /// The point of the collider nearest to `point` (the point itself when inside).
    Vec3 ClosestPoint(Vec3 point) const;
    /// Casts a ray against this collider only.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Called when a field that shapes the collider changed.
    void ShapeChanged();

private:
    friend class Physics3D::World;
    Physics3D::ColliderState* state_ = nullptr;
};

/// A box of `size` metres along the object's axes.
class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();
    void SetSize(Vec3 metres);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< Metres.
    void SetRadius(float metres);
};

/// A cylinder with round caps along one local axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  ///< Metres.
    float height = 2.0f;  ///< End to end, caps included, in metres.
    int direction = 1;    ///< 0 along x, 1 along y, 2 along z.
    void SetRadius(float metres);
    void SetHeight(float metres);
};

/// A triangle mesh in the object's axes. Convex meshes (the hull of the vertices) may move with a body; concave
/// ones are static scenery or belong to kinematic bodies.
class MeshCollider : public Collider {
public:
    bool convex = false;
    std::vector<Vec3> vertices;
    std::vector<uint32_t> triangles;  ///< Three indices a triangle.

    /// Replaces the mesh; an empty mesh collides with nothing.
    void SetMesh(std::vector<Vec3> meshVertices, std::vector<uint32_t> meshTriangles);
    void SetConvex(bool isConvex);
};

}  // namespace Engine
