#pragma once
// The rider of the player's vehicle: an animated figure that sits, rides and flies, and a jointed ragdoll that
// takes its pose and its speed when it is thrown. Split by concern: set-up, driving poses and releases here and in
// ragdoll_controller.cpp; take-off and flight in _flight.cpp; hits and landing in _hits.cpp; the launch of the
// thrown games in _launch.cpp; the first-person camera in _camera.cpp.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/characters/cutscenes_controller.hpp"
// The hit reactions of the rider's bodies, which callers of the rider read beside it.
#include "game/characters/injury_script.hpp"
#include "game/characters/ragdoll_simple_controller.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Camera;
class Collider;
class ConstantForce;
class ParticleSystem;
class TrailRenderer;
class Transform;
}  // namespace Engine

class CharacterContaigner;
class DontGoThroughThings;
class RearWheelDrive;

/// The rider on the player's vehicle: sits and rides in animated poses, flies off at the jump or in the crash and
/// tumbles as a ragdoll that keeps the pose and the speed it had.
class RagdollController : public Engine::Component {
public:
    /// The scene's rider; null when there is none.
    static RagdollController* Ins() { return ins_.Get(); }
    static inline Engine::Event<> OnStartJumpEvent;        ///< The rider took off.
    static inline Engine::Event<> OnRagdollFirstHitEvent;  ///< The rider's own body collided.
    Engine::Event<> onStartJumpActon;                      ///< Just before every `OnStartJumpEvent`.
    Engine::Event<> onHitAction;                           ///< Just before every `OnRagdollFirstHitEvent`.
    static inline bool firstHitDone = false;               ///< The rider's own body has collided in this scene.

    Engine::Vec3 vec3zero;                  ///< Rest position of the first-person camera, local.
    Engine::Quat quaternionZero;            ///< Rest rotation of the first-person camera, local.
    bool useCharacterManager = false;       ///< The ragdoll comes from the selected character model.
    bool ignoreConstantForce = false;       ///< Never create or drive the constant force.
    float cameraDelayFPV = 0.25f;           ///< Real seconds before the first-person camera takes over.
    float cameraTransitionTimeFPV = 0.75f;  ///< Seconds of game time of its glide into the rider.
    Engine::Ref<Engine::Camera> cameraFPV;  ///< The first-person camera, authored under the rider.
    Engine::Ref<Engine::Transform> cameraTransFPV;
    bool canUseCameraFPV = false;
    bool isAnimatingCameraFPV = false;
    Engine::Curve cameraFactorCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    Engine::Vec3 cameraInputPositionFPV{0, 0.7f, 0};  ///< Local, while the player presses.
    Engine::Vec3 targetCameraRotationFPV;             ///< Pitch, yaw and roll aimed at, degrees.
    float defaultFieldOfViewFPV = 0;                  ///< Degrees.
    bool hardMode = false;                            ///< Hard flight: a sideways push follows the roll.

    Engine::Ref<Engine::Transform> trans;   ///< The rider's own node.
    Engine::Ref<Engine::Transform> target;  ///< What the cameras and the sky follow: the rider's own node.
    Engine::Ref<Engine::Body> rigid;        ///< The rider's own body.
    Engine::Ref<Engine::Collider> collider;
    Engine::Vec3 colliderSizeFlying;   ///< Box while flying, metres.
    Engine::Vec3 colliderSizeFalling;  ///< Box while falling, metres.
    Engine::Ref<Engine::AnimationPlayer> anim;
    bool ragdollEnabled = false;  ///< Released.
    Engine::Ref<Engine::Body> vehicleRigid;
    Engine::Ref<Engine::SceneObject> ragdollObject;
    bool ragdollFix = false;                                      ///< Show the ragdoll before the pose copy.
    std::vector<Engine::Ref<Engine::Transform>> ragdollChilds;    ///< Depth-first below `ragdollObject`.
    std::vector<Engine::Ref<Engine::Transform>> animationChilds;  ///< Depth-first below the model, same order.
    std::vector<Engine::Ref<Engine::Body>> ragdollChildsRigids;   ///< The bodies on `ragdollChilds`.
    bool physicRagdollEnabled = false;                            ///< The physics ragdoll has taken over.
    bool animatedRagdollEnabled = false;                          ///< The animated rider flies as a free body.
    Engine::Ref<Engine::Body> ragdollMainRigid;
    Engine::Ref<Engine::Body> ragdollChest;
    Engine::Ref<Engine::Body> ragdollHead;
    int kiwaDoGraczaInterval = 0;  ///< Frames without animation before an idle cycle.
    int idleAnimCounter = 0;
    Engine::Ref<RearWheelDrive> rearWheelDrive;
    float speedStartAnim = 1;
    bool useUpAndDownAnim = true;
    float speedUpAndDownAnim = 1;
    std::vector<Engine::Ref<Engine::TrailRenderer>> trails;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particlesAfterJump;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particlesOnInput;
    std::vector<Engine::Ref<Engine::ParticleSystem>> emmitParticlesOnInput;  ///< Their emission switches.
    Engine::Vec3 fallingConstantForce;                                       ///< N, world axes.
    Engine::Vec3 flyingConstantForce;                                        ///< N, world axes.
    Engine::Ref<Engine::ConstantForce> constantForce;
    Engine::Ref<Engine::Transform> animTrans;
    Engine::Ref<Engine::Transform> vehicleTrans;   ///< A vehicle part under the rider, handed back at a release.
    Engine::Ref<Engine::Transform> vehicleTrans2;  ///< Another one.
    bool isRunningStage = false;                   ///< The run begins on foot.
    bool isRunning = false;
    bool flyWaveHands = false;
    bool addRagdollMoreTorque = false;
    float startRagdollMaxAngular = 100;  ///< rad/s, and the launch spin.
    bool USEIdleAnimations = true;
    bool USEOnTapAnimation = false;
    bool USEScareAnimation = false;
    bool noCopyPosToRagdoll = false;
    std::string onTapAnimation;
    float kickDelay = 0;  ///< Game seconds after the tap animation.
    bool USE_AnimationSeqOnTap = false;
    std::vector<AnimationSeq> animationsSeqOnTap;
    float rideLoopCrossFadeDur = -1;  ///< Seconds; 0 or less: 0.66.
    bool rideLoopQueue = true;
    bool vibrateOnJump = false;
    Engine::Ref<DontGoThroughThings> dontGoThroughThings;
    Engine::Quat fallingRotation;
    Engine::Quat flyingRotation;
    Engine::Vec3 flyingRotationEuler;  ///< Degrees.
    float targetRotationLerpSpeed = 2;
    float currentRotationLerpSpeed = 0;
    float delayRotationAfterStart = 0.66f;  ///< Game seconds.
    float delayInputAfterStart = 1.33f;     ///< Game seconds.
    bool playJumpAnim = false;
    bool playRideLoopAnim = false;
    bool isIgnoreStartingVelocity = false;
    bool useRelativeForceTorque = false;
    bool isCustomAddTorque = false;
    Engine::Vec3 customAddTorque;
    bool isCustomAddForce = false;
    Engine::Vec3 customAddForce;
    bool ragdollHit = false;      ///< The one counted hit has happened.
    float currentMouseDelta = 0;  ///< Pointer travel since the press, pixels.
    float runningSpeed = 0;
    int inputParticlesState = -1;  ///< -1 none yet.
    float mouseDownPosX = 0;
    bool bypasFirstFlyingChange = true;
    bool bFlying = false;  ///< The player presses.
    float maxUpVelocity = 0;
    Engine::Vec3 fallingforce;
    Engine::Vec3 turnForce;
    float flyingForceY = 1;
    float flyingForceZ = 1;
    Engine::Vec3 startingVelocity;  ///< Launch velocity, m/s.
    float performanceFlyBoostMultiplier = 1;
    float boostMultiplier = 1;

    /// Of the body that stands for the rider: the ragdoll root, else the free rider, else the vehicle.
    Engine::Vec3 velocity() const;
    Engine::Vec3 position() const;

    void StartDriving();
    void SetParametersAnim();
    void EnableRagdoll(bool enablePhysicRagdoll);
    void EnablePhysicRagdoll();
    void InitKiwaDoGraczaInterval();
    void HandleJump();
    void RunningStartEnd();
    void SetVelocity(float boostFactor);
    void SetAnimTransScale(float scale);
    void EnableWaterVelocity();
    void SetWholeRagdollVelocity(Engine::Vec3 velocity);
    void SetCustomAddForce(Engine::Vec3 min, Engine::Vec3 max);
    void SetCustomAddTorque(Engine::Vec3 min, Engine::Vec3 max);
    void SetIgnoreStartVelocity(bool ignore);
    void SetRelativeForceTorque(bool useRelative);
    void EnableCameraFPV();
    void DisableCameraFPV();
    void SetBoostParameters();
    void JumpRagdoll();
    void DoHitVibration(const Engine::Body& body);
    /// Plays a list of clips one after another; the list is used up.
    Engine::Routine AnimationSequenceCoro(Engine::Ref<Engine::AnimationPlayer> player, std::vector<AnimationSeq>* list);

    /// The ball mode: the rider's ragdoll is a set of balls, and the launch kicks the chosen one.
    bool KicksABall() const;

    /// Every node below `node`, depth first, parent before children; effects marked "CFXM" are skipped.
    static void CollectChildren(std::vector<Engine::Ref<Engine::Transform>>& list, Engine::Transform& node);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void FindVehicle();
    void PrepareCameraFPV();
    void CharacterLoaded(CharacterContaigner* character);
    void StartInvoked();
    void SetUpRagdollBodies();
    void AddRagdollHelpers();
    void PlayDrivingPoses();
    void UpdateIdle();
    void ReturnVehicleParts();
    void SetRigidRagdoll();
    void CopyPoseToRagdoll();
    void KickTheBall();
    void HandOverVelocity();
    void FollowWithCamera(Engine::Body* body);
    Engine::Routine EnableRagdollCor();
    Engine::Routine EnableRagdollSorvaneCor();
    Engine::Routine DisableDontGoThroughThings();

    void UpdateFlight();
    void UpdateFlyingSteering();
    void UpdateDownhillSteering();
    void TurnTowardFlight(float share);
    void CapSpeed();
    void SetFlying(bool state, bool force);
    void SetInputParticles(bool state);
    void CheckUpVelocity();
    void SetConstantForce(Engine::Vec3 force);
    void SetBoxSize(Engine::Vec3 size);
    void Running();
    Engine::Routine SetHandsInAfterStartCor();
    Engine::Routine RunningStartEndCoro();

    bool ReleaseOnHit(const Engine::Collision& collision);
    void PlaceGroundHitEffect(const Engine::Collision& collision);
    Engine::Routine LandingAnimationCoro();

    Engine::Routine JumpRagdollCoro();
    Engine::Routine WaitForIntro();
    void Kick();
    void KickRandom(bool spin);
    void KickCustom();
    void PushBody(Engine::Body& body, Engine::Vec3 force);
    void SpinBody(Engine::Body& body, Engine::Vec3 torque);

    Engine::Routine CorEnableCameraFPV();
    void CameraPressedStep();
    void CameraReleasedStep();
    void CameraStep(Engine::Vec3 towardPosition, float towardFieldOfView);

    bool HasState(const char* name) const;
    /// A clip speed that keeps the clip's pace in slow motion; undivided while time stands still.
    static float RealTimeSpeed(float speed);

    static inline Engine::Ref<RagdollController> ins_;
};
