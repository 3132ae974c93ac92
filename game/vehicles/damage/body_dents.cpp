#include "game/vehicles/damage/body_dents.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/console.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

ENGINE_TYPE(BodyDents::Dent, Engine::NoBase, FIELDS(name, direction, depth));
ENGINE_TYPE(BodyDents, Engine::Component, FIELDS(shape, dents));

namespace {

constexpr float kSkew = 0.2f;  ///< Share of a dent's depth that also pushes the crumpled side sideways.

struct DentKey {
    std::string name;
    Engine::Vec3 direction;
    float depth;
    bool operator==(const DentKey&) const = default;
};

struct CacheEntry {
    Engine::MeshShape shape;
    std::vector<DentKey> dents;
    std::unique_ptr<Engine::Mesh> mesh;
};

/// Meshes live for the process: every vehicle of a kind shares one, and a renderer never outlives its mesh.
std::vector<CacheEntry>& Cache() {
    static auto* cache = new std::vector<CacheEntry>();
    return *cache;
}

/// How far along `direction` a vertex lies, 0 at the centre and 1 at the outermost vertex on that side.
std::vector<float> Reach(const Engine::Mesh& mesh, Engine::Vec3 direction) {
    float outermost = 0;
    for (const auto& vertex : mesh.Vertices()) {
        outermost = std::max(outermost, Engine::Vec3::Dot(vertex, direction));
    }
    std::vector<float> reach;
    reach.reserve(mesh.VertexCount());
    for (const auto& vertex : mesh.Vertices()) {
        const float along = outermost > 0 ? Engine::Vec3::Dot(vertex, direction) / outermost : 0;
        reach.push_back(std::clamp(along, 0.0f, 1.0f));
    }
    return reach;
}

Engine::BlendShape MakeDent(const Engine::Mesh& mesh, const BodyDents::Dent& dent) {
    const Engine::Vec3 direction = dent.direction.Normalized();
    // A sideways axis across the dent, so that the crushed side folds a little rather than sliding straight in.
    const Engine::Vec3 across =
        std::abs(direction.y) > 0.9f ? Engine::Vec3::Right() : Engine::Vec3::Cross(Engine::Vec3::Up(), direction);
    const auto reach = Reach(mesh, direction);
    Engine::BlendShape blend;
    blend.name = dent.name;
    const auto vertices = mesh.Vertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float weight = reach[i] * reach[i];
        const float side = Engine::Vec3::Dot(vertices[i], across) >= 0 ? 1.0f : -1.0f;
        blend.deltaVertices.push_back((direction * -1.0f + across * (kSkew * side * reach[i])) * (dent.depth * weight));
    }
    return blend;
}

}  // namespace

const Engine::Mesh* BodyDents::SharedDentedMesh() const {
    std::vector<DentKey> keys;
    for (const auto& dent : dents) {
        keys.push_back({dent.name, dent.direction, dent.depth});
    }
    auto& cache = Cache();
    const auto found = std::find_if(cache.begin(), cache.end(), [&](const CacheEntry& entry) {
        return entry.shape == shape && entry.dents == keys;
    });
    if (found != cache.end()) {
        return found->mesh.get();
    }
    auto mesh = Engine::Shapes::Build(shape);
    if (!mesh) {
        return nullptr;
    }
    for (const auto& dent : dents) {
        mesh->AddBlendShape(MakeDent(*mesh, dent));
    }
    cache.push_back({shape, std::move(keys), std::move(mesh)});
    return cache.back().mesh.get();
}

void BodyDents::OnCreate() {
    auto* renderer = GetComponent<Engine::SkinnedMeshRenderer>();
    if (!renderer) {
        Engine::Console::Error("BodyDents needs a SkinnedMeshRenderer on " + Describe());
        return;
    }
    renderer->SetSharedMesh(SharedDentedMesh());
}
