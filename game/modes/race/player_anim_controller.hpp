#pragma once
// The rider of a path racer: a ride loop (normal or fast), lean blends for tilting and sliding driven by the racer's
// measured velocities, in-run jumps, an idle pose when the racer stands still and a happy or sad pose at the end.
// The opponents' riders derive from it and become physics bodies knocked away when the player's vehicle hits them.

#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/random_ranges.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Collider;
class ParticleSystem;
class TrailRenderer;
class Transform;
}  // namespace Engine
class AnimatedObject;
class BaseAnimController;
class CharacterContaigner;
class RagdollAudio;
class TransformMoveOnInput;

class PlayerAnimController : public Engine::Component {
public:
    /// A part of the rider pulled toward a pose while the rider slides (hands on handlebars).
    struct FollowObject {
        Engine::Ref<Engine::Transform> follower;
        Engine::Ref<Engine::Transform> rightTargetTrans;
        Engine::Curve rightTargetCurve = Engine::Curve::Linear(0, 0, 1, 1);
        Engine::Ref<Engine::Transform> leftTargetTrans;
        Engine::Curve leftTargetCurve = Engine::Curve::Linear(0, 0, 1, 1);
        bool onlyWhenZero = false;
        float onlyWhenZeroSpeed = 5;
        Engine::Vec3 defaultLocalPos;
        Engine::Quat defaultLocalRot;
        bool isInited = false;
        bool isFollowing = false;

        void Init();
        void UpdateFollow(float rightFactor);
    };

    Engine::Ref<BaseAnimController> gameplayAnim;
    float gameplayAnimSpeed = 0;
    float gameplayAnimSpeedFactor01 = 0;
    Engine::Vec3 playerLocalVelocty;
    Engine::Vec3 playerAngularVelocity;
    Engine::Vec3 gameplayLocalVelocity;
    Engine::Vec3 gameplayAngularVelocity;

    Engine::Ref<Engine::AnimationPlayer> playerAnim;
    Engine::Ref<TransformMoveOnInput> playerMover;
    Engine::Ref<RagdollAudio> playerAudio;
    std::vector<Engine::Ref<Engine::TrailRenderer>> trails;

    std::string rideLoopAnim = "RideLoop";
    std::string rideFastLoopAnim = "RideFastLoop";
    bool isRideFastLoopAnimAvailable = false;
    float rideLoopLength = -1;
    float rideFastLoopLength = -1;
    bool useRideBlendByGameSpeed = false;
    bool useRideBlendWithNormalizeCrossFade = false;
    float rideBlendNormalizedOffset = 0;
    int rideBlendUsedAnims = 2;
    std::string lastRideLoopAnim;

    std::string rideTiltLeftAnim = "RideFastLeft";
    std::string rideTiltRightAnim = "RideFastRight";
    float rideTiltIncreaseSpeed = 5;
    float rideTiltDecreaseSpeed = 1;
    Engine::Curve rideTiltByVel = Engine::Curve::Linear(0, 0, 5, 1);
    float rideTiltFactor = 0;
    bool isRightTilt = false;
    bool isLeftTilt = false;
    bool isRideTiltAnimAvailable = false;

    std::string rideSlideLeftAnim = "RideFastSlideLeft";
    std::string rideSlideRightAnim = "RideFastSlideRight";
    float rideSlideIncreaseSpeed = 5;
    float rideSlideDecreaseSpeed = 1;
    Engine::Curve rideSlideByVel = Engine::Curve::Linear(5, 0, 10, 1);
    float rideSlideFactor = 0;
    float rideSlideFactorSum = 0;
    bool useSlideFactorSum = false;
    bool isRightSlide = false;
    bool isLeftSlide = false;
    bool isSlideAnimAvailable = false;
    float playerToGameplayFactor = 1.25f;
    Engine::Curve minMaxFixCurve{{{0, 0.5f, 0, 0}, {0.4f, 1.75f, 0, 0}, {0.6f, 1.75f, 0, 0}, {1, 0.5f, 0, 0}}};
    static constexpr float gameplayAngularMinMax = 55;
    static constexpr float playerAngularMinMax = 165;

    Engine::Ref<Engine::Transform> slideParticlesParent;
    Engine::Ref<Engine::Transform> slideParticlesParent2;
    std::vector<Engine::Ref<Engine::ParticleSystem>> slideParticles;
    Engine::Curve slideParticlesAlpha = Engine::Curve::Linear(0, 0, 1, 1);
    SfxManager::ClipType slideSoundClip = SfxManager::ClipType::skidmarksLoop;
    Engine::Vec2 slideSoundPitchMinMax{0.35f, 0.8f};
    float slideSoundVolumeMax = 0.8f;
    float slideSoundFactor = 0;

    std::string inGameStartJumpAnim = "JumpStart";
    std::string inGameJumpAnim = "RideLoop";
    float jumpSteeringFactor = 0.4f;
    std::vector<Engine::Ref<Engine::ParticleSystem>> jumpParticles;
    std::vector<Engine::Ref<Engine::TrailRenderer>> jumpTrails;
    bool isInGameStartJumpAnimAvailable = false;
    bool isInGameJumpAnimAvailable = false;
    bool isInGameJumpActive = false;

    std::string stopIdleAnim = "Idle";
    float minSpeedToIdleAnim = 0.075f;
    bool isStopIdleAnimAvailable = false;
    bool isStopIdleAnimActive = false;

    std::vector<std::string> endHappyAnims = {"Dance1", "Dance2"};
    std::vector<std::string> endSadAnims = {"Idle"};
    bool isEndAnimPlaying = false;
    std::string endAnimName;

    std::vector<Engine::Ref<Engine::Collider>> allColliders;
    std::vector<FollowObject> followObjects;

    virtual bool itsOpponent() const { return false; }
    virtual bool itsBackwards() const { return false; }
    virtual void InitGameplayAnim();
    virtual void PlayMetaAnim(bool win, int placeIndex);
    virtual void SetJumpInGameStartStop(bool status);
    virtual void PlayerCrashed();

    void PlayerGameplayChangeSpeed(BaseAnimController* animController, float speed);
    void CharacterLoaded(CharacterContaigner* character);
    void GameplayStart();
    /// The ride clip in force; cross-fades to it when it changed.
    std::string RideLoopAnim();
    float RideLoopAnimLength();
    static int GetAnimIndexBySpeed(float gameSpeed, int animCount);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// The ride clip's name without the cross-fade check.
    std::string ChooseRideClip() const;
    void CheckLastRideAnimName(const std::string& newAnim, bool normalizeTimeFromLastAnim);
    bool CheckRideFastAnim();
    bool Has(const std::string& clip) const;
    bool Playing(const std::string& clip) const;
    void CollectColliders();
    void InitFollowObjects();
    void CrossFadeToIdle();

private:
    bool UpdateSlideFactors(float dt);
    void StepToward(float& value, float v, float multiplier, float dt);
    void UpdateTiltFactor(float dt);
    void SetSlideParticlesAndSound(bool disable);
    /// Blends the ride clip with a lean clip of weight `w` by hand.
    void BlendLean(const std::string& lean, float w);
    void ClearLean(const std::string& right, const std::string& left, bool& rightMark, bool& leftMark);
    void SetTrailsEmitting(std::vector<Engine::Ref<Engine::TrailRenderer>>& list, bool on);
    Engine::Routine WaitForStartIdleAnimCor(BaseAnimController* animController);
    void LeaveRacerEvents();

    bool crashed_ = false;
};

/// A forward opponent's rider.
class OpponentAnimController : public PlayerAnimController {
public:
    float addVelocityMultiplier = 0.625f;
    std::vector<RandomVector3> addLocalVelocityRand;
    std::vector<Engine::Ref<Engine::Body>> addVelocityOnCollision;
    bool wasTriggered = false;
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    std::vector<Engine::Ref<Engine::Body>> rigidbodies;

    bool itsOpponent() const override { return true; }
    void InitGameplayAnim() override;
    /// The hit of the rider by the player's vehicle.
    void DoTrigger(Engine::Collider* collider);
    bool CanTriggerCollider(Engine::Collider* collider);

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    /// Riding pose; colliders become triggers and bodies kinematic until a hit.
    void RidingPoseAndBodies();
};

/// A backwards opponent's rider: no end pose.
class OpponentBackwardsAnimController : public OpponentAnimController {
public:
    bool itsBackwards() const override { return true; }
    void InitGameplayAnim() override;
};

/// A zone on the route that starts or ends an in-run jump of any rider that passes it.
class JumpInGameTrigger : public Engine::Component {
public:
    bool isEndTrigger = false;
    bool useShake = false;
    float shakeDuration = 0.5f;
    bool playerWasEnter = false;

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Collider> own_;
};

/// Sets scenery tweens' speed from the player's target speed when the race starts.
class GameplaySpeedAnimatedObject : public Engine::Component {
public:
    float minSpeed = 0.5f;
    float maxSpeed = 3;
    std::vector<Engine::Ref<AnimatedObject>> anims;

    void OnAnimStart(float animSpeed, float animSpeed01);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
