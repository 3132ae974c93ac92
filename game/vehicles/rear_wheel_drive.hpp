#pragma once
// The player's 3D vehicle. The class is split by concern:
//   rear_wheel_drive.cpp          data, statics, helpers, set-up and the start and stop of a run
//   rear_wheel_drive_driving.cpp  the frame step: input, speed caps, boosts, sounds, smoke, skid marks
//   rear_wheel_drive_flight.cpp   track triggers, the upgrade parameters and the take-off
//   rear_wheel_drive_hits.cpp     contacts after the take-off, hit sounds and points, the landing
//   rear_wheel_drive_end.cpp      braking, the end of a run, the soft reset, water and the shredder

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/physics3d/wheel_collider.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Collider;
class ConstantForce;
class Material;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace Engine
class AnimatedObject;
class CarDamageController;
class CarPart;
class CarWheelsSteering;
class EasySuspension;
class ParticlesEnabler;
class RagdollController;

/// The car (or bike, plane, hero...) the player launches down the ramp. Hold to drive and release to brake;
/// on the downhill the upgrades take hold, at the ramp edge it takes off, a press in the air burns the flying
/// boost, the first hit ends the flight, and once it has landed it brakes, comes to rest and ends the run.
/// One template carries every kind of vehicle; its switches choose the behaviour.
class RearWheelDrive : public Engine::Component {
public:
    /// The vehicle's run events: designer events per vehicle and static events for everyone.
    class AdditionalEvents {
    public:
        Engine::AuthoredEvent<> ParametersSetEvent;
        Engine::AuthoredEvent<> CarJumpEvent;
        Engine::AuthoredEvent<> FirstCollisionEvent;
        Engine::AuthoredEvent<> StartVehicleEvent;
        Engine::AuthoredEvent<> StopVehicleEvent;

        static inline Engine::Event<> OnParametersSetEvent;  ///< The downhill set the upgrade parameters.
        static inline Engine::Event<> OnCarJumpEvent;        ///< The vehicle took off.
        static inline Engine::Event<> OnFirstCollisionEvent;
        static inline Engine::Event<> OnCollisionEvent;  ///< Every counted hit.
        static inline Engine::Event<> OnStartGameEvent;
        static inline Engine::Event<> OnDoEndGameEvent;

        // Each raises the per-vehicle event, then the static one when `global`.
        void OnParametersSet(bool global);
        void OnCarJump(bool global);
        void OnFirstCollision(bool global);
        void OnCollision(bool global);
        void OnStartGame(bool global);
        void OnDoEndGame(bool global);
    };

    static constexpr const char* hitPointAddedTag = "hitPointAdded";
    static constexpr const char* ignoreHitCarTag = "IgnoreHitCar";
    static constexpr const char* mainCameraTag = "MainCamera";
    static constexpr float minVelocityMagnitude = 0.5f;  ///< m/s.
    static constexpr const char* UseSoftResetKey = "_GAME_SHOW_END_PANEL_VARIANT";

    static inline Engine::Ref<RearWheelDrive> instance;  ///< The vehicle prepared last.
    static inline bool carStopped = false;               ///< Came to rest after braking.
    static inline bool firstHitDone = false;             ///< The run's first counted hit happened.
    static inline Engine::Event<> OnBoostEndEvent;       ///< The flying boost ran out.

    // Events of this vehicle.
    AdditionalEvents additionalEvents;
    Engine::AuthoredEvent<> OnCarStartEvent;
    Engine::AuthoredEvent<> OnCarStopEvent;
    Engine::AuthoredEvent<> OnResetTriggeredEvent;
    Engine::AuthoredEvent<> OnWaterTriggeredEvent;
    Engine::AuthoredEvent<bool> OnBoostStateChanged;

    // Kind and behaviour switches.
    bool itsElectricCar = false;
    bool itsAirplane = false;
    bool itsSkateboard = false;
    bool itsHelicopter = false;
    bool itsShip = false;
    bool itsMegaRampCar = false;
    bool climbingGame = false;
    bool canUseBoostOnGround = false;
    bool ignoreConstantForce = false;
    bool dontVibrateOnBoost = false;
    bool forceDontSlowDownBeforeJump = false;
    bool useSpeedLimitClamp = false;
    bool disableAllWheelOnFirstHit = false;
    bool destroyOnBoostEnd = false;
    bool blackOnDestroy = false;
    bool breakingDetachWheels = false;
    bool ignoreFrontWheelTurns = false;
    bool stopEngineSoundOnEndGame = false;
    bool useCustomCenterOfMass = false;
    bool useOriginCenterOfMassAfterCrash = false;
    bool INACTIVE = false;  ///< Ignores contacts and triggers.
    bool DEBUG = false;
    bool SHOW_TRIGGER_DEBUG = false;

    // Authored references.
    Engine::Ref<CarDamageController> carDamageController;
    Engine::Ref<RagdollController> ragdollController;  ///< The rider.
    Engine::Ref<AnimatedObject> flyingAnimation;
    std::vector<Engine::Ref<Engine::ParticleSystem>> flyingParticles;
    std::vector<Engine::Ref<AnimatedObject>> startAnimations;
    Engine::Ref<Engine::SceneObject> rideObject;
    std::vector<Engine::Ref<Engine::ParticleSystem>> ridingParticles;
    Engine::Ref<Engine::SceneObject> flyParticles;
    std::vector<Engine::Ref<AnimatedObject>> burningAnims;
    std::vector<Engine::Ref<ParticlesEnabler>> burningPartciles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> exhoustParticles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> boostParticles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> boostParticlesOnVehicle;
    Engine::Ref<Engine::SceneObject> capsuleHelper;
    Engine::Ref<Engine::SceneObject> happyEndingObject;
    Engine::Ref<Engine::Renderer> stopMatRend;
    Engine::Ref<Engine::Renderer> stopMatRend2;
    int stopMatIndex = 0;
    Engine::Ref<Engine::SceneObject> brakeLightsObject;
    std::vector<Engine::Ref<Engine::SceneObject>> destroyObjects;
    std::vector<Engine::Ref<CarPart>> destroyCarParts;
    std::vector<Engine::Ref<CarPart>> breakingDestroyCarParts;
    std::vector<SfxManager::ClipType> destroyClips;
    SfxManager::ClipType customJumpSound = SfxManager::ClipType::flag;  ///< `flag`: none.
    Engine::Ref<CarWheelsSteering> wheelSteerScript;

    // Tuning.
    float maxAngle = 30;          ///< Brake torque is maxAngle × 10, N·m; also the steering range when braking.
    float maxTorque = 300;        ///< N·m while the input is held; the upgrades replace it.
    float skidmarkWidth = 0.33f;  ///< Metres.
    float skidmarkDeltaPosX = 0;  ///< Sideways offset of the marks from each wheel, metres.
    Engine::Color blackDestroyColor{0.16f, 0.16f, 0.16f, 1};
    float breakingDestroyChance = 0.66f;
    float customSoundChance = 0.25f;
    bool useCustomPitchValues = false;
    float customMinPitch = 0.1f;
    float customMaxPitch = 2;
    float customSpeedFactorPitch = 0.03f;  ///< Pitch per m/s.
    float customEngineSoundVolume = 1;
    SfxManager::ClipType customPitchEngineSound = SfxManager::ClipType::engineLoop;
    bool playCustomPitchEngineAtStart = false;
    float customPitchEngineAtStartFactor = 0.8f;
    Engine::Vec2 boostStartSoundPitch{1, 1};  ///< (minimum, maximum).
    float boostMultiplier = 1;
    float boostTimeMultiplier = 1;
    float performanceAccelerationMultiplier = 1;
    Engine::Vec3 myCenterOfMassBeforeJump;
    Engine::Vec3 myCenterOfMass{0, 0.5f, -0.5f};
    float endDelay = 0;  ///< Seconds between coming to rest and the end of the run.
    float waterVelocityFactor = 0.25f;
    float waterDragFactor = 2;
    float particleMinInterwal = 0.033f;  ///< Seconds between contact sparkles.
    std::vector<std::string> ignoreSkidMarksOnWheels;

    // Input steering, authored.
    bool useTurnOnlyForCamera = false;
    bool useInputRotation = false;
    bool useInputRotationFromFirstGame = false;
    bool useRotationOnlyWhenTurn = false;
    float inputRotationSpeed = 1;
    float inputRotationMinMax = 90;  ///< Degrees either way.
    bool useInputConstantForce = false;
    float inputConstantForceZ = 0;
    bool inputConstantBeforeJump = true;
    float minMaxPosAddDiffX = 0;
    float inputMoveSpeed3 = 10;
    float inputRotateFactor = 2;
    float inputRotateSpeed = 5;
    float inputRotateToZeroSpeed = 5;
    float disableAutorotationCameraFactor = 0.33f;

    // Input steering, run time.
    bool canUseTurnOnInputForGameLoop = false;
    float inputConstantDisableIgnoreTime = 0;
    float startMousePosX = 0;
    float lastMousePosX = 0;
    bool isInputGoRight = false;
    float inputRotationZ = 0;
    Engine::Vec3 inputRotationEuler;
    Engine::Ref<Engine::Transform> inputRotationTrans;
    Engine::Vec3 turnForce;
    float currentMouseDelta = 0;
    float currentMouseFixedDelta = 0;
    Engine::Vec3 inputMoveFactor;
    Engine::Vec3 inputMoveTarget;
    Engine::Vec3 inputRotTarget;
    Engine::Quat tmpQuat;
    bool inCircle = false;
    Engine::Vec3 tmpVec3;

    // Wheels, body and looks, filled by `Init`.
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::ConstantForce> constForce;
    float dragToRestore = 0;
    float angularDragToRestore = 0;
    std::vector<Engine::Ref<Engine::WheelCollider>> wheels;
    std::vector<Engine::Ref<Engine::Transform>> wheelCollidersTrans;
    std::vector<Engine::Ref<Engine::Transform>> wheelsTrans;
    std::vector<Engine::Ref<Engine::ParticleSystem>> wheelParticles;
    std::vector<bool> wheelIgnoreSkidMark;
    bool useWheelTrans = true;
    bool hasWheels = false;
    std::vector<int> skidmarksID;
    std::vector<Engine::WheelHit> wheelHits;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    std::vector<Engine::Ref<Engine::Collider>> allColliders;
    Engine::Ref<EasySuspension> easySuspension;
    float defaultDampingRatio = 0;
    float defaultNaturalFrequency = 0;
    bool hasDefaultParameters = false;  ///< `defaultParameters` was taken from wheel 0.
    CarParameterManager::CarParameters defaultParameters;
    Engine::Ref<Engine::Material> myStopMat;
    Engine::Ref<Engine::Material> myStopMat2;
    Engine::Color stopMatColorOn;
    Engine::Color stopMatColorOff;
    Engine::Color exhoustParticlesColor;
    Engine::Color boostParticlesColor{0.5f, 0.5f, 0.5f, 1};
    Engine::Ref<Engine::AnimationPlayer> happyEndingAnimation;
    std::vector<Engine::Ref<Engine::SceneObject>> destroyWithVehicle;
    std::vector<float> burningAnimsSpeed;
    Engine::Vec3 p;
    Engine::Quat q;
    Engine::Vec3 deltaSkidmarks;
    Engine::Vec3 deltaSkidmarksPos;

    // Run state.
    bool isSelected = false;
    bool isPrepared = false;
    bool forceInput = false;    ///< The input counts as held without a touch.
    float speedLimitValue = 0;  ///< km/h.
    bool allowBoost = false;
    bool allowInputBoost = true;
    bool afterJump = false;
    bool flying = false;
    bool afterJumpWithDelay = false;
    float jumpTime = 0;  ///< Real seconds.
    bool landing = false;
    bool braking = false;
    bool brakin = false;  ///< Brake lights and wheel brakes on.
    bool forceBraking = false;
    bool isBraking = false;
    bool brakingCorEnabled = false;
    bool isEnded = false;
    bool waitForEndGameplay = false;
    bool hasReseted = false;
    bool afterFirstHit = false;
    bool isOnWaterHit = false;
    int undestroyableSemafor = 0;
    float allowNextHitSoundTime = 0;  ///< Game seconds.
    float lastParticleShow = 0;       ///< Game seconds.
    Engine::Vec3 startHopPos;
    Engine::Vec3 endHopPos;
    Engine::Vec3 myOriginCenterOfMass;
    bool myOriginCenterOfMassReverted = false;
    bool itsWideVehicle = false;
    bool haveMoreBoost = false;
    float moreBoostFactor = 1;
    float performanceFlyBoostMultiplier = 1;

    // Speeds, distance and boost.
    Engine::Vec3 currentRigidbodyVelocity;
    float currentRigidbodySpeedMagnitudeMS = 0;
    float currentRigidbodyForwardSpeedMagnitudeMS = 0;
    float currentDistanceFloat = 0;  ///< Metres flown.
    int currentDistance = 0;
    float minRigidVelocityMagnitude = 0;
    float torque = 0;
    float currentAngle = 0;
    float enginePitchMin = 0.01f;
    float flyLoopVolume = 1;
    float exhoustParticlesFactor = 0;
    float skidmarkIntensitivityTotal = 0;
    bool allWheelsInAir = false;
    bool drifting = false;
    float groundedTime = 0;
    float distanceToTarget = std::numeric_limits<float>::infinity();
    float intervalGrounded = 0;
    float boostVelocity = 1;
    float boostVelocityScaleFactor = 1;
    float targetAccelerationBoost = 0;
    float targetFlyBoost = 0;
    float targetFlyingBoostTime = 0;   ///< Seconds.
    float currentFlyingBoostTime = 0;  ///< Seconds left.
    bool addFlyingBoost = false;
    float boostUseLastTime = 0;  ///< Real seconds.
    bool useInputAngularVelocity = false;
    bool isUsedInputAngularVelocity = false;
    float inputAngularVelocitySpeed = 1;
    float inputAngularVelocityLimit = 10;
    float inputMaxRot = -1;
    Engine::Vec3 angularVelocity;
    Engine::Vec3 inputRot;
    float valTmp = 0;

    RearWheelDrive();

    // Layers, looked up once.
    static int DefaultLayerValue();
    static int CarLayerValue();
    static int Ragdoll0LayerValue();
    static int Ragdoll1LayerValue();
    static int WaterLayerValue();
    static int WaterAndDefaultLayerMask();

    // Statics of the current vehicle.
    static Engine::Vec3 Velocity();
    static Engine::Vec3 AngularVelocity();
    static Engine::Vec3 WorldPos();
    static Engine::Vec2 BoostStartSoundPitch();
    static float AvailableBoostTimeNormalized();
    static void SetCollisionsIgnore(bool ignoreCollision, const std::vector<Engine::Collider*>& colliders);
    static void SetMaxTorque(float newMaxTorque);
    static bool IsMinVelocityReached();
    static bool IsMinVelocityTwiceReached();

    // Set-up and the run (rear_wheel_drive.cpp).
    void Init(const NewCarCounterManager::CarSettings& settings);
    void SelectCar();
    void GameplayStart();
    void GameplayStop();

    Engine::Body* VehicleOrRagdollRigid() const;
    Engine::Bounds GetRendererBounds() const;
    bool CanUseRotateOnInput() const;
    bool CanUseTurnOnInput() const;
    bool CanUseRotateForCam() const { return useTurnOnlyForCamera; }
    float targetInputRotation() const { return inputRotationZ; }
    float targetInputRotationNorm() const;
    float MinMaxPosDiffX() const;
    /// The part of the flying boost left, 0..1; a full 1 while the upgrades have given no boost time yet.
    float boostTimeNormalized() const {
        return targetFlyingBoostTime > 0 ? currentFlyingBoostTime / targetFlyingBoostTime : 1.0f;
    }
    void SetInputConstantForceState(bool state);
    void SetInputConstantForceState(bool state, float newConstantForceZ);
    void TryDisableInputConstantForce();
    void TryRevertCenterOfMass();
    void GrabAllColliders();
    void SetBrakeMatColor(Engine::Color color);
    void SetBurningAnimation(bool state);
    void SetFlyingAnimation(bool state);
    void SetRidingParticles(bool state);
    bool InputGetMouseButton() const;
    bool InputGetMouseButtonDown() const;
    bool InputGetMouseButtonUp() const;

    bool IsSelected() const { return isSelected; }
    Engine::Transform* Trans() const { return trans.Get(); }
    Engine::Body* Rigid() const { return rigid.Get(); }
    const std::vector<Engine::Ref<Engine::WheelCollider>>& Wheels() const { return wheels; }
    Engine::ConstantForce* ConstForce() const { return constForce.Get(); }
    bool IsBreakingEnabled() const { return braking; }
    bool IsAfterJump() const { return afterJump; }
    bool IsUsingInputConstantForce() const { return useInputConstantForce; }
    bool AfterFirstHit() const { return afterFirstHit; }
    bool IsOnWaterHit() const { return isOnWaterHit; }

    // Driving (rear_wheel_drive_driving.cpp).
    void EnableBoost();
    void DisableBoost();
    void ApplyWheelForce(const std::vector<Engine::Ref<Engine::WheelCollider>>& wheelList, int i);
    bool IsGrounded() const;
    void CalculateDistance();
    float SetExhoustParticles(float fill);
    float SetBoostParticles(float fill);
    Engine::Routine EnginePitchDownCor(float duration);
    Engine::Routine BarellRollCor();
    SfxManager::ClipType engineClipType() const;
    SfxManager::ClipType boostStartClip() const;
    SfxManager::ClipType flyLoopClip() const;

    // Take-off (rear_wheel_drive_flight.cpp).
    void Jump();
    void SetParameters(const CarParameterManager::CarParameters& parameters);
    void DisableAllWheels();
    void SlingshotShoot(int power);

    // Hits (rear_wheel_drive_hits.cpp).
    bool PlayHitSound(float mass);
    float GetHitSoundVolume() const;
    static void DoHitVibration(const Engine::Body& body);

    // The end (rear_wheel_drive_end.cpp).
    void EnableBraking();
    void DoEndGame(bool withFlag);
    bool SceneWin();
    void StartWaitForEndGameplay(bool itsFromSkip);
    bool CanUseSoftReset() const;
    void TrySoftResetGameplay();
    void SoftResetGameplay(bool destroyCar);
    void TeleportAtTheEnd();
    void EnableWaterVelocity(Engine::Vec3 hitPoint);
    void PrepareForShredd(Engine::Vec3 position, Engine::Quat rotation);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;

private:
    // Set-up steps.
    void Prepare();
    void CollectRenderers();
    void FindWheels();
    void SetUpBody(const NewCarCounterManager::CarSettings& settings);
    void SetUpExhaust();
    void SetUpBrakeLights();
    void RestWheels();
    /// A held throttle in the air spins the wheels no faster than the engine's top speed would turn them on the
    /// ground.
    void LimitWheelSpinToTopSpeed();
    void ApplyStartConstraints();
    void ApplyDownForce();

    // Frame steps.
    void UpdateCameraAutoRotation();
    void AnchorDrag();
    void ClampSpeed();
    void SampleSpeed();
    void StepAfterJump();
    void StepBeforeJump();
    void StepInput();
    void StepBrakingRegime();
    void StepHeldRegime();
    void StepReleasedRegime();
    void StepDragInput();
    void StepSidewaysMove();
    void StepTilt();
    void StepFlyingBoost();
    void StepMegaRamp();
    void StepWheels();
    void StepSkidMarks();
    void StepAirPitch();
    void StepAccelerationBoost();
    void StepLandingTest();
    void SetBrakeLights(bool on);
    void BoostEnd(bool riderFlag);
    void PlayBoostStartSound();
    void ApplyCustomEnginePitch();
    Engine::Vec3 VehiclePosition() const;

    // Take-off steps.
    void OnSetParametersTrigger(Engine::Collider& other);
    void ReleaseAtTakeOff();
    void TakeUpTakeOffPush();
    void LeaveTheGround();
    void FreezeRotationAtTakeOff();
    void PlayTakeOffSounds();
    void ScheduleWheelsAway();
    Engine::Routine GetJumpSpeed();
    Engine::Routine EnableDamageCollisions(float delay);
    Engine::Routine RestoreRigidbodyConstraints(Engine::Freeze constraints, float delay);

    // Hit steps.
    void HitWhileIndestructible(const Engine::Collision& collision, bool counts);
    void LandFromTheFlight(const Engine::Collision& collision);
    void HitABody(const Engine::Collision& collision, bool counts);
    void ConstantInputCheck();
    void FirstHitStep();
    Engine::Routine ModifyAngularDragCor();

    // End steps.
    Engine::Routine BrakingCor();
    Engine::Routine WaitForEndGameplay(bool itsFromSkip);
    Engine::Routine ShredderParticles(Engine::Vec3 position, Engine::Quat rotation);
    void BreakPartsOnBraking();
    void PlaceFinishFlag(bool withFlag);
    void SetFinishCamera();
    void MakeWreck();
    bool TakeOffForTheSkip();
    void EndTheFlightForTheSkip();
    /// Outside live ops, hands the jump's length to the speedometer and the points.
    void ScoreTheJump();
    void SetSkipCamera(bool destroyCar);
    /// Outside live ops, hands the run's distance to the speedometer, the points and the result screen.
    void ScoreTheDistance();
    void DestroyForTheSkip();
    void SinkIfAboveWater();

    std::vector<std::shared_ptr<Engine::Material>> ownMaterials_;  ///< Brake-light and wreck copies of materials.

    static inline int defaultLayer_ = -1;
    static inline int carLayer_ = -1;
    static inline int ragdoll0Layer_ = -1;
    static inline int ragdoll1Layer_ = -1;
    static inline int waterLayer_ = -1;
    static inline int waterAndDefaultMask_ = -1;
};
