#pragma once
// Riders far simpler than the ragdoll rider: frozen bodies on the vehicle that come loose at one moment of the run
// and carry the vehicle's motion with them.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {
class Body;
class Collider;
}  // namespace Engine
class RearWheelDrive;

/// The bike rider: it sits frozen on the vehicle until something touches it after the jump, then flies off on its
/// own. The rider marked `canTriggerWin` stands for the player at the target, the finish and the shredder.
class RagdollSimpleController : public Engine::Component {
public:
    /// The scene's first simple rider; null when there is none.
    static RagdollSimpleController* Ins() { return Engine::SceneObject::FindFirst<RagdollSimpleController>(); }

    Engine::Ref<Engine::Body> myVehicleRigid;  ///< Whose motion the rider takes when it comes loose.
    Engine::Ref<Engine::Body> mainRigid;       ///< The rider's pelvis.
    bool canTriggerWin = false;                ///< This rider stands for the player.

    void SetRigidbodyPhysic(bool enable);
    /// A touch: frees the rider once the vehicle has taken off.
    void HandleTriggerEnter();
    /// Freezes the rider for the shredder at its mouth's pose; with `endGame` the run ends through its vehicle.
    void PrepareForShredd(Engine::Vec3 position, Engine::Quat rotation, bool endGame);
    bool PhysicEnabled() const { return physicEnabled; }

protected:
    void OnCreate() override;

private:
    Engine::Routine Shredd(Engine::Vec3 position, Engine::Quat rotation, bool endGame);

    std::vector<Engine::Body*> Rigids() const;
    std::vector<Engine::Ref<Engine::Body>> rigids;
    std::vector<Engine::Ref<Engine::Collider>> colls;
    Engine::Ref<RearWheelDrive> rearWheelDrive;
    bool physicEnabled = false;
};

/// Swaps a still rider model for a ready ragdoll at the vehicle's first hit after take-off.
class RagdollVerySimpleController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisable;  ///< The still rider.
    Engine::Ref<Engine::Body> myVehicleRigid;
    Engine::Ref<Engine::Body> mainRigid;

    void HandleRWDFirstCollision();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::Body>> rigids;
    Engine::Ref<RearWheelDrive> rearWheelDrive;
};
