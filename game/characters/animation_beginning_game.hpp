#pragma once
// The tap-to-start intro of the ragdoll games: a short scripted start played when the player taps to launch.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/presentation/sound/audio_entity.hpp"

namespace Engine {
class AnimationPlayer;
class AudioSource;
class Body;
class Renderer;
class SceneObject;
class Transform;
}  // namespace Engine

/// One step of an animation sequence: a wait, a clip, a wait after it.
class AnimationSeq {
public:
    float delayBefore = 0;  ///< Game seconds.
    std::string animationName;
    float delayAfter = 0;  ///< Game seconds, after the clip has finished.
};

/// At the player's tap, pushes a body to its mark or plays clips, frees listed bodies with a kick that grows with
/// the upgrades, plays its sounds, hands the camera over and may slow time when it is over. The rider launches
/// only once it is over.
class AnimationBeginningGame : public Engine::Component {
public:
    Engine::AuthoredEvent<> OnTapEvent;            ///< First thing at the tap.
    Engine::AuthoredEvent<> OnJump;                ///< When the end routine starts, at the tap.
    Engine::AuthoredEvent<> OnJumpWithDelayEvent;  ///< `onJumpEventDelay` after the intro ended.
    float onJumpEventDelay = 2;                    ///< Game seconds.
    float actionTime = 0;                          ///< Game seconds from the tap to the end of an animation intro.
    bool useSlowMotionOnHit = false;

    Engine::Ref<Engine::AnimationPlayer> animation;
    std::string animationToPlay;  ///< Empty: the default clip.
    float animationSpeed = 1;
    bool animationIgnoreTimeScale = false;  ///< The tap clip keeps its real-time pace in slow motion.
    bool USE_AnimationSeqOnTap = false;
    std::vector<AnimationSeq> animationsSeqOnTap;  ///< Consumed as it plays.
    bool animationSeqOnStart = false;              ///< "Steps" and then "Idle" while waiting for the tap.
    std::vector<Engine::Ref<Engine::AnimationPlayer>> additionalAnimationList;
    std::vector<std::string> additionalAnimationNames;
    std::vector<float> additionalAnimationDelay;  ///< Game seconds.
    std::vector<Engine::Ref<Engine::AnimationPlayer>> stopOnTapAnimationList;

    std::vector<Engine::Ref<Engine::SceneObject>> enableObjectsOnStartAnimation;
    std::vector<Engine::Ref<Engine::SceneObject>> disableObjectsOnTapList;
    std::vector<Engine::Ref<Engine::Renderer>> rendererToEnable;  ///< Hidden until the tap.
    bool disableRendersToEnableAfterAnimationEnd = false;

    bool audioOnTap = false;  ///< Sounds at the tap; otherwise `actionTime` later.
    bool hitAudioEnabled = true;
    SfxManager::ClipType clipType = SfxManager::ClipType::flag;
    Engine::Ref<Engine::AudioSource> hitAudio;
    std::vector<Engine::Ref<Engine::AudioSource>> hitSounds;
    std::vector<AudioEntity> onTapAudios;

    std::vector<Engine::Ref<Engine::Body>> releaseRigids;
    bool relesedRigidsWillIgnoreActionTime = false;  ///< Free them at the tap.
    float releaseRigidAdditionalDelay = 0;           ///< Real seconds.
    float usePowerupsMultiplierFactor = 0;           ///< Extra release speed per average upgrade level.
    bool addVelocity = false;
    Engine::Vec3 velocityMin;  ///< m/s, per axis.
    Engine::Vec3 velocityMax;
    bool addAngularVelocity = false;
    Engine::Vec3 angularMin;  ///< rad/s, per axis.
    Engine::Vec3 angularMax;

    bool isRigidVehicle = false;  ///< The intro object is a body that the intro pushes.
    Engine::Ref<Engine::Body> vehicleRigid;
    float ZPos = -1;  ///< World z at which the push ends.
    Engine::Ref<Engine::Transform> playerAnimationTransform;
    bool checkPlayerAnimationPos = false;
    float velocityMgn = 25;  ///< m/s along the push at release.
    bool ignoreCollision = true;
    float ignoreCollisionFromAvgLvl = 0;
    bool useTrigger = false;

    Engine::Ref<Engine::Transform> startCameraTarget;
    float startCameraTargetDelay = 0;  ///< Game seconds from the tap to the hand-over.

    static inline int SlowMotionCounter = -1;  ///< Intro starts in this process.
    static inline Engine::Event<> OnAnimationStarting;
    static inline Engine::Event<> OnAnimationEnded;  ///< The intro is over.
    static inline Engine::Event<> OnRigidReleased;

    static int SlowMotionInterval();
    static bool SlowMotionEnabled();

    /// The tap.
    void StartAnimation();
    bool IsDuring() const { return isDuring; }
    void ReleaseRigids();
    void PlayAudio();
    void IgnoreCollision(Engine::SceneObject* element);
    void CheckPlayerAnimationPos();
    void AnimationEndInvoked();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void StartPush();
    void PlayTapClip();
    Engine::Routine WaitingClips();
    Engine::Routine EndRoutine();
    Engine::Routine ReleaseRigidsDelayed();
    Engine::Routine CameraHandOver();
    Engine::Routine AdditionalAnimation(Engine::Ref<Engine::AnimationPlayer> player, std::string name, float delay);
    Engine::Routine Sequence();
    void FreeBodies();
    bool EndsWithSlowMotion() const;

    Engine::Vec3 pushDirection_;
    float pushSpeed_ = 0;  ///< m/s.
    bool isDuring = false;
    bool isStarded = false;
    bool triggered = false;
};
