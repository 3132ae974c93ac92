/*
 * Turns shape descriptions into triangle meshes and shares the finished meshes between callers.
 * Each maker fills a Builder and ends with `Finish`; round surfaces go through `Revolve`, flat
 * faces through `FlatQuad` and `FlatPolygon`, and both rely on `Triangle` to settle the winding.
 * `Build` picks the maker for a description, `Shared` keeps the result in a list for the rest of
 * the program, and `SharedUnit` asks `Shared` for a one-metre mesh and adds the scale that
 * restores the size. That list owns the meshes `Shared` hands out, so callers must not delete
 * them.
 */
#include "engine/render/shapes.hpp"

#include <cmath>
#include <map>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"

namespace Engine {

ENGINE_TYPE(SweepShape, NoBase, FIELDS(profile, path, capEnds));
ENGINE_TYPE(MeshShape, NoBase, FIELDS(box, wedge, sphere, capsule, cylinder, plane, sweep));

namespace {

// A vector too short to have a direction gives zero instead of a division by almost nothing.
// `Sweep` tests for that zero to notice a path that runs straight up or down.
Vec3 Unit(Vec3 v) {
    const float length = v.Length();
    return length > 1e-12f ? v / length : Vec3::Zero();
}

/// Collects vertices and triangles; faces are made clockwise seen from outside.
struct Builder {
    // Vertices, normals and uvs run in step: one index names the same vertex in all three, so new
    // vertices go in through `Add`.
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;

    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(vertices.size() - 1);
    }

    /// A triangle turned so that it faces along `outward`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        // A negative dot product means the triangle faces away from `outward`, and swapping two
        // corners turns it round, so callers may list corners in either direction. A triangle
        // without area gives zero and keeps its order.
        const Vec3 face = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vec3::Dot(face, outward) < 0) {
            std::swap(b, c);
        }
        triangles.insert(triangles.end(), {a, b, c});
    }

    /// A flat quad of four corners in order around it, facing along `normal`.
    void FlatQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal) {
        // The quad gets four vertices of its own even where it meets another face, so each face
        // keeps its own normal and the edge between them stays hard. The texture's v grows from p0
        // to p1, its u from p0 to p3.
        const uint32_t a = Add(p0, normal, {0, 0});
        const uint32_t b = Add(p1, normal, {0, 1});
        const uint32_t c = Add(p2, normal, {1, 1});
        const uint32_t d = Add(p3, normal, {1, 0});
        Triangle(a, b, c, normal);
        Triangle(a, c, d, normal);
    }

    /// A flat polygon, fanned from its first corner.
    void FlatPolygon(const std::vector<Vec3>& corners, Vec3 normal) {
        std::vector<uint32_t> indices;
        for (const auto& corner : corners) {
            // The texture coordinates are x and z in metres, not fractions of the face, so they
            // change with the size of the shape.
            indices.push_back(Add(corner, normal, {corner.x, corner.z}));
        }
        // A fan of n corners has n - 2 triangles: ten for a cap of twelve corners, none for fewer
        // than three. It fills the outline correctly when the outline is convex.
        for (size_t i = 1; i + 1 < indices.size(); ++i) {
            Triangle(indices[0], indices[i], indices[i + 1], normal);
        }
    }

    // Moves the arrays into the mesh and so leaves the builder spent: this is the last call on it.
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

/// A surface of revolution around y: rings of (radius, height) from the bottom up, smooth normals.
void Revolve(Builder& b, const std::vector<Vec2>& rings, const std::vector<Vec2>& ringNormals, int segments) {
    // Indices count from here, so the surface may join vertices the builder already holds.
    const auto first = static_cast<uint32_t>(b.vertices.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        // The last vertex of a ring lies where the first does but has u = 1 instead of 0; sharing
        // one vertex would squeeze the whole texture backwards into the last segment. Twelve
        // segments thus make thirteen vertices a ring, which is the stride below.
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 around(std::cos(angle), 0, std::sin(angle));
            const Vec3 p(around.x * rings[r].x, rings[r].y, around.z * rings[r].x);
            const Vec3 n = Unit(Vec3(around.x * ringNormals[r].x, ringNormals[r].y, around.z * ringNormals[r].x));
            b.Add(p, n,
                  {static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = first + r * stride + s;
            const uint32_t c = a + stride;
            // The normals at two opposite corners of the patch, added, point outwards well enough
            // to choose the winding.
            const Vec3 outward = b.normals[a] + b.normals[c + 1];
            // In a ring of radius zero, a and a + 1 are the same point, so this triangle would
            // have no area; the test below does the same for the upper ring. The callers therefore
            // set the radius at a pole to exactly zero.
            if (rings[r].x > 0) {
                b.Triangle(a, a + 1, c + 1, outward);
            }
            if (rings[r + 1].x > 0) {
                b.Triangle(a, c + 1, c, outward);
            }
        }
    }
}

}  // namespace

bool MeshShape::operator==(const MeshShape& o) const {
    // Sweeps are compared field by field. Numbers must match exactly, so sizes that differ only by
    // rounding count as different shapes.
    auto sameSweep = [](const std::optional<SweepShape>& a, const std::optional<SweepShape>& b) {
        if (a.has_value() != b.has_value()) {
            return false;
        }
        // Both are set or both are empty by now, so testing `a` alone is enough before reading
        // either.
        return !a || (a->profile == b->profile && a->path == b->path && a->capEnds == b->capEnds);
    };
    return box == o.box && wedge == o.wedge && sphere == o.sphere && capsule == o.capsule && cylinder == o.cylinder &&
           plane == o.plane && sameSweep(sweep, o.sweep);
}

namespace Shapes {

std::unique_ptr<Mesh> Box(Vec3 size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3 n : normals) {
        // The top and bottom faces take z as their up, since the cross product of y with their own
        // normal would be zero.
        const Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 right = Vec3::Cross(up, n * -1.0f);
        // Multiplying by the half size picks the half length along each axis. For a size of (2, 4,
        // 6) the +z face has its centre at (0, 0, 3), reaching 1 to either side and 2 up and down.
        const Vec3 c = Vec3::Scale(n, h);
        const Vec3 r = Vec3::Scale(right, h);
        const Vec3 u = Vec3::Scale(up, h);
        b.FlatQuad(c - r - u, c - r + u, c + r + u, c + r - u, n);
    }
    return b.Finish("Box");
}

std::unique_ptr<Mesh> Wedge(Vec3 size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    // Bottom corners, then the top edge at the back.
    const Vec3 bfl(-h.x, -h.y, -h.z), bfr(h.x, -h.y, -h.z), bbl(-h.x, -h.y, h.z), bbr(h.x, -h.y, h.z);
    const Vec3 tbl(-h.x, h.y, h.z), tbr(h.x, h.y, h.z);
    b.FlatQuad(bfl, bbl, bbr, bfr, {0, -1, 0});
    b.FlatQuad(bbl, tbl, tbr, bbr, {0, 0, 1});
    // The slope climbs along (0, size.y, size.z), and the dot product of that with (0, size.z,
    // -size.y) is zero, so this normal holds for every proportion.
    b.FlatQuad(bfl, tbl, tbr, bfr, Unit(Vec3(0, size.z, -size.y)));  // The slope faces up and forward.
    b.FlatPolygon({bfl, bbl, tbl}, {-1, 0, 0});
    b.FlatPolygon({bfr, bbr, tbr}, {1, 0, 0});
    return b.Finish("Wedge");
}

std::unique_ptr<Mesh> Sphere(float diameter, int segments) {
    Builder b;
    const float radius = diameter * 0.5f;
    // Twelve segments give six bands from pole to pole, 30 degrees each, hence seven rings; very
    // coarse spheres still get four bands.
    const int rings = std::max(4, segments / 2);
    std::vector<Vec2> shape;
    std::vector<Vec2> normals;
    for (int r = 0; r <= rings; ++r) {
        const float angle = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        shape.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        normals.push_back({std::cos(angle), std::sin(angle)});
    }
    // The cosine of a rounded quarter turn is not quite zero. Setting it to zero lets `Revolve`
    // leave out the empty triangles at the poles; the normals need no such change.
    shape.front().x = shape.back().x = 0;
    Revolve(b, shape, normals, segments);
    return b.Finish("Sphere");
}

std::unique_ptr<Mesh> Capsule(float diameter, float height, int segments) {
    Builder b;
    const float radius = diameter * 0.5f;
    // Half the length of the straight part. A diameter of 1 and a height of 3 give 1, so the tips
    // lie at 1.5 above and below the centre. A height below the diameter gives 0, and the result
    // is a sphere of that diameter.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int cap = std::max(2, segments / 4);
    std::vector<Vec2> shape;
    std::vector<Vec2> normals;
    for (int r = 0; r <= cap; ++r) {
        const float angle = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(cap);
        shape.push_back({radius * std::cos(angle), -half + radius * std::sin(angle)});
        normals.push_back({std::cos(angle), std::sin(angle)});
    }
    // The widest ring is made a second time, at the upper end of the straight part; the band
    // between the two copies is the wall.
    for (int r = 0; r <= cap; ++r) {
        const float angle = (kPi / 2) * static_cast<float>(r) / static_cast<float>(cap);
        shape.push_back({radius * std::cos(angle), half + radius * std::sin(angle)});
        normals.push_back({std::cos(angle), std::sin(angle)});
    }
    shape.front().x = shape.back().x = 0;
    Revolve(b, shape, normals, segments);
    return b.Finish("Capsule");
}

std::unique_ptr<Mesh> Cylinder(float diameter, float height, int segments) {
    Builder b;
    const float radius = diameter * 0.5f;
    const float half = height * 0.5f;
    // The wall's normals are level and the caps below bring their own vertices with upright
    // normals, so the rim is shaded as a sharp edge.
    Revolve(b, {{radius, -half}, {radius, half}}, {{1, 0}, {1, 0}}, segments);
    for (const float y : {-half, half}) {
        std::vector<Vec3> corners;
        for (int s = 0; s < segments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            corners.push_back({radius * std::cos(angle), y, radius * std::sin(angle)});
        }
        b.FlatPolygon(corners, {0, y > 0 ? 1.0f : -1.0f, 0});
    }
    return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> Plane(Vec2 size) {
    Builder b;
    const float x = size.x * 0.5f;
    const float z = size.y * 0.5f;
    b.FlatQuad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0});
    return b.Finish("Plane");
}

std::unique_ptr<Mesh> Quad(Vec2 size) {
    Builder b;
    const float x = size.x * 0.5f;
    const float y = size.y * 0.5f;
    b.FlatQuad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, {0, 0, -1});
    return b.Finish("Quad");
}

std::unique_ptr<Mesh> Sweep(const SweepShape& sweep) {
    Builder b;
    // The caller gets an empty mesh here, not null, so `Shared` keeps it and the error is logged
    // once for that shape.
    if (sweep.profile.size() < 2 || sweep.path.size() < 2) {
        Console::Error("A swept shape needs a profile of two points or more and a path of two points or more.");
        return b.Finish("Sweep");
    }
    const size_t count = sweep.profile.size();
    Vec2 profileCentre;
    for (const auto& p : sweep.profile) {
        profileCentre += p / static_cast<float>(count);
    }
    std::vector<std::vector<Vec3>> rings;
    std::vector<Vec3> centres;
    std::vector<Vec3> tangents;
    for (size_t i = 0; i < sweep.path.size(); ++i) {
        // The direction at a point runs from its neighbour behind to its neighbour ahead, which
        // shares a bend evenly between the two pieces. At the ends the point stands in for the
        // neighbour it lacks.
        const Vec3 ahead = sweep.path[std::min(i + 1, sweep.path.size() - 1)];
        const Vec3 behind = sweep.path[i == 0 ? 0 : i - 1];
        const Vec3 forward = Unit(ahead - behind);
        Vec3 right = Unit(Vec3::Cross(Vec3::Up(), forward));
        // A path straight up or down has no sideways direction of its own, so a fixed one is used;
        // a zero here would collapse the ring.
        if (right.SquaredLength() == 0) {
            right = Vec3::Right();
        }
        const Vec3 up = Vec3::Cross(forward, right);
        std::vector<Vec3> ring;
        for (const auto& p : sweep.profile) {
            ring.push_back(sweep.path[i] + right * p.x + up * p.y);
        }
        rings.push_back(std::move(ring));
        centres.push_back(sweep.path[i] + right * profileCentre.x + up * profileCentre.y);
        tangents.push_back(forward);
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        for (size_t k = 0; k < count; ++k) {
            // The outline closes on itself: after the last point comes the first, so four points
            // make four sides.
            const size_t next = (k + 1) % count;
            const Vec3 p0 = rings[i][k], p1 = rings[i][next], p2 = rings[i + 1][next], p3 = rings[i + 1][k];
            const Vec3 mid = (p0 + p1 + p2 + p3) * 0.25f;
            // Pointing away from the centre line tells outside from inside, so the profile may run
            // either way round.
            const Vec3 outward = mid - (centres[i] + centres[i + 1]) * 0.5f;
            b.FlatQuad(p0, p1, p2, p3, Unit(outward));
        }
    }
    // A profile of two points encloses no area to cap.
    if (sweep.capEnds && count >= 3) {
        b.FlatPolygon(rings.front(), tangents.front() * -1.0f);
        b.FlatPolygon(rings.back(), tangents.back());
    }
    auto mesh = b.Finish("Sweep");
    // The normals given so far only point roughly outwards, to settle the winding; the final ones
    // are computed from the finished triangles.
    mesh->RecalculateNormals();
    return mesh;
}

std::unique_ptr<Mesh> Build(const MeshShape& shape) {
    // Each `has_value` counts as 0 or 1. Exactly one being set is what lets the last line read
    // `sweep` without a test.
    const int set = shape.box.has_value() + shape.wedge.has_value() + shape.sphere.has_value() +
                    shape.capsule.has_value() + shape.cylinder.has_value() + shape.plane.has_value() +
                    shape.sweep.has_value();
    if (set != 1) {
        Console::Error("A shape names {} kinds; it must name exactly one.", set);
        return nullptr;
    }
    if (shape.box) {
        return Box(*shape.box);
    }
    if (shape.wedge) {
        return Wedge(*shape.wedge);
    }
    if (shape.sphere) {
        return Sphere(*shape.sphere);
    }
    if (shape.capsule) {
        return Capsule(shape.capsule->x, shape.capsule->y);
    }
    if (shape.cylinder) {
        return Cylinder(shape.cylinder->x, shape.cylinder->y);
    }
    if (shape.plane) {
        return Plane(*shape.plane);
    }
    return Sweep(*shape.sweep);
}

const Mesh* Shared(const MeshShape& shape) {
    // Few distinct shapes exist in a game; a list searched in order is enough.
    static std::vector<std::pair<MeshShape, std::unique_ptr<Mesh>>> cache;
    for (const auto& [known, mesh] : cache) {
        if (known == shape) {
            return mesh.get();
        }
    }
    auto mesh = Build(shape);
    // A failed build is not remembered, so asking again for the same bad shape logs the error
    // again.
    if (!mesh) {
        return nullptr;
    }
    // The list holds pointers to the meshes, so its growth moves the pointers but not the meshes,
    // and addresses handed out earlier stay valid.
    cache.emplace_back(shape, std::move(mesh));
    return cache.back().second.get();
}

UnitShape SharedUnit(const MeshShape& shape) {
    auto positive = [](Vec3 size) { return size.x > 0 && size.y > 0 && size.z > 0; };
    UnitShape unit;
    if (shape.box && positive(*shape.box)) {
        // A static keeps the search through the list to the first call for this kind.
        static const Mesh* const box = Shared({.box = Vec3::One()});
        unit = {box, *shape.box, false};
    } else if (shape.sphere && *shape.sphere > 0) {
        static const Mesh* const sphere = Shared({.sphere = 1.0f});
        unit = {sphere, Vec3::One() * *shape.sphere, false};
    } else if (shape.cylinder && shape.cylinder->x > 0 && shape.cylinder->y > 0) {
        static const Mesh* const cylinder = Shared({.cylinder = Vec2(1, 1)});
        // A cylinder 2 wide and 5 high is scaled by (2, 5, 2). Its caps keep the texture
        // coordinates of the one-metre mesh, which the flag reports.
        unit = {cylinder, {shape.cylinder->x, shape.cylinder->y, shape.cylinder->x}, true};
    } else if (shape.capsule && shape.capsule->x > 0 && shape.capsule->y > 0) {
        // Its round ends do not stretch, so a capsule shares the mesh of those of its proportions, a diameter of one
        // metre, grown alike along every axis: firs of a hundred sizes and one shape draw as one batch.
        const float diameter = shape.capsule->x;
        // Capsules of 0.5 by 2 and 1 by 4 both ask for a height of 4, and are scaled by 0.5 and 1.
        // The mesh depends on the proportion, so it cannot be held in a static like the others.
        unit = {Shared({.capsule = Vec2(1, shape.capsule->y / diameter)}), Vec3::One() * diameter, false};
    } else if (shape.plane && shape.plane->x > 0 && shape.plane->y > 0) {
        static const Mesh* const plane = Shared({.plane = Vec2(1, 1)});
        // The mesh is flat at y = 0, so the 1 changes no vertex; a zero would leave the matrix
        // without an inverse.
        unit = {plane, {shape.plane->x, 1, shape.plane->y}, false};
    }
    return unit;
}

}  // namespace Shapes
}  // namespace Engine
