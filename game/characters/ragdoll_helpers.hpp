#pragma once
// Small finishing pieces of the ragdoll characters.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class BoxCollider;
class SceneObject;
class Transform;
}  // namespace Engine

/// Carried items or loose parts that fly off at the first bone hit of the scene.
class RagdollElement : public Engine::Component {
public:
    Engine::Ref<Engine::Body> mainRigid;  ///< Whose motion the items take over.
    std::vector<Engine::Ref<Engine::Body>> detachElements;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void BoneHit();
};

/// Snaps a ragdoll into the pose of its animated twin.
class RagdollHelper : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> animTransform;   ///< Root of the animated twin.
    Engine::Ref<Engine::Transform> rigidTransform;  ///< Root of the ragdoll.

    void SetRigidRagdoll();
    /// Depth first, children in order, skipping inactive objects and rider effects with their subtrees.
    static void CollectChildren(std::vector<Engine::Transform*>& list, Engine::Transform& t);
};

/// Hides chosen parts of a ragdoll prop when the level starts.
class TOITOIRagdoll : public Engine::Component {
public:
    Engine::Ref<Engine::Body> pelvis;       ///< Without effect.
    Engine::Ref<Engine::BoxCollider> coll;  ///< Without effect.
    std::vector<Engine::Ref<Engine::SceneObject>> disablePartsOfRigids;

protected:
    void OnStart() override;
};

/// Ends the running start of a rider that runs before it flies; used once.
class RunningStartEndTrigger : public Engine::Component {
public:
    bool destroyAfterTrigger = true;  ///< Without effect: it always goes after use.

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool used_ = false;  ///< Two entries of one step end the running start once.
};
