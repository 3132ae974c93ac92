#pragma once
// Actors of the scene that react to the player's run: a dragon on a castle that watches the rider and breathes
// fire, grazing animals that are knocked loose, and a gun on the player's vehicle that fires after the jump.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Collider;
class ParticleSystem;
class Transform;
struct Collision;
}  // namespace Engine

class Bullet;
class RearWheelDrive;

/// A dragon hanging on a castle: in a run it moves to its spot, follows the rider's body with its head and breathes
/// fire once when the player comes into its zone.
class CastleDragon : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> jawFireParticle;
    std::string idleAnimName = "HangUpInTheAir[loop]";
    std::string fireAnimName = "HangUpInTheAir[fire_breathing_loop]";
    Engine::Vec3 gameplayTargetPos;
    float startLookingDelay = 0;  ///< Seconds of run time.
    float fireParticlesDelay = 0;

    void PlayAnim();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Routine WaitForPlayer();
    Engine::Routine JawFire();

    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<Engine::Transform> target;
    Engine::Vec3 targetPos;
    bool animPlayed = false;
    bool setGameplayPos = false;
    bool allowLooking = false;
    float lerpRotationSpeed = 0;
};

/// A grazing animal that idles through random clips, or walks with a clip matched to its speed, and turns into a
/// loose body when a marked body hits it.
class Sheep : public Engine::Component {
public:
    Engine::AuthoredEvent<> TriggeredEvent;
    bool useMoveAnim = false;
    std::string moveAnimName;
    float moveAnimSpeedFactor = 100;  ///< Clip speed per m/s.
    std::vector<std::string> animationsNames;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Routine StartIdle();

    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::Collider> coll;
};

/// A gun on the player's vehicle: once the vehicle has jumped it fires its pool of bullets at a fixed interval
/// with a muzzle flash.
class MachineGun : public Engine::Component {
public:
    static constexpr int kAmmo = 500;

    Engine::Ref<RearWheelDrive> myVehicle;
    Engine::Ref<Bullet> firstBullet;
    std::vector<Engine::Ref<Bullet>> ammo;
    float shootInterval = 0.5f;
    float firstShootdelay = 0;
    float shootingPower = 50;  ///< m/s on top of the vehicle's speed.
    Engine::Ref<Engine::Transform> muzzleFlashTrans;

    int Fired() const { return fired; }

protected:
    void OnStart() override;

private:
    Engine::Routine Shooting();

    int fired = 0;
};
