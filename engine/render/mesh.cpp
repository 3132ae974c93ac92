/*
 * Holds a triangle mesh as parallel arrays, with a box around the vertices and a version that
 * tells drawing when its GPU copy is stale. Setters that accept their input end in Changed(), and
 * Upload in the pipeline compares that version with the one it last sent. Vertices go in before
 * triangles, since indices are checked against the vertices present at that moment. Normals,
 * colours and uvs may run short: Upload fills in up, white and zero.
 */
#include "engine/render/mesh.hpp"

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/render/gl.hpp"

namespace Engine {

ENGINE_TYPE(Mesh, Object);

// gpu_ and version_ keep their defaults, so the copy gets GL objects of its own when first drawn
// and the two destructors do not delete the same ones.
Mesh::Mesh(const Mesh& other)
    : Object(other),
      vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      triangles_(other.triangles_),
      blendShapes_(other.blendShapes_),
      bounds_(other.bounds_) {}

Mesh::~Mesh() {
    // Upload makes the array and both buffers together, so the array's name stands for all three.
    if (gpu_.vertexArray && Gl::Ready()) {
        GLuint array = gpu_.vertexArray;
        GLuint buffers[2] = {gpu_.vertexBuffer, gpu_.indexBuffer};
        glDeleteVertexArrays(1, &array);
        glDeleteBuffers(2, buffers);
    }
}

namespace {

/// Copies into `to`'s storage; a span of `to` itself leaves it as it is.
template <class T>
void CopyInto(std::vector<T>& to, std::span<const T> from) {
    // assign() may not read from the vector it fills, so a mesh handed its own Vertices() must
    // skip the copy.
    if (from.data() != to.data() || from.size() != to.size()) {
        to.assign(from.begin(), from.end());
    }
}

}  // namespace

void Mesh::SetVertices(std::vector<Vec3>&& vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::SetVertices(std::span<const Vec3> vertices) {
    CopyInto(vertices_, vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vec3>&& normals) {
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
    CopyInto(normals_, normals);
    Changed();
}

void Mesh::SetColors(std::vector<Color>&& colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetColors(std::span<const Color> colors) {
    CopyInto(colors_, colors);
    Changed();
}

void Mesh::SetUvs(std::vector<Vec2>&& uvs) {
    uvs_ = std::move(uvs);
    Changed();
}

void Mesh::SetUvs(std::span<const Vec2> uvs) {
    CopyInto(uvs_, uvs);
    Changed();
}

// Gate for both SetTriangles: on false they leave the old triangles and version as they were. With
// 4 vertices, {0, 1, 2, 0, 2, 3} passes and {0, 1, 4} does not; an empty list passes.
bool Mesh::ValidTriangles(std::span<const uint32_t> triangles) const {
    if (triangles.size() % 3 != 0) {
        Console::Error("Mesh {}: {} triangle indices is not a multiple of three.", Name(), triangles.size());
        return false;
    }
    for (const uint32_t index : triangles) {
        if (index >= vertices_.size()) {
            Console::Error("Mesh {}: triangle index {} is beyond its {} vertices.", Name(), index, vertices_.size());
            return false;
        }
    }
    return true;
}

void Mesh::SetTriangles(std::vector<uint32_t>&& triangles) {
    if (ValidTriangles(triangles)) {
        triangles_ = std::move(triangles);
        Changed();
    }
}

void Mesh::SetTriangles(std::span<const uint32_t> triangles) {
    if (ValidTriangles(triangles)) {
        CopyInto(triangles_, triangles);
        Changed();
    }
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    triangles_.clear();
    bounds_ = {};
    Changed();
}

// Each face's cross product keeps its length, twice the triangle's area, and that is the
// weighting: a right triangle with legs 2 and 3 adds a vector of length 6, one with legs 1 and 1 a
// vector of length 1. Faces that share a vertex are smoothed together there, so a hard edge needs
// separate vertices.
void Mesh::RecalculateNormals() {
    std::vector<Vec3> normals(vertices_.size());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const Vec3 a = vertices_[triangles_[i]];
        const Vec3 b = vertices_[triangles_[i + 1]];
        const Vec3 c = vertices_[triangles_[i + 2]];
        // Clockwise in a left-handed frame: (b - a) x (c - a) points to the viewer.
        const Vec3 face = Vec3::Cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) {
            normals[triangles_[i + k]] += face;
        }
    }
    for (auto& normal : normals) {
        const float length = normal.Length();
        // A vertex that no triangle uses sums to zero, which cannot be normalised.
        normal = length > 0 ? normal / length : Vec3::Up();
    }
    normals_ = std::move(normals);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from zero instead would pull the origin into the box: x values of 3 and 5 must give
    // 3 to 5, not 0 to 5.
    Vec3 min = vertices_[0];
    Vec3 max = vertices_[0];
    for (const auto& v : vertices_) {
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(min, max);
}

void Mesh::AddBlendShape(BlendShape shape) {
    if (shape.deltaVertices.size() != vertices_.size()) {
        Console::Error("Mesh {}: blend shape {} moves {} vertices of {}.", Name(), shape.name,
                       shape.deltaVertices.size(), vertices_.size());
        return;
    }
    blendShapes_.push_back(std::move(shape));
    Changed();
}

int Mesh::BlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i) {
        if (blendShapes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Mesh::Append(const Mesh& other, const Mat4& transform, Color tint) {
    // Must be read before any vertex is pushed, as the other mesh's indices shift by it: with 4
    // vertices here, its index 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertices_.size());
    // Colours stay empty while everything would be white. Otherwise the vertices already here are
    // first filled up with white, so that each pushed colour lands on its own vertex.
    const bool hadColors = !colors_.empty() || tint != Color::White() || !other.colors_.empty();
    if (hadColors && colors_.size() < vertices_.size()) {
        colors_.resize(vertices_.size(), Color::White());
    }
    if (uvs_.size() < vertices_.size()) {
        uvs_.resize(vertices_.size());
    }
    normals_.resize(vertices_.size(), Vec3::Up());
    for (size_t i = 0; i < other.vertices_.size(); ++i) {
        vertices_.push_back(transform.MultiplyPoint3x4(other.vertices_[i]));
        const Vec3 n = i < other.normals_.size() ? other.normals_[i] : Vec3::Up();
        normals_.push_back(transform.MultiplyVector(n).Normalized());
        uvs_.push_back(i < other.uvs_.size() ? other.uvs_[i] : Vec2{});
        if (hadColors) {
            colors_.push_back((i < other.colors_.size() ? other.colors_[i] : Color::White()) * tint);
        }
    }
    for (const uint32_t index : other.triangles_) {
        triangles_.push_back(base + index);
    }
    RecalculateBounds();
    Changed();
}

}  // namespace Engine
