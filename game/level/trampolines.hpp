#pragma once
// Track pieces that redirect the vehicle in one go: springboards and pairs of portals.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class AnimationPlayer;
class Collider;
class SceneObject;
}  // namespace Engine

class RearWheelDrive;
class RagdollController;

/// A springboard: the vehicle landing on it is thrown back up with its spin doubled; the thrown rider bounces too.
class TrampolineTrigger : public Engine::Component {
public:
    std::vector<SfxManager::ClipType> clipsOnTrigger;
    Engine::Vec2 clipsPitchRandom{0.9f, 1.1f};
    bool setColliderCollision = false;  ///< After a bounce the collider turns solid instead of off.
    float trampolinePower = 1;          ///< Factor on the reflected vertical speed.
    float trampolineForwardFactor = 1;  ///< m/s along the vehicle's forward axis.
    float constantVelocityToAdd = 8;    ///< m/s along the trampoline's up axis.
    Engine::Vec3 ragdollVelocityAfterBounce;
    float ragdollVelocityRandomFactor = 1;  ///< Spread of the rider's velocity; 1 is none.
    float ragdollAngularVelocityMultiplierFactor = 2;
    Engine::Ref<Engine::SceneObject> objectToEnableAfterBounce;
    Engine::Ref<Engine::SceneObject> objectToDisableAfterBounce;

    static constexpr float kBounceDelay = 0.075f;    ///< Game seconds.
    static constexpr float kRearmDelay = 1;          ///< Game seconds after the bounce.
    static constexpr float kAfterBounceDelay = 0.5f;  ///< Game seconds.

    /// The velocity a vehicle moving at `v` with forward axis `f` leaves a trampoline of up axis `u` with.
    static Engine::Vec3 BounceVelocity(Engine::Vec3 v, Engine::Vec3 u, Engine::Vec3 f, float constantVelocityToAdd,
                                       float trampolinePower, float trampolineForwardFactor);
    void EnableStaticColliderWithDelay(float delay);

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void React();
    void BounceVehicle(RearWheelDrive& vehicle);
    void BounceRider(RagdollController& rider);
    void PlayClip(float delay);
    Engine::Routine TrampolineCor(Engine::Ref<RearWheelDrive> vehicle, Engine::Vec3 velocity);

    Engine::Ref<Engine::AnimationPlayer> anim_;
    Engine::Ref<Engine::Collider> collider_;
};

/// One of a pair of portals: a vehicle entering it comes out of the connected one, turned as the portals are.
class Teleport : public Engine::Component {
public:
    Engine::Ref<Teleport> ConnectedTeleport;  ///< The exit.
    bool freezeRotation = false;              ///< Read on the exit: the vehicle arrives without spin.
    bool removeConstraints = false;           ///< Read on the entry: the vehicle's body loses its constraints.

    static constexpr float kRearmSeconds = 1;  ///< Real time.

    void SpawnCar(RearWheelDrive& vehicle, Engine::Quat deltaRotation);
    void EnableColliderWithDelay();

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine RearmCor();

    Engine::Ref<Engine::Collider> coll_;
};
