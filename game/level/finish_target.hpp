#pragma once
// The finish target at the bottom of a level: a wall that shatters, or a shredder that swallows the vehicle.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/level/shredder_holders.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Body;
class Collider;
class MeshCollider;
class SceneObject;
class Transform;
}  // namespace Engine

class RearWheelDrive;
class RagdollSimpleController;

/// The end of the run's road. Plain, it bursts into pieces, pays a handful of hit points, pushes everything
/// nearby away and ends the run. As a shredder it swallows the vehicle and then whatever else falls in.
class FinishTarget : public Engine::Component {
public:
    static inline Engine::Event<> OnFinishTriggerEvent;  ///< A plain target was hit.
    static inline bool IsDone = false;       ///< A finish target was hit, or a shredder took the player.
    static inline bool IsShredding = false;  ///< The player's body is still being drawn into a shredder.

    std::vector<SfxManager::ClipType> clipsOnTrigger;  ///< One of them plays on the hit.
    Engine::Vec2 clipsPitchRandom{0.9f, 1.1f};
    Engine::Vec2Int addPointsRange{500, 1000};  ///< Hit points, both ends included.
    Engine::Ref<Engine::SceneObject> wholeObject;  ///< The unbroken look, until the hit.
    Engine::Ref<Engine::Transform> shatterParent;  ///< Its children are the pre-broken pieces.
    std::vector<Engine::Ref<Engine::Transform>> ignoreCollidersParent;  ///< Colliders below never touch the target.
    std::vector<Engine::Ref<Engine::Body>> shatterRigids;
    std::vector<Engine::Ref<Engine::MeshCollider>> shatterMeshs;
    bool itsShredder = false;
    bool onlyKill = false;  ///< The hit or shred does not finish the run.
    bool playShredderLoopClip = false;
    Engine::Ref<Engine::Transform> shredderEndPosition;  ///< The mouth; must share the target's parent.
    bool isShreddingEnabled = false;
    int shredderObjectCount = 21;
    int currentShreddingCount = 1;  ///< The next free holder.
    Engine::Vec3 shredderEndScale{1, 0.15f, 1};
    Engine::Vec3 shredderPosSpeed{0.4f, 0.4f, 2};  ///< Per-axis easing rates, per second.
    float shredderScaleSpeed = 0.4f;               ///< Per second.
    bool canAddPoints = true;
    Engine::Ref<Engine::Collider> thisCollider;

    static FinishTarget* Instance();

    void HitTarget(Engine::Body& rigid);
    /// Takes in a further object.
    void ShreddIt(Engine::Collider& collider);
    void ShreddIt(Engine::Body& rigid, RearWheelDrive& rwd);
    void ShreddIt(Engine::Body& rigid, RagdollSimpleController& rider);
    /// Starts shredding with the player's body.
    void ShreddIt(Engine::Body& rigid);
    void AddPoints(Engine::Body& rigid);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    void IgnoreListedColliders();
    void TakePieces();
    void PlayTriggerClip();
    void PushNearbyBodies(Engine::Body& rigid);

    ShredderHolders holders_;
};

/// Gives back a collision that a finish target's set-up switched off, once something passes through it.
class FinishTargetDeignore : public Engine::Component {
public:
    Engine::Ref<Engine::Collider> enableCollisionCollider;
    Engine::Ref<Engine::Collider> thisCollider;

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};
