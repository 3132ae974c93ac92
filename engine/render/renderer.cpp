/*
 * Keeps enabled renderers on `RenderWorld`'s list and turns their meshes and materials into draw
 * items. Slot 0 is `material` and slot n is `materials[n - 1]`; an own copy at the same index of
 * `ownMaterials_` hides the shared one, and drawing and the shadow questions both look slots up
 * through `SlotMaterial`. `Collect` picks or bakes a mesh, then `CollectMesh` adds one item per
 * slot. Bounds and draw versions come from the same meshes.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"
#include "engine/core/type.hpp"
#include "engine/render/draw_item.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_world.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

ENGINE_TYPE(Renderer, Component, FIELDS(material, materials, castShadows, receiveShadows, sortingOrder));
ENGINE_TYPE(MeshRenderer, Renderer, FIELDS(shape));
ENGINE_TYPE(SkinnedMeshRenderer, Renderer, FIELDS(rootBone));

// The copy starts unlisted and unseen, since those members keep their defaults; it joins the
// world's list by its own `OnEnable`. Null own entries stay null, so that the others keep their
// slot's index.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      material(other.material),
      materials(other.materials),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder) {
    for (const auto& own : other.ownMaterials_) {
        ownMaterials_.push_back(own ? std::make_unique<Material>(*own) : nullptr);
    }
}

// An owned mesh is duplicated; a shared one stays shared, along with its life token. The mesh
// cached for `shape` is left out and looked up again on first use.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Renderer(other), shape(other.shape), sharedMesh_(other.sharedMesh_), sharedLife_(other.sharedLife_) {
    if (other.ownMesh_) {
        ownMesh_ = std::make_unique<Mesh>(*other.ownMesh_);
    }
}

SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other), rootBone(other.rootBone), mesh_(other.mesh_), weights_(other.weights_) {}

Renderer::~Renderer() {
    // The world's list holds plain pointers, so a renderer destroyed while still listed must take
    // itself off.
    if (listed_) {
        RenderWorld::RemoveRenderer(this);
    }
}

void Renderer::OnEnable() {
    if (!listed_) {
        RenderWorld::AddRenderer(this);
        listed_ = true;
    }
    visibleAsOf_ = RenderWorld::Cullings();  // Out of view until a culling sees it.
}

// The answer is worked out when asked and kept until the next culling; while the renderer is
// inactive, the stored one stands.
bool Renderer::IsVisible() const {
    const uint64_t latest = RenderWorld::Cullings();
    if (visibleAsOf_ != latest && IsActiveAndEnabled()) {
        visible_ = RenderWorld::SeenByAnyCamera(*this);
        visibleAsOf_ = latest;
    }
    return visible_;
}

void Renderer::OnDisable() {
    if (listed_) {
        RenderWorld::RemoveRenderer(this);
        listed_ = false;
    }
    if (visible_) {
        visible_ = false;
        // Leaving the view by switching off is still leaving it.
        for (size_t i = 0; i < object().ComponentCount(); ++i) {
            Component& component = object().ComponentAt(i);
            Guard([&] { ComponentAccess::BecameInvisible(component); }, [&] { return component.Describe(); });
        }
    }
}

Material* Renderer::SharedMaterial() const {
    return material.Get();
}

void Renderer::SetSharedMaterial(Material* shared) {
    material = shared;
    // The first slot's own copy would hide the new shared material, so it goes, and references
    // `GetMaterial` gave to it end here. Other slots keep theirs.
    if (!ownMaterials_.empty()) {
        ownMaterials_[0].reset();
    }
}

Material& Renderer::GetMaterial() {
    if (ownMaterials_.empty()) {
        ownMaterials_.resize(1);
    }
    if (!ownMaterials_[0]) {
        const Material* shared = material.Get();
        // Later calls return this same copy. Without a shared material the default one is copied,
        // under the name "Default (Instance)".
        ownMaterials_[0] = std::make_unique<Material>(shared ? *shared : Material::Default());
        ownMaterials_[0]->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
    }
    return *ownMaterials_[0];
}

Material* Renderer::SlotMaterial(size_t slot) const {
    if (slot < ownMaterials_.size() && ownMaterials_[slot]) {
        return ownMaterials_[slot].get();
    }
    if (slot == 0) {
        return material.Get();
    }
    return slot - 1 < materials.size() ? materials[slot - 1].Get() : nullptr;
}

std::vector<Material*> Renderer::Materials() const {
    std::vector<Material*> slots;
    for (size_t i = 0; i < 1 + materials.size(); ++i) {
        slots.push_back(SlotMaterial(i));
    }
    return slots;
}

Ref<Material> Renderer::SharedSlotMaterial(size_t slot) const {
    if (slot == 0) {
        return material;
    }
    return slot - 1 < materials.size() ? materials[slot - 1] : nullptr;
}

void Renderer::SetMaterials(const std::vector<Material*>& slots) {
    // Every slot is read before any copy is let go: the slots may hold this renderer's own copies, as
    // `Materials()` hands them out.
    std::vector<std::unique_ptr<Material>> kept(slots.size());
    std::vector<Ref<Material>> shared(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        shared[i] = slots[i];
        for (size_t own = 0; own < ownMaterials_.size(); ++own) {
            if (ownMaterials_[own] && ownMaterials_[own].get() == slots[i]) {
                // The shared material under the copy is read from the old slots, so `material` and
                // `materials` may change only after the loop. With A shared in slot 0 and C its
                // own copy, handing in {X, C} leaves `material` X, `materials` {A} and
                // `ownMaterials_` {null, C}.
                shared[i] = SharedSlotMaterial(own);
                kept[i] = std::move(ownMaterials_[own]);
                break;
            }
        }
    }
    material = shared.empty() ? nullptr : shared[0];
    materials.assign(shared.begin() + (shared.empty() ? 0 : 1), shared.end());
    ownMaterials_ = std::move(kept);
}

uint64_t Renderer::ShadowLook() const {
    uint64_t look = 1469598103934665603ull;
    for (size_t i = 0; i < 1 + materials.size(); ++i) {
        const Material* slot = SlotMaterial(i);
        const uint64_t casts = slot && slot->CastsShadows() ? 1 : 0;
        // The multiplication between slots makes their order count, so two materials trading
        // places change the result too. The address tells of another material, the extra bit of
        // one that began or stopped casting.
        look = (look ^ reinterpret_cast<uintptr_t>(slot) ^ casts) * 1099511628211ull;
    }
    return look;
}

bool Renderer::DrawsShadow() const {
    if (!castShadows) {
        return false;
    }
    for (size_t slot = 0; slot < 1 + materials.size(); ++slot) {
        const Material* m = SlotMaterial(slot);
        // An empty slot counts as the default material, because `CollectMesh` draws it with that.
        if ((m ? *m : Material::Default()).CastsShadows()) {
            return true;
        }
    }
    return false;
}

Bounds Renderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    if (WorldSpace()) {
        return local;
    }
    const Transform& pose = transform();
    const uint64_t version = pose.Version();
    auto& cache = boundsCache_;
    // The pose's version alone is not enough: a rebuilt mesh can change the local box while the
    // object stands still.
    if (cache.transform == &pose && cache.version == version && cache.local.center == local.center &&
        cache.local.extents == local.extents) {
        return cache.world;
    }
    const Mat4& m = pose.LocalToWorld();
    Vec3 min(INFINITY, INFINITY, INFINITY);
    Vec3 max(-INFINITY, -INFINITY, -INFINITY);
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose the signs: 5, binary 101, gives (1, -1, 1). All eight
        // corners are taken because a rotation can put any of them outermost: a box of half size 1
        // turned 45 degrees about y reaches about 1.41 along x.
        const Vec3 offset((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const Vec3 p = m.MultiplyPoint3x4(local.center + Vec3::Scale(local.extents, offset));
        min = Vec3::Min(min, p);
        max = Vec3::Max(max, p);
    }
    cache = {&pose, version, local, Bounds::FromMinMax(min, max)};
    return cache.world;
}

void Renderer::CollectMesh(std::vector<DrawItem>& out, const Mesh& mesh, Color tint) {
    const Mat4 model = WorldSpace() ? Mat4::Identity() : transform().LocalToWorld();
    for (size_t slot = 0; slot < 1 + materials.size(); ++slot) {
        const Material* m = SlotMaterial(slot);
        DrawItem item;
        item.mesh = &mesh;
        item.material = m ? m : &Material::Default();
        item.model = model;
        item.tint = tint;
        item.sortingOrder = sortingOrder;
        item.castShadows = castShadows;
        item.receiveShadows = receiveShadows;
        item.renderer = this;
        out.push_back(item);
    }
}

const Mesh* MeshRenderer::GetMesh() const {
    if (ownMesh_) {
        return ownMesh_.get();
    }
    if (sharedMesh_) {
        // A shared mesh whose life has ended draws nothing; `shape` does not take its place.
        return sharedLife_ && !sharedLife_->alive ? nullptr : sharedMesh_;
    }
    if (!shapeMesh_ || !(builtShape_ == shape)) {
        shapeMesh_ = Shapes::Shared(shape);
        unitShape_ = shapeMesh_ ? Shapes::SharedUnit(shape) : Shapes::UnitShape{};
        builtShape_ = shape;
    }
    return shapeMesh_;
}

void MeshRenderer::SetSharedMesh(const Mesh* mesh) {
    // `GetMesh` prefers the own mesh, so it must go for the shared one to show. Passing null goes
    // back to drawing `shape`.
    ownMesh_.reset();
    sharedMesh_ = mesh;
    sharedLife_ = mesh ? mesh->Life() : nullptr;
}

Mesh& MeshRenderer::OwnMesh() {
    if (!ownMesh_) {
        ownMesh_ = std::make_unique<Mesh>();
        ownMesh_->SetName(object().Name());
    }
    return *ownMesh_;
}

void MeshRenderer::Collect(std::vector<DrawItem>& out) {
    const Mesh* mesh = GetMesh();
    if (!mesh) {
        return;
    }
    // `out` may already hold other items; those from `first` on are this renderer's to change.
    const size_t first = out.size();
    CollectMesh(out, *mesh);
    // A shape of a kind that stretches draws as its kind's one mesh, so that its like of other sizes batch with it.
    if (mesh != shapeMesh_ || !unitShape_.mesh) {
        return;
    }
    for (size_t i = first; i < out.size(); ++i) {
        // Every slot is checked before any item is changed: one textured slot keeps the shape's
        // full-size mesh for all of them.
        if (unitShape_.sizedUvs && out[i].material->MainTexture()) {
            return;
        }
    }
    const Mat4 stretch = Mat4::Scale(unitShape_.scale);
    for (size_t i = first; i < out.size(); ++i) {
        out[i].mesh = unitShape_.mesh;
        // Multiplied on the right, the scale acts before the pose: with a scale of (2, 1, 1), a
        // vertex at x 0.5 goes to 1 and is then rotated and moved.
        out[i].model = out[i].model * stretch;
    }
}

uint64_t MeshRenderer::DrawVersion() const {
    const Mesh* mesh = GetMesh();
    // The address is mixed in because two meshes may have the same version, and a swap between
    // them would go unnoticed.
    return mesh ? mesh->Version() ^ reinterpret_cast<uintptr_t>(mesh) : 0;
}

Bounds MeshRenderer::LocalBounds() const {
    const Mesh* mesh = GetMesh();
    return mesh ? mesh->GetBounds() : Bounds{};
}

void SkinnedMeshRenderer::SetSharedMesh(const Mesh* mesh) {
    mesh_ = mesh;
    // `Baked` indexes the weights by the mesh's blend shapes, so their count must follow the mesh.
    weights_.assign(mesh ? mesh->BlendShapeCount() : 0, 0.0f);
    baked_.reset();
    bakedDirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < static_cast<int>(weights_.size()) ? weights_[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= static_cast<int>(weights_.size()) || weights_[index] == weight) {
        return;
    }
    weights_[index] = weight;
    bakedDirty_ = true;
}

const Mesh& SkinnedMeshRenderer::Baked() {
    if (!baked_) {
        baked_ = std::make_unique<Mesh>(mesh_ ? *mesh_ : Mesh());
        bakedDirty_ = true;
    }
    if (bakedDirty_ && mesh_) {
        // Each bake starts from the source mesh, not from the last bake, so that weights do not
        // pile up.
        std::vector<Vec3> vertices(mesh_->Vertices().begin(), mesh_->Vertices().end());
        std::vector<Vec3> normals(mesh_->Normals().begin(), mesh_->Normals().end());
        for (int s = 0; s < mesh_->BlendShapeCount(); ++s) {
            // A weight of 50 moves a vertex by half its delta: 0.2 becomes 0.1.
            const float w = weights_[s] / 100.0f;
            if (w == 0) {
                continue;
            }
            const BlendShape& shape = mesh_->GetBlendShape(s);
            for (size_t i = 0; i < vertices.size(); ++i) {
                vertices[i] += shape.deltaVertices[i] * w;
                if (i < shape.deltaNormals.size() && i < normals.size()) {
                    normals[i] += shape.deltaNormals[i] * w;
                }
            }
        }
        for (auto& n : normals) {
            n = n.Normalized();
        }
        baked_->SetVertices(std::move(vertices));
        baked_->SetNormals(std::move(normals));
        bakedDirty_ = false;
        // `DrawVersion` returns this count, which is how a new bake shows as a change.
        ++bakes_;
    }
    return *baked_;
}

void SkinnedMeshRenderer::Collect(std::vector<DrawItem>& out) {
    if (mesh_) {
        CollectMesh(out, Baked());
    }
}

Bounds SkinnedMeshRenderer::LocalBounds() const {
    // Weights can move vertices out of the source mesh's box, so the last bake's box is used once
    // there is one.
    if (baked_) {
        return baked_->GetBounds();
    }
    return mesh_ ? mesh_->GetBounds() : Bounds{};
}

}  // namespace Engine
