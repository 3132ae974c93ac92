#pragma once
// The pieces of a bonus-level scene: which variant and mission are laid out, the target to hit, the slow motion
// near it and the obstacles.

#include <vector>

#include "engine/physics3d/body.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class MeshCollider;
}  // namespace Engine

/// Lays out the bonus-level scene: of its variants only the one the player has reached stays, and of its missions
/// only the current one; in a slingshot scene it counts the target cars destroyed.
class LiveOpsSceneManager : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> variantParent;
    std::vector<float> cameraMaxX;  ///< The 2D camera's scroll range, a variant.
    float currentCameraMaxX = 100;

    static LiveOpsSceneManager* Instance();
    void CarDestroyCompleted();
    int OponentCarsOnStartCount() const { return oponentCarsOnStartCount; }
    int OponentCarsCount() const { return oponentCarsCount; }
    Engine::Transform* CurrentVariant() const { return currentVariantTrans.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::Transform>> variants;
    Engine::Ref<Engine::Transform> currentVariantTrans;
    int oponentCarsOnStartCount = 0;
    int oponentCarsCount = 0;

    static inline Engine::Ref<LiveOpsSceneManager> instance_;
};

/// The goal of a drawn-ramp mission: a vehicle driving into it shatters it and wins the mission.
class LiveOpsTarget : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> shatterParent;

    void HitTarget(Engine::Body& hitter);

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::vector<Engine::Ref<Engine::Body>> pieces;
    std::vector<Engine::Ref<Engine::MeshCollider>> pieceColliders;
};

/// Slows time while the vehicle passes close to the goal of a drawn-ramp mission.
class LiveOpsSlowMotionTrigger : public Engine::Component {
public:
    void EnableSlowMotion();
    void DisableSlowMotion();
    bool SlowMoEnabled() const { return slowMoEnabled; }

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Routine EnableSloMoCor();
    Engine::Routine DisableSloMoCor();
    bool slowMoEnabled = false;
};

/// Marks an obstacle of a bonus-level scene.
class LiveOpsObstacle : public Engine::Component {};
