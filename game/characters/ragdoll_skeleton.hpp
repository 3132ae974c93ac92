#pragma once
// The x-ray skeleton of a ragdoll character: which hits break bones, and how a break shows.

#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/injury_script.hpp"

namespace Engine {
class Material;
class Renderer;
class SceneObject;
class Transform;
}  // namespace Engine

class CharacterContaigner;
class RagdollController;

/// After a hard hit the rider's body turns see-through, its skeleton shows and the broken bone flashes red; the
/// first break of a level also slows time for a moment with a crack.
class RagdollSkeleton : public Engine::Component {
public:
    /// One row of the builder's matching table: ragdoll body names that mean the bone, and the bone mesh's name.
    struct BonesJoin {
        std::vector<std::string> ragdollBoneNames;  ///< Fragments of ragdoll body names.
        std::string skeletonBoneName;               ///< Fragment of the bone mesh's name.
    };

    static inline Engine::Event<BoneTypes> BoneInjuredEvent;  ///< A bone broke.
    /// A skeleton may be shown in this scene; it stays up while any skeleton lives.
    static inline bool isSkeleton = false;
    static inline bool WasSlowMotion = false;                 ///< A timed slow motion ran in this scene.

    Engine::Ref<Engine::Transform> skeletonSource;  ///< The skeleton model to copy: one mesh a bone.
    std::string separator = "_";                    ///< Splits ragdoll body names into fragments.
    std::vector<BonesJoin> bonesJoin;
    Engine::Ref<Engine::SceneObject> tPoseGO;             ///< The ragdoll that receives the bones.
    std::vector<Engine::Ref<Engine::SceneObject>> bones;  ///< The bone meshes of the last build.
    /// The body's look. In a body built of pieces, every piece that wears one of its looks changes with it.
    Engine::Ref<Engine::Renderer> bodyMesh;
    Engine::Ref<Engine::Material> bodyStandardMaterial;
    Engine::Ref<Engine::Material> bodyTransparentMaterial;
    bool replace2Materials = false;  ///< A second material slot changes too.
    Engine::Ref<Engine::Material> bodyStandardMaterial2;
    Engine::Ref<Engine::Material> bodyTransparentMateria2;
    int injuriesCounter = 0;       ///< Bones broken in this scene.
    int activeInjuries = 0;        ///< Blinks running now.
    float injuriesDelay = 0;       ///< Real time before which no bone breaks.
    bool disableSkeleton1 = true;  ///< Bones are hidden whenever no blink runs.
    Engine::Color boneColor{0.7830189f, 0.7627897f, 0.6389729f, 1};

    /// Decides whether the hit bone breaks, and starts its blink.
    void WasInjury(InjuryScript& injury);
    /// Starts the slow motion of a break at once; for scene events.
    void StartSlowMotion();

    // Authoring commands: they work outside play and destroy at once.
    /// Builds (or rebuilds) the overlay from `skeletonSource` onto the ragdoll.
    void AddSkelleton();
    void RemoveSkeleton();
    /// Forgets the source, the model, the body mesh, the materials and the bones; destroys nothing.
    void Clear();
    /// Toggles the body between its standard and see-through looks.
    void ChangeMaterials();
    /// Points every injury of the ragdoll at this skeleton.
    void ApplyRagdollSkeletonScript();

    const std::vector<Engine::Ref<InjuryScript>>& Injuries() const { return injuries; }
    /// Takes over the bones and the body look of a character model grafted onto this rider.
    void FollowModel(CharacterContaigner& model);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Limits {
        int mostBlinks;
        float minimumSpeed;
        int mostBreaks;
    };
    static Limits LimitsOfVariant();
    void ReadReviewState();
    bool PlaysSlowMotion() const;
    Engine::Routine SlowMotionCoro();
    Engine::Routine BlinkigCoro(Engine::Ref<InjuryScript> injury);
    void SetBodyLook(bool seeThrough);
    void SetBonesVisible(bool visible);
    std::vector<Engine::Renderer*> BodyRenderers() const;
    /// 0 or 1 for a material of the body's first or second look, else -1.
    int BodyLookSlot(const Engine::Material* material) const;
    const BonesJoin* MatchRow(const std::string& bodyName) const;
    void FillBodyLook();
    void CharacterLoaded(CharacterContaigner* model);
    void TakeBodyLook(const RagdollSkeleton* look);
    void GatherInjuries(Engine::SceneObject& root);

    static inline int living_ = 0;  ///< Skeletons alive now, of every scene.
    std::vector<Engine::Ref<InjuryScript>> injuries;
    Engine::Ref<RagdollController> ragdollController_;
};

/// An authoring check that two character models have the same bones in the same order, so that they can share
/// animations and ragdoll set-ups.
class CheckModelChilds : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> model1;
    Engine::Ref<Engine::Transform> model2;

    /// Compares the two hierarchies by name and logs the result; true when they match.
    static bool CheckModels(Engine::Transform& model1, Engine::Transform& model2, bool debugOnlyFail);
    /// Appends the descendants of `node`, depth first; effects marked "CFXM" are skipped.
    static void CollectChildren(std::vector<Engine::Transform*>& list, Engine::Transform& node);
};
