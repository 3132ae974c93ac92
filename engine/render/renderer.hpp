#pragma once
// What draws an object: a mesh with materials. Renderers share their materials until one asks for its own copy
// (`GetMaterial`), which then belongs to the renderer alone. A renderer tells its object's components when some
// camera starts or stops seeing it.

#include <memory>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/render/shapes.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class Camera;
class Material;
class Mesh;
struct DrawItem;

class Renderer : public Component {
public:
    Ref<Material> material;                ///< The shared material of the first slot.
    std::vector<Ref<Material>> materials;  ///< Further slots, for meshes drawn more than once.
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;  ///< Among blended renderers: higher draws later, on top.

    Renderer() = default;
    /// A copy shares the shared materials and gets copies of the own ones.
    Renderer(const Renderer& other);
    ~Renderer() override;

    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* shared);
    /// The renderer's own copy of its first material, made from the shared one on first use.
    Material& GetMaterial();
    /// Every slot's material: the own copies where they exist, else the shared ones.
    std::vector<Material*> Materials() const;
    /// Puts `slots` in the slots, in order. An own copy handed back, in any slot, stays the renderer's own there
    /// (standing for the material it was made from); the own copies left out are let go.
    void SetMaterials(const std::vector<Material*>& slots);

    /// Some camera drew it in the last frame that was drawn (or culled, without a picture). A frame without a
    /// picture culls only renderers whose objects listen for visibility; the others are looked at when asked.
    bool IsVisible() const;
    /// The world box around what it draws.
    Bounds WorldBounds() const;

    /// What it draws this frame. Drawing calls it for renderers that pass the culling.
    virtual void Collect(std::vector<DrawItem>& out) = 0;
    /// The box in its object's frame.
    virtual Bounds LocalBounds() const = 0;
    /// Whether its vertices are already in world space (lines, trails, world particles).
    virtual bool WorldSpace() const { return false; }
    /// Grows when what it draws changes other than by its pose (a rebuilt mesh, new weights).
    virtual uint64_t DrawVersion() const { return 0; }
    /// Changes when what its materials make of its shadow changes: another material in a slot, or one that turned
    /// transparent, opaque, lit or unlit.
    uint64_t ShadowLook() const;
    /// Whether anything it draws goes into the sun's shadow map: `castShadows` is on and some slot's material casts.
    /// Only these are the map's casters, whose changes draw their part of it again. Renderers whose items never
    /// cast (particles, sprites, trails, texts) say no.
    virtual bool DrawsShadow() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Adds one item per material slot for `mesh` at the object's pose.
    void CollectMesh(std::vector<DrawItem>& out, const Mesh& mesh, Color tint = Color::White());

private:
    friend struct RenderWorld;
    Material* SlotMaterial(size_t slot) const;
    /// The shared material of a slot, under any own copy.
    Ref<Material> SharedSlotMaterial(size_t slot) const;

    /// The last world box, kept while the pose and the local box stay as they were: culling asks every frame.
    struct BoundsCache {
        const Transform* transform = nullptr;
        uint64_t version = 0;
        Bounds local;
        Bounds world;
    };

    std::vector<std::unique_ptr<Material>> ownMaterials_;
    mutable BoundsCache boundsCache_;
    mutable uint64_t visibleAsOf_ = 0;  ///< The culling for which `visible_` holds.
    mutable bool visible_ = false;
    bool seenThisFrame_ = false;
    bool listed_ = false;  ///< In RenderWorld::Renderers(), from OnEnable to OnDisable.
};

/// A mesh from a shape or from code.
class MeshRenderer : public Renderer {
public:
    MeshShape shape;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    /// The mesh drawn: one set by code, else the shared mesh of `shape`.
    const Mesh* GetMesh() const;
    /// A mesh owned elsewhere (content, a shared shape); it must outlive the renderer or be cleared.
    void SetSharedMesh(const Mesh* mesh);
    /// A mesh this renderer owns, for meshes rebuilt at run time (skid marks).
    Mesh& OwnMesh();

    void Collect(std::vector<DrawItem>& out) override;
    Bounds LocalBounds() const override;
    uint64_t DrawVersion() const override;

private:
    const Mesh* sharedMesh_ = nullptr;
    std::shared_ptr<LifeToken> sharedLife_;
    std::unique_ptr<Mesh> ownMesh_;
    mutable const Mesh* shapeMesh_ = nullptr;
    mutable MeshShape builtShape_;
    mutable Shapes::UnitShape unitShape_;  ///< What `shape` draws as, found with `shapeMesh_`.
};

/// A mesh with blend shapes, weights 0 to 100 each.
class SkinnedMeshRenderer : public Renderer {
public:
    Ref<Transform> rootBone;

    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    void SetSharedMesh(const Mesh* mesh);
    const Mesh* SharedMesh() const { return mesh_; }
    float GetBlendShapeWeight(int index) const;
    /// Out-of-range indices are ignored.
    void SetBlendShapeWeight(int index, float weight);
    /// The mesh as the weights bend it now.
    const Mesh& Baked();

    void Collect(std::vector<DrawItem>& out) override;
    Bounds LocalBounds() const override;
    uint64_t DrawVersion() const override { return bakes_; }

private:
    const Mesh* mesh_ = nullptr;
    uint64_t bakes_ = 0;
    std::vector<float> weights_;
    std::unique_ptr<Mesh> baked_;
    bool bakedDirty_ = true;
};

}  // namespace Engine
