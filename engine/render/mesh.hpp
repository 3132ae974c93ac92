#pragma once
// Triangle meshes: built from shapes or from arrays (skid marks rebuild theirs every frame), with blend shapes
// whose weights run from 0 to 100.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {

/// Offsets added to every vertex in proportion to its weight (100 = full).
struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaVertices;
    std::vector<Vec3> deltaNormals;  ///< Empty: normals stay.
};

class Mesh : public Object {
public:
    Mesh() = default;
    ~Mesh() override;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::span<const Vec3> Vertices() const { return vertices_; }
    std::span<const Vec3> Normals() const { return normals_; }
    std::span<const Color> Colors() const { return colors_; }
    std::span<const Vec2> Uvs() const { return uvs_; }
    std::span<const uint32_t> Triangles() const { return triangles_; }
    size_t VertexCount() const { return vertices_.size(); }

    // The copying forms keep the mesh's storage, so that a mesh rebuilt every frame allocates nothing.
    void SetVertices(std::vector<Vec3>&& vertices);
    void SetVertices(std::span<const Vec3> vertices);
    void SetNormals(std::vector<Vec3>&& normals);
    void SetNormals(std::span<const Vec3> normals);
    void SetColors(std::vector<Color>&& colors);
    void SetColors(std::span<const Color> colors);
    void SetUvs(std::vector<Vec2>&& uvs);
    void SetUvs(std::span<const Vec2> uvs);
    /// Three indices a triangle, clockwise seen from the front. Indices out of range are refused with an error.
    void SetTriangles(std::vector<uint32_t>&& triangles);
    void SetTriangles(std::span<const uint32_t> triangles);
    void Clear();

    /// Area-weighted normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }

    // Blend shapes
    void AddBlendShape(BlendShape shape);
    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    int BlendShapeIndex(std::string_view name) const;  ///< -1 when there is none.
    const BlendShape& GetBlendShape(int index) const { return blendShapes_.at(index); }

    /// Appends `other` moved by `transform`, for building one mesh out of parts.
    void Append(const Mesh& other, const Mat4& transform, Color tint = Color::White());

    /// Grows on every change, so that drawing knows when to upload again.
    uint64_t Version() const { return version_; }

    // Drawing's copy on the GPU.
    struct Gpu {
        uint32_t vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        uint64_t version = 0;
        int indexCount = 0;
    };
    Gpu& GpuState() const { return gpu_; }

private:
    void Changed() { ++version_; }
    bool ValidTriangles(std::span<const uint32_t> triangles) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> triangles_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    uint64_t version_ = 1;
    mutable Gpu gpu_;
};

}  // namespace Engine
