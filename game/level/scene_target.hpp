#pragma once
// The goal of a level: the object the player's vehicle, or the rider thrown from it, must reach.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class MeshCollider;
class Renderer;
class SceneObject;
class Transform;
}  // namespace Engine

/// The level's target. The first accepted touch smashes it into its pieces and, when the vehicle agrees that the
/// run can still be won, wins the run; it may then pull the vehicle onto a parking spot and hold it there.
class SceneTarget : public Engine::Component {
public:
    Engine::Event<Engine::SceneObject*> sceneWinEvent;  ///< The hitting body's object, on a win.
    static inline Engine::Event<Engine::SceneObject*> sceneWinEventStaticEvent;

    Engine::Ref<Engine::Transform> overrideEndPos;  ///< Its position is the end position, when set.
    bool dontDisableShatterParent = false;  ///< Keep the pieces visible (frozen triggers) before the hit.
    Engine::Ref<Engine::Transform> shatterParent;  ///< Its children are the pre-broken pieces.
    std::vector<Engine::Ref<Engine::Transform>> shatterHelperParents;  ///< Their children join the pieces.
    std::vector<Engine::Ref<Engine::Body>> shatterRigids;               ///< By child index; built at start.
    std::vector<Engine::Ref<Engine::MeshCollider>> shatterMeshs;        ///< By child index; built at start.
    bool hitted = false;
    Engine::Ref<Engine::Renderer> rend;
    std::vector<Engine::Ref<Engine::Collider>> colls;
    Engine::Ref<Engine::SceneObject> go;
    bool disableShutterIfLQ = false;   ///< Release the pieces only in high quality.
    bool clampRigidVelocity = false;   ///< Scale the hitting body's velocity after the hit.
    Engine::Vec3 clampVelocityFactor{0.5f, 0, 0.5f};
    Engine::Ref<Engine::SceneObject> objectToEnableAfterSceneWin;
    bool dontDisableObject = false;  ///< Without a renderer, leave the object active on the hit.
    Engine::AuthoredEvent<> OnHitEvent;
    Engine::Ref<Engine::Transform> vehicleTargetPos;  ///< Parking spot; the hit pulls the vehicle there.
    bool reparentVehicleAtStart = true;
    bool reparentVehicleAtEnd = false;
    bool enableKinematicAtEnd = true;
    bool freezeRigidAtEnd = true;
    float vehicleTargetSpeed = 5;  ///< Per second; grows during the pull up to 2.5 times its start.
    Engine::AuthoredEvent<> OnTargetEndEvent;
    bool setFinishCamAlways = false;  ///< Turn the camera to the finish also when a race refuses the win.
    bool isVehicleTargetCor = false;  ///< A pull is running.

    /// The target created last in the scene; null once it is gone.
    static SceneTarget* Ins() { return ins_.Get(); }
    /// World position of `overrideEndPos` when set, else of the target.
    Engine::Vec3 EndPos() const;

    void HitTarget(Engine::Body* hitRigid);
    /// Hits the target with the current vehicle's body; nothing without one.
    void ForceHitTarget();
    void ClearUpVelocity(Engine::Body* rigid);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void TakePieces();
    void AcceptContact(Engine::Collider& other, bool isTrigger);
    void ReleasePieces();
    void Win(Engine::Body* hitRigid);
    /// Hides what the target's own subtree draws, its pieces aside.
    void HideRenderersBelow();
    void PullEnded();
    Engine::Routine VehicleTargetCor();

    static inline Engine::Ref<SceneTarget> ins_;
    bool deactivateAfterPull_ = false;  ///< Without a renderer: switch the object off once the pull is over.
};

/// A brick of a target wall: it falls out of the wall when something passes through it.
class SceneTargetBrick : public Engine::Component {
protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Body> rigid_;
    Engine::Ref<Engine::Collider> coll_;
};

/// A brick of a finish wall; in some games driving into it wins the run.
class FinishBrick : public Engine::Component {
public:
    std::string ignoreLayer;  ///< Contacts with this layer's objects do nothing.

    /// The layer "sceneTargetBricks", looked up on first use.
    static int BrickLayerValue();

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    static inline int brickLayerValue = -1;
    Engine::Ref<Engine::Body> rigid_;
    Engine::Ref<Engine::Collider> coll_;
};
