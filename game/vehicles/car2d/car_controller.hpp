#pragma once
// The side-view car of the 2D tracks.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/car2d/car_2d_helpers.hpp"

namespace Engine {
class ParticleSystem;
}  // namespace Engine

class WheelCollisions;
class Part2D;
class Part2D_CPI;

/// The player's car in the 2D games: a chassis on two driven wheels that the player holds to drive, launches off
/// the ramp's edge, tilts in the air and crashes; it pays for air time and sheds its parts on the way.
class CarController : public Engine::Component, public Engine::ContactStay2D {
public:
    Engine::Ref<Engine::WheelJoint2D> frontwheel;
    Engine::Ref<Engine::WheelJoint2D> backwheel;
    bool powerOnRearWheels = true;    ///< Drive the joint held in `frontwheel`.
    bool powerOnFrontWheels = false;  ///< Drive the joint held in `backwheel`.
    Engine::Ref<Engine::Body2D> carRigid;
    float motorSpeedLerpSpeed = 2;  ///< Per second.
    float currentMotorSpeed = 0;    ///< Degrees a second of the joint; negative drives toward +x.
    float speedF = 0;               ///< Motor target speed, from the upgrades.
    float torqueF = 0;              ///< N·m, from the upgrades.
    Engine::Ref<Engine::SceneObject> boostObject;
    bool itsElectricCar = false;
    bool itsAirplane = false;
    bool steerInAirAfterJump = true;
    Engine::Vec2 enginePitchMinMax{0.6f, 2.5f};
    float expectedRampDistance = 2;  ///< Metres of ground clearance before the car is pulled back on.
    float rolloverDistance = 3;      ///< Metres of the roof probe.
    std::vector<Engine::Ref<Engine::ParticleSystem>> exhoustParticles;
    Engine::AuthoredEvent<> OnJump;
    Engine::AuthoredEvent<> OnJumpDelay;
    float airTimeStartDelay = 1;        ///< Real seconds before air time pays.
    float airTimeCoinsInterval = 0.2f;  ///< Real seconds between payments.
    float airTimeCoinsIncrease = 6;     ///< First payment, coins.

    static inline bool IgnoreGameOverVelocity = false;
    static inline bool IgnoreGameOverUpsideDown = false;
    /// A game-over check fired while a zone suspends it: too slow, or on its roof.
    static inline Engine::Event<> TriggeredGameOverVelocityEvent;
    static inline Engine::Event<> TriggeredGameOverUpsideDownEvent;

    /// The scene's 2D car; null when there is none.
    static CarController* Instance();
    static int CarLayerValue();
    static Engine::Vec3 Position();
    static void SetPosition(Engine::Vec3 position);
    /// The 2D car body's velocity and angular speed; zero without a car.
    static Engine::Vec2 Velocity();
    static void SetVelocity(Engine::Vec2 velocity);
    static float AngularVelocity();
    static void SetAngularVelocity(float degreesPerSecond);
    static void AddForce(Engine::Vec2 force, Engine::ForceKind2D mode);

    Engine::Vec3 MyPosition() const;
    void SetMyPosition(Engine::Vec3 position);
    Engine::Vec2 MyVelocity() const;
    void SetMyVelocity(Engine::Vec2 velocity);
    Engine::Transform& Trans() const { return transform(); }
    bool AfterJump() const { return afterJump; }
    bool AfterJumpDelay() const { return afterJumpDelay; }
    bool IsOnGround() const { return airTimeReset; }
    SfxManager::ClipType engineClipType() const;

    void SetVehicleParameters(int engineLevel, int boostLevel);
    void SetVehicleParameters(int upgradeLevel) { SetVehicleParameters(upgradeLevel, upgradeLevel); }
    bool FrontWheelTouchingSomething() const;
    bool BackWheelTouchingSomething() const;
    bool AnyWheelsTouchingSomething() const { return FrontWheelTouchingSomething() || BackWheelTouchingSomething(); }
    bool AllWheelsTouchingSomething() const { return FrontWheelTouchingSomething() && BackWheelTouchingSomething(); }
    void Jump();
    void ExhaustParticles(bool state);
    void TriggerFirstHit();
    void GameOver(bool destroyCar);
    /// After the jump ends the run as a game over; before it restarts the level.
    void TryGameOver();
    void TeleportAtTheEnd();
    void OnWheelCollisionEnter2D(const Engine::Collision2D& contact);
    void OnWheelCollisionStay2D(const Engine::Collision2D& contact);
    void HandleGameplayStart();
    void HandleGameplayStop();

    // Run state, read by the parts, the camera and the level's objects.
    bool afterJump = false;
    bool afterJumpDelay = false;
    bool waitForTouchDown = true;
    bool itsFirstHit = true;
    bool airTimeReset = true;  ///< Touched something since the air-time routine last looked.
    int hitCount = 0;
    int currentDistance = 0;
    int maxDistance = 0;
    float currentDistanceFloat = 0;
    float maxDistanceFloat = -1;
    float airTimeSeconds = 0;
    float boostFactor = 0;
    float boostTime = 0;
    float angularVelocitySpeed = 1;
    float angularVelocityLimit = 10;
    Engine::Vec3 startHopPos;
    Engine::Vec3 endHopPos;
    Engine::Vec2 minVelocityVector;
    std::vector<Engine::Ref<Part2D>> allParts;
    std::vector<Engine::Ref<Part2D_CPI>> allPartsCPI;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;
    void OnCollisionStay2D(const Engine::Collision2D& contact) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    void CollectParts();
    void ShareWheelMaterial();
    void ApplyWheelFriction(float friction);
    static void RestartJoint(Engine::WheelJoint2D* joint);
    void UpdateMotor();
    void RatchetSpeed();
    void AirControl();
    void UpdateSecondEngineLoop();
    void CheckDistanceFromRamp();
    void MeasureDistance();
    void CheckGameOver();
    bool CheckVelocity() const;
    void CheckUpsideDown();
    bool Airborne() const;
    void LoosenWheels(bool throwThem);
    void DetachFarthestPart();
    Engine::Routine ChangeCollisionDetectionMode();
    Engine::Routine JumpDelay();
    Engine::Routine AirTimeCor();
    Engine::Vec3 ChassisUp() const;

    std::vector<bool> partColliderEnabledOnStart;
    std::vector<Engine::Ref<Engine::WheelJoint2D>> wheelJoints2D;
    Engine::Ref<WheelCollisions> frontWheelCollision;
    Engine::Ref<WheelCollisions> backWheelCollision;
    Engine::Ref<Engine::ConstantForce2D> cf2d;
    Engine::Ref<Engine::CapsuleCollider2D> capsule;
    Engine::PhysicsMaterial2D wheelMatRef{1, 0};
    std::vector<Engine::Ref<Engine::Collider2D>> wheelColliders_;
    uint32_t wheelCollisionMask = 0;
    uint32_t groundLayerMask = 0;
    int carPartLayer = -1;
    Engine::Vec2 up{0, 1};
    Engine::Vec2 posDiff2D;
    float enginePitch = 0.6f;
    float velocityMagnitude = 0;
    float jumpRotation = 0;
    Car2D::HitSounds hitSounds;
    float engineSoundVolume = 0;
    bool exhaustParticlesState = false;
    bool gameplayHooked_ = false;

    static inline Engine::Ref<CarController> instance_;
    static inline int carLayer_ = -1;
};
