#pragma once
// A door, bonnet, bumper or trunk of the vehicle that survives a few hits and then falls off.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class SkinnedMeshRenderer;
}  // namespace Engine
class CarDamageController;

/// A detachable part of the player's vehicle. It rides along as a kinematic trigger, counts the hits it takes
/// once damage is on, and comes loose (or vanishes) when its count runs out or its zone of the body is dented
/// enough. Loose parts keep the vehicle's motion, so they fly on with it.
class CarPart : public Engine::Component {
public:
    enum class CarPartEnum { CUSTOM = 0, MASK = 1, DOOR_FRONT = 2, DOOR_REAR = 3, TRUNK = 4 };

    CarPartEnum partType = CarPartEnum::CUSTOM;
    int minCollisionCounter = -1;  ///< Hits it survives, at least.
    int maxCollisionCounter = -1;  ///< At most; negative means `minCollisionCounter` + 3.
    Engine::Ref<Engine::SkinnedMeshRenderer> dependentBlendMesh;
    int dependentBlendMeshID = -1;                                      ///< -1: a dent of any zone counts.
    float fallOffTrigger = 0.5f;                                        ///< Zone damage past which it falls off.
    bool disableOnFallOff = false;                                      ///< Vanishes instead of falling.
    std::vector<Engine::Ref<CarPart>> dependentCarParts;                ///< Fall with it.
    std::vector<Engine::Ref<CarPart>> enableCarPartsColliderOnFallOff;  ///< Solid only once this one fell.
    std::vector<Engine::Ref<Engine::Component>> disableScriptOnFallOff;
    Engine::Ref<Engine::Body> carRigid;  ///< Whose motion a falling part takes.
    Engine::AuthoredEvent<> FallOffEvent;

    Engine::Collider* MyCollider() const { return meshCollider.Get(); }
    Engine::Body* Rigid() const { return rigid.Get(); }

    /// Frees the part; its body, or null when it was already free or is inactive.
    Engine::Body* EnableAndGetRigid();
    /// Frees the part; whether it was freed.
    bool EnableRigidIfCan();
    /// Switches its collider on or off.
    void SetCarPartState(bool enabled);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    void FindCarRigid();
    bool Attached() const;
    bool CountsAsHit(const Engine::Collider& other) const;
    void HandleDamageChanged(Engine::SkinnedMeshRenderer* mesh, int id, float damage);
    void EnableRigid();
    void FallAway();
    void AfterFallOff();

    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::Collider> meshCollider;
    Engine::Ref<CarDamageController> myCdc;
    bool dependentFromBlendMesh = false;
    int collisionCounter = 0;
};
