#pragma once
// The holders that draw shredded objects into a shredder's mouth.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine

/// Empty objects beside a shredder; each carries one swallowed object toward the mouth while squashing it.
/// Holder 0 is kept for the player's body.
class ShredderHolders {
public:
    /// How close a holder must come to count as arrived.
    struct Arrival {
        float distance;      ///< Metres from the mouth.
        int scaleAxis;       ///< 0, 1 or 2: the axis that is squashed.
        float scaleMargin;   ///< How far above the end scale on that axis still counts as squashed.
    };

    /// `count` new holders under `parent`, at its origin.
    void Create(Engine::SceneObject* parent, int count);
    int Count() const { return static_cast<int>(shredderParents.size()); }
    Engine::Transform* Holder(int index) const;
    bool IsMoving(int index) const { return isShreddingParent.at(static_cast<size_t>(index)); }
    /// Whether `node` is already carried by one of the holders.
    bool Holds(const Engine::Transform& node) const;
    /// Puts the holder at `node`'s place and makes `node` its child at its origin.
    void Take(int index, Engine::Transform& node);
    /// Swallows `collider`'s object into holder `index`, unless `limit` pieces are taken or a holder carries it
    /// already (the player's own body too): the hit clip plays, and its body and collider leave the physics.
    /// Returns whether it was taken.
    bool TakePiece(int index, int limit, Engine::Collider& collider);
    /// One frame of easing toward `mouth`'s local pose. Returns the indices that arrived in this frame.
    std::vector<int> Step(const Engine::Transform& mouth, Engine::Vec3 endScale, Engine::Vec3 posSpeed,
                          float scaleSpeed, float deltaTime, Arrival arrival);

private:
    std::vector<Engine::Ref<Engine::Transform>> shredderParents;
    std::vector<bool> isShreddingParent;
};
