#pragma once
// Meshes built from shapes, as content names them: `shape: {box: [1, 1, 1]}`. Sizes are in metres, centred on
// the object's origin.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

namespace Engine {

/// A profile swept along a path: ramps, rails, kerbs.
struct SweepShape {
    std::vector<Vec2> profile;  ///< A closed outline across the path, in metres (x right, y up).
    std::vector<Vec3> path;     ///< Points along the path, at least two.
    bool capEnds = true;
};

/// Exactly one member is set.
struct MeshShape {
    std::optional<Vec3> box;       ///< Size.
    std::optional<Vec3> wedge;     ///< Size; the top slopes down from the back (+z) to the front edge.
    std::optional<float> sphere;   ///< Diameter.
    std::optional<Vec2> capsule;   ///< Diameter, height along y.
    std::optional<Vec2> cylinder;  ///< Diameter, height along y.
    std::optional<Vec2> plane;     ///< Size in x and z, facing up.
    std::optional<SweepShape> sweep;

    bool operator==(const MeshShape&) const;
};

namespace Shapes {
std::unique_ptr<Mesh> Box(Vec3 size);
std::unique_ptr<Mesh> Wedge(Vec3 size);
std::unique_ptr<Mesh> Sphere(float diameter, int segments = 12);
std::unique_ptr<Mesh> Capsule(float diameter, float height, int segments = 12);
std::unique_ptr<Mesh> Cylinder(float diameter, float height, int segments = 12);
std::unique_ptr<Mesh> Plane(Vec2 size);
/// A flat quad facing -z (towards a camera that looks along +z), size in x and y.
std::unique_ptr<Mesh> Quad(Vec2 size);
std::unique_ptr<Mesh> Sweep(const SweepShape& sweep);
/// The mesh of a shape; null (with a logged error) when none or several members are set.
std::unique_ptr<Mesh> Build(const MeshShape& shape);
/// One shared mesh per distinct shape, so that a thousand crates share their buffers and draw as one batch.
const Mesh* Shared(const MeshShape& shape);

/// A shape drawn as one mesh of its kind at a size of one metre, stretched to the shape's size.
struct UnitShape {
    const Mesh* mesh = nullptr;  ///< Null where the shape cannot be drawn so.
    Vec3 scale = Vec3::One();    ///< Along the mesh's own axes.
    bool sizedUvs = false;       ///< Some texture coordinates go by the size (a cylinder's caps), so a texture differs.
};
/// Boxes, spheres, cylinders and planes of every size share one mesh of their kind, so that trees of a hundred
/// sizes draw as one batch: a shape's size stretches that mesh along its own axes, which leaves the directions of
/// these shapes' normals as they were. Capsules share one mesh for each proportion of height to diameter, grown
/// alike along every axis. Other kinds, and sizes not all above zero, have none.
UnitShape SharedUnit(const MeshShape& shape);
}  // namespace Shapes

}  // namespace Engine
