#pragma once
// Small components that let the route react to vehicles: railcars that break apart when the player's car hits
// them, loose wagon parts, rough ground, and gates that open when a train's look ahead reaches them.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/delivery/vehicle_dressing.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Collider;
class Renderer;
class SceneObject;
}  // namespace Engine
class RailcarController;
class TrainContainer;

/// A railcar that breaks: its pieces hang kinematic on it until a car hits it, then fly off as free bodies and
/// the railcar leaves the route.
class TrainKinematicRigid : public Engine::Component {
public:
    bool activeOnlyInGameplay = false;
    Engine::Ref<Engine::Transform> customParent;  ///< Not read.
    bool addForwardVelocity = true;
    float forwardVelocityFactor = 15;  ///< m/s of push per unit of the vehicle's throttle.
    bool addAffectOnKinematicRigidOnCollision = false;
    int addAffectOnKinematicProbability = 100;  ///< Percent.
    Engine::AuthoredEvent<> OnTriggerEnterEvent;
    bool useProbabilityEnableRigid = false;
    float probabilityEnableRigid = 1;  ///< 0..1.
    bool disableOnBecameInvisible = false;
    bool checkPosYAfterEnabled = false;
    float fallThreshold = -3000;  ///< Metres.
    float checkInterval = 2;      ///< Game seconds.

    std::vector<Engine::Ref<Engine::Body>> rigids;
    std::vector<Engine::Ref<Engine::Collider>> colls;
    Engine::Ref<RailcarController> myRailcar;
    bool checkingFall = false;

    /// Whether `other` counts as a car that breaks railcars.
    static bool IsCar(const Engine::Collider& other);
    void EnableRigid(Engine::Vec3 hitPosition);
    /// A hit on the railcar or its body.
    void Hit(Engine::Collider& other, Engine::Vec3 at);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine CheckFall();
};

/// Put on a breakable railcar's body, so that hits on the body count too.
class TrainCollisionListener : public Engine::Component {
public:
    Engine::Ref<TrainKinematicRigid> myTrainKinematicRigid;
    Engine::Ref<TrainContainer> myTrainContainer;

    static constexpr double kIgnoreAfterLoadSeconds = 1;

protected:
    void OnCreate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// A loose part of a wagon that breaks free when something solid touches it during a run.
class WagonPart : public Engine::Component {
public:
    bool firstTriggerEnter = true;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Collider> myColl_;
    Engine::Ref<Engine::Body> rigid_;
};

/// An invisible volume that sets how rough the ground is for a vehicle driving in.
class OffroadTrigger : public Engine::Component {
public:
    float offroadFactor = 0.5f;
    bool useDiffrentSlowDownFactor = false;  ///< The slow-down takes `offroadFactor` instead of `slowDownFactor`.
    float slowDownFactor = 0.5f;
    TruckParticlesController::ParticleType particleType = TruckParticlesController::ParticleType::none;
    Engine::Ref<Engine::Renderer> rend;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// A gate or barrier that plays its clip when a train's look ahead reaches it.
class TrainSceneTrigger : public Engine::Component {
public:
    enum class ActionType : int32_t { none = 0, playAnimation = 1 };
    ActionType actionType = ActionType::none;
    Engine::Ref<Engine::Collider> col;
    Engine::Ref<Engine::AnimationPlayer> myAnim;

    void Activate();
    void EnableCollider();

protected:
    void OnStart() override;
};
