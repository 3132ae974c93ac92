#pragma once
// Breakable props: scenery that stands still until the player smashes into it, and a helper for authored events
// that adds or removes bodies.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/economy/rewards/points_add_script.hpp"
#include "game/flow/random_ranges.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Body;
class Body2D;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;
class SceneObject;
class Transform;
}  // namespace Engine

class AffectOnKinematicRigids;
class AudioClipPlayer;

/// A barrier, crate or fence along the track. It stands as a kinematic body with trigger colliders until the
/// vehicle, a part torn off it, the thrown rider or another smashed prop touches it; then it flies off with a
/// kick, pays hit points where it was touched, cracks, and may take other props along.
class KinematicRigid : public Engine::Component {
public:
    // Activation.
    bool activeOnlyInGameplay = true;  ///< Inert until a run has started in this scene.
    bool useProbabilityEnableRigid = false;
    float probabilityEnableRigid = 1;  ///< Chance per attempt, 0..1.
    bool dontUseTrigger = false;       ///< Keep the colliders solid while kinematic.
    bool grabAllColliders = false;     ///< Every collider of the object and its children.
    bool isSpecialKinematicForJumpTrigger = false;  ///< Breaks only when the jump trigger asks.
    // Parenting and hiding.
    bool unparent = false;
    Engine::Ref<Engine::Transform> customParent;  ///< New parent on breaking; the scene root when absent.
    bool disableObject = false;      ///< Hide the object instead of breaking it.
    float disableObjectDelay = 0;    ///< Game seconds before hiding.
    bool useGameElementHelper = false;
    // Effects.
    bool showTriggerEnterParticles = false;
    ParticleController::Type triggerEnterParticles = ParticleController::Type::sparkles;
    bool setParticleColor = false;
    Engine::Color particleColor{0, 0, 0, 0};
    bool disableAttachedRotationScripts = false;
    // Points and kick.
    PointsRange pointsToAdd{0, 0};  ///< Drawn from [x, y); none unless both are above 0.
    bool addForwardVelocity = false;
    float forwardVelocityFactor = 15;  ///< m/s.
    bool addCarVelocity = true;
    float addCarVelocityMultiplier = 0.625f;
    bool addCustomLocalVelocity = false;
    Engine::Vec3 customLocalVelocity{0, 0, 555};  ///< m/s², for one physics step.
    Engine::Vec3 customLocalAngularMinVelocity{4, -1, -3};
    Engine::Vec3 customLocalAngularMaxVelocity{6, 1, 3};
    bool addRagdollStartVelocity = false;
    Engine::Vec2 addRagdollVelocityMultiplier{1, 1};
    Engine::Vec3 addRagdollVelocityConst;
    RandomListVector3 addRagdollVelocityRand;
    bool addTorque = false;
    Engine::Vec3 torqueAfterCollision;  ///< rad/s, or the lower corner of the random spin.
    bool useTorqueRandom = false;
    Engine::Vec3 torqueAfterCollisionMax;
    // Sound.
    bool playSound = true;
    bool playSoundForce = false;  ///< Ignore the shared gap between prop sounds.
    Engine::Vec2 playSoundDelay{0, 0};  ///< Seconds.
    std::vector<SfxManager::ClipType> playSoundClips{SfxManager::ClipType::szlabanCrack, SfxManager::ClipType::woodBreak1,
                                                     SfxManager::ClipType::woodBreak2};
    bool playAudioClip = false;
    bool playAudioClipForce = false;
    std::vector<Engine::Ref<AudioClipPlayer>> audioClips;
    // Contacts.
    bool ignoreGroundCollisions = false;
    bool ignoreCollisionsWithCar = false;
    bool ignoreCollisionsWithRigid = false;
    std::vector<Engine::Ref<Engine::Collider>> ignoredColliders;
    // The marker it may carry on.
    bool addAffectOnKinematicRigidOnCollision = false;
    int addAffectOnKinematicProbability = 100;  ///< Percent.
    bool removeAffectOnKinematicAfterCollision = false;
    Engine::Ref<AffectOnKinematicRigids> aokr;
    // What it takes along.
    bool callRelatedRecursively = true;
    std::vector<Engine::Ref<KinematicRigid>> relatedKinematics;
    float delayForKinematicsOnFirstHit = 2;  ///< Game seconds.
    std::vector<Engine::Ref<KinematicRigid>> relatedKinematicsOnFirstHit;
    std::vector<Engine::Ref<Engine::SceneObject>> relatedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> disableObjects;
    Engine::AuthoredEvent<> EnterEvent;
    // Gathered on the first frame.
    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::Collider> coll;
    std::vector<Engine::Ref<Engine::Collider>> collTab;
    Engine::Ref<Engine::Body2D> rigid2D;
    Engine::Ref<Engine::Collider2D> coll2D;
    std::vector<Engine::Ref<Engine::Collider2D>> coll2DTab;
    bool pointsAdded = false;
    bool canEnableRelatedKinematicsOnFirstHit = true;

    static inline float nextSoundTime = 0;         ///< Game seconds before which no prop cracks unless forced.
    static inline float nextSoundTimeDelta = 0.66f;  ///< Seconds between prop sounds.
    static constexpr const char* carLayerName = "car2D";
    static constexpr const char* carPartLayerName = "carPart2D";
    static constexpr const char* groundLayerName = "ground2D";
    static constexpr const char* hitPointAddedTag = "hitPointAdded";

    /// Breaks at the vehicle's current position, related props included.
    void EnableRigid();
    void EnableRigid(Engine::Vec3 position);
    void EnableRigid(Engine::Vec3 position, bool relatedRecursively);
    void EnableRigid2D(Engine::Vec3 position);
    void SetAsSpecialForJumpTrigger();
    void AddPoints(Engine::Vec3 position);
    void DisableAllColliders();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    static int CarLayer2D();
    static int CarPartLayer2D();
    static int GroundLayer2D();
    void GatherColliders();
    void GatherColliders2D();
    void SwitchOffFirstHitProps();
    static void SetSoundGapForVariant();
    bool IsInert() const;
    /// Leaves its parent when `unparent` asks, and stops the rotation scripts below it when asked.
    void BreakLoose();
    void HideInstead();
    void HideNow();
    void AddMarker();
    void AddSpin();
    void Kick();
    void Kick2D();
    void PlayBreakSounds();
    void ShowAndHideLists();
    bool TakeSoundGap(bool force);
    void WakeFirstHitPropsLater();

    static inline int carLayer2D_ = -1;
    static inline int carPartLayer2D_ = -1;
    static inline int groundLayer2D_ = -1;
};

/// Adds bodies to objects, takes them away, and shows or hides objects, when an authored event calls it.
class KinematicRigidHelper : public Engine::Component {
public:
    float mass = 10;  ///< kg of each added body.
    std::vector<Engine::Ref<Engine::SceneObject>> addRigid;
    std::vector<Engine::Ref<Engine::SceneObject>> removeRigid;
    std::vector<Engine::Ref<Engine::SceneObject>> enableGO;
    std::vector<Engine::Ref<Engine::SceneObject>> disableGO;
    bool useChangeTorque = false;
    Engine::Ref<Engine::Body> changeTorqueRigid;
    Engine::Vec3 changeTorqueValue;  ///< m/s, an instant change of velocity.

    void CallHelper();
};
